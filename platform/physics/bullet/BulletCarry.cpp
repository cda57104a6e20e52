// Carrying: bodies at rest on a kinematic piece that moves steadily ride along with it.
#include <algorithm>
#include <numeric>

#include "platform/physics/bullet/BulletWorld.h"

namespace ow::bullet {

namespace {

// How far the carrier's speed may stray from the speed they came to rest at.
bool sameSpeed(const btVector3& speed, const btVector3& was) {
  return (speed - was).length() <= btScalar(0.02) * was.length() + btScalar(0.01);
}

bool movingCarrier(const Piece* piece) {
  if (!piece || piece->kind != PieceKind::Kinematic || !piece->inWorld || !piece->rigid) return false;
  return piece->rigid->getLinearVelocity().length2() > btScalar(1e-4) &&
         piece->rigid->getAngularVelocity().length2() < btScalar(1e-8);
}

int rootOf(std::vector<int>& parent, int index) {
  while (parent[static_cast<std::size_t>(index)] != index) {
    int& up = parent[static_cast<std::size_t>(index)];
    up = parent[static_cast<std::size_t>(up)];
    index = up;
  }
  return index;
}

}  // namespace

// Two bodies asleep together (a settled heap) have nothing to look at: said before the
// dispatcher's own checks, which cost more than the answer.
void World::Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->isActive() && !b->isActive()) {
    const Piece* pieceA = pieceOf(a);
    const Piece* pieceB = pieceOf(b);
    if (!(pieceA && pieceA->carry) && !(pieceB && pieceB->carry)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool World::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const Piece* pieceA = pieceOf(a);
  const Piece* pieceB = pieceOf(b);
  const Carry* carryA = pieceA ? pieceA->carry : nullptr;
  const Carry* carryB = pieceB ? pieceB->carry : nullptr;
  if (!carryA && !carryB) return btCollisionDispatcher::needsCollision(a, b);
  // Riding together, nothing changes between them: the points they had stay.
  if (carryA && (carryA == carryB || carryA->carrier == pieceB)) return false;
  if (carryB && carryB->carrier == pieceA) return false;
  // Anything else a carried body meets is looked at, asleep or not, so that it can be let go.
  return a->checkCollideWith(b) && b->checkCollideWith(a);
}

void World::dropReleased() {
  carries_.erase(
      std::remove_if(carries_.begin(), carries_.end(), [](auto& carry) { return !carry->carrier; }),
      carries_.end());
}

// A rider let go moves on at the speed it was carried at, simulated again.
void World::letGo(Piece& rider) {
  const Carry& carry = *rider.carry;
  rider.carry = nullptr;
  rider.restTime = 0;
  btRigidBody& body = *rider.rigid;
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  body.setLinearVelocity(carry.velocity);
  body.setAngularVelocity(btVector3(0, 0, 0));
  rider.lastVelocity = fromBt(carry.velocity);
  if (rider.body) rider.body->velocity = rider.lastVelocity;
  world_.updateSingleAabb(rider.object.get());  // its true bounds again
}

// One carry for all that rest on one carrier at one speed: its riders never look at each other.
Carry& World::carryFor(Piece& carrier) {
  const btVector3 speed = carrier.rigid->getLinearVelocity();
  for (auto& carry : carries_)
    if (carry->carrier == &carrier && sameSpeed(speed, carry->velocity)) return *carry;
  auto made = std::make_unique<Carry>();
  made->carrier = &carrier;
  made->carrierAt = carrier.object->getWorldTransform();
  made->velocity = speed;
  carries_.push_back(std::move(made));
  return *carries_.back();
}

// Carried bodies are not simulated: they keep still in Bullet and are moved by the world.
// Marked kinematic meanwhile, they join no island: a heap's bounds overlap, and one body still
// rocking beside the heap would otherwise have the whole of it solved every step.
void World::startRiding(Piece& rider, Carry& carry) {
  rider.carry = &carry;
  carry.riders.push_back(&rider);
  btRigidBody& body = *rider.rigid;
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body.forceActivationState(DISABLE_SIMULATION);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  rider.sweptLo = rider.sweptHi = btVector3(0, 0, 0);
  keepSwept(rider, carry.velocity);
  rider.lastVelocity = fromBt(carry.velocity);
  if (rider.body) rider.body->velocity = rider.lastVelocity;
}

void World::release(Carry& carry) {
  for (Piece* rider : carry.riders) letGo(*rider);
  carry.riders.clear();
  carry.carrier = nullptr;
}

void World::release(Piece& rider) {
  Carry& carry = *rider.carry;
  letGo(rider);
  carry.riders.erase(std::find(carry.riders.begin(), carry.riders.end(), &rider));
  if (carry.riders.empty()) carry.carrier = nullptr;
}

void World::releaseAll() {
  for (auto& carry : carries_) release(*carry);
  carries_.clear();
}

std::size_t World::carriedBodies() const {
  std::size_t riders = 0;
  for (auto& carry : carries_) riders += carry->riders.size();
  return riders;
}

// Broadphase bounds that reach half a second ahead of something moving steadily (a carried
// body, the station on a ride), renewed only when it has got there: put again in the
// broadphase every step, every pair its bounds overlap is looked up again.
void World::keepSwept(Piece& piece, const btVector3& velocity) {
  btVector3 lo, hi;
  piece.object->getCollisionShape()->getAabb(piece.object->getWorldTransform(), lo, hi);
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= reach;  // as Bullet widens the bounds it works out itself
  hi += reach;
  const bool inside = lo.x() >= piece.sweptLo.x() && lo.y() >= piece.sweptLo.y() &&
                      lo.z() >= piece.sweptLo.z() && hi.x() <= piece.sweptHi.x() &&
                      hi.y() <= piece.sweptHi.y() && hi.z() <= piece.sweptHi.z();
  if (inside) return;
  const btVector3 ahead = velocity * btScalar(0.5);
  piece.sweptLo = lo;
  piece.sweptHi = hi;
  piece.sweptLo.setMin(lo + ahead);
  piece.sweptHi.setMax(hi + ahead);
  broadphase_.setAabb(piece.object->getBroadphaseHandle(), piece.sweptLo, piece.sweptHi, &dispatcher_);
}

// Before the step: riders move as their carrier moved since the last step, if it kept its speed.
void World::moveRiders(float seconds) {
  dropReleased();
  const double elapsed = lastStep_ < 0 ? seconds : now_ - lastStep_;
  for (auto& owned : carries_) {
    Carry& carry = *owned;
    if (!carry.carrier) continue;
    const btTransform& at = carry.carrier->object->getWorldTransform();
    const btVector3 move = at.getOrigin() - carry.carrierAt.getOrigin();
    bool steady = carry.carrier->inWorld &&
                  at.getRotation().angleShortestPath(carry.carrierAt.getRotation()) < btScalar(1e-5);
    if (steady && elapsed > 0)
      steady = sameSpeed(move / static_cast<btScalar>(elapsed), carry.velocity);
    else if (steady)
      steady = move.length2() == 0;  // no game time has passed: it cannot have moved
    if (!steady) {
      release(carry);
      continue;
    }
    const Vec3 velocity = fromBt(carry.velocity);
    for (Piece* rider : carry.riders) {
      btTransform placed = rider->object->getWorldTransform();
      placed.setOrigin(placed.getOrigin() + move);
      rider->object->setWorldTransform(placed);
      rider->rigid->setInterpolationWorldTransform(placed);
      keepSwept(*rider, carry.velocity);
      rider->anchor->setPosition(fromBt((placed * rider->offset.inverse()).getOrigin()));
      rider->anchorStamp = stampsUpTo(rider->anchor);
      rider->lastVelocity = velocity;
      if (rider->body) rider->body->velocity = velocity;
    }
    carry.carrierAt = at;
  }
  dropReleased();
}

// After the step: heaps that have been still relative to a steadily moving kinematic piece
// for as long as a body takes to fall asleep are carried from now on; carried ones that
// something else touches are simulated again.
void World::findResting(float seconds) {
  gatherCandidates();
  if (candidates_.empty() && carries_.empty()) return;
  const std::size_t count = candidates_.size();
  islandOf_.resize(count);
  std::iota(islandOf_.begin(), islandOf_.end(), 0);
  onCarrier_.assign(count, nullptr);
  held_.assign(count, 0);
  letGo_.clear();
  scanContacts();
  for (Piece* rider : letGo_)
    if (rider->carry) release(*rider);
  gatherAtRoots();
  markReadyIslands(seconds);
  carryReadyIslands();
  dropReleased();
}

// Awake dynamic bodies that are not carried yet, each numbered by its place among them.
void World::gatherCandidates() {
  candidates_.clear();
  for (Piece* p : dynamic_) {
    p->candidateIndex = -1;
    if (!p->inWorld || p->carry || !p->rigid->isActive() ||
        p->rigid->getActivationState() == DISABLE_DEACTIVATION) {
      if (!p->carry) p->restTime = 0;
      continue;
    }
    p->candidateIndex = static_cast<int>(candidates_.size());
    candidates_.push_back(p);
  }
}

// Every pair that touches: candidates that touch each other join one island; a candidate on a
// moving carrier notes it, one on anything else (or on two carriers) is held; a carried body
// that meets anything but its carrier and its fellow riders is to be let go.
void World::scanContacts() {
  const int manifolds = dispatcher_.getNumManifolds();
  for (int index = 0; index < manifolds; ++index) {
    const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(index);
    bool touching = false;
    for (int point = 0; point < manifold->getNumContacts() && !touching; ++point)
      touching = manifold->getContactPoint(point).getDistance() <= kContactDistance;
    if (!touching) continue;
    Piece* first = pieceOf(manifold->getBody0());
    Piece* second = pieceOf(manifold->getBody1());
    if (!first || !second) continue;
    if (first->carry) noteMeeting(*first, *second);
    if (second->carry) noteMeeting(*second, *first);
    const bool firstIsCandidate = first->candidateIndex >= 0 && first->dynamic();
    const bool secondIsCandidate = second->candidateIndex >= 0 && second->dynamic();
    if (firstIsCandidate && secondIsCandidate) {
      islandOf_[static_cast<std::size_t>(rootOf(islandOf_, first->candidateIndex))] =
          rootOf(islandOf_, second->candidateIndex);
    } else if (firstIsCandidate) {
      noteContact(*first, *second);
    } else if (secondIsCandidate) {
      noteContact(*second, *first);
    }
  }
}

// A candidate touching something that is not one.
void World::noteContact(const Piece& candidate, Piece& other) {
  if (other.kind == PieceKind::Trigger) return;
  const auto index = static_cast<std::size_t>(candidate.candidateIndex);
  if (movingCarrier(&other)) {
    Piece*& carrier = onCarrier_[index];
    if (!carrier)
      carrier = &other;
    else if (carrier != &other)
      held_[index] = 1;
  } else {
    held_[index] = 1;  // the ground, a still piece, a sleeper, a carried one
  }
}

// A carried body touching anything.
void World::noteMeeting(Piece& rider, const Piece& other) {
  if (other.kind == PieceKind::Trigger || &other == rider.carry->carrier || other.carry == rider.carry)
    return;
  letGo_.push_back(&rider);
}

// Each island's carrier and hold-ups, gathered at its root.
void World::gatherAtRoots() {
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const auto root = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    if (root == i) continue;
    if (held_[i]) held_[root] = 1;
    if (onCarrier_[i]) {
      if (!onCarrier_[root])
        onCarrier_[root] = onCarrier_[i];
      else if (onCarrier_[root] != onCarrier_[i])
        held_[root] = 1;
    }
  }
}

// Rest relative to the carrier, body by body; an island is ready when all of it is.
void World::markReadyIslands(float seconds) {
  ready_.assign(candidates_.size(), 1);
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    Piece* p = candidates_[i];
    const auto root = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    Piece* carrier = held_[root] ? nullptr : onCarrier_[root];
    if (!carrier) {
      p->restTime = 0;
      ready_[root] = 0;
      continue;
    }
    const btRigidBody& body = *p->rigid;
    const bool still = (body.getLinearVelocity() - carrier->rigid->getLinearVelocity()).length() <
                           body.getLinearSleepingThreshold() &&
                       body.getAngularVelocity().length() < body.getAngularSleepingThreshold();
    p->restTime = still ? p->restTime + seconds : 0;
    if (p->restTime < gDeactivationTime) ready_[root] = 0;
  }
}

// Every member of a ready island rides with the carry of its carrier at this speed.
void World::carryReadyIslands() {
  carryOf_.assign(candidates_.size(), nullptr);
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const auto root = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    if (!ready_[root]) continue;
    if (!carryOf_[root]) carryOf_[root] = &carryFor(*onCarrier_[root]);
    startRiding(*candidates_[i], *carryOf_[root]);
  }
}

}  // namespace ow::bullet
