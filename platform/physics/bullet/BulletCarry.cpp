// Carrying: bodies at rest on a kinematic piece that moves steadily ride along with it.
#include <algorithm>
#include <numeric>

#include "platform/physics/bullet/BulletWorld.h"

namespace ow::bullet {

namespace {

// How far the carrier's speed may stray from the speed they came to rest at.
bool sameSpeed(const btVector3& v, const btVector3& was) {
  return (v - was).length() <= btScalar(0.02) * was.length() + btScalar(0.01);
}

bool movingCarrier(const Piece* p) {
  if (!p || p->kind != PieceKind::Kinematic || !p->inWorld || !p->rigid) return false;
  return p->rigid->getLinearVelocity().length2() > btScalar(1e-4) &&
         p->rigid->getAngularVelocity().length2() < btScalar(1e-8);
}

int rootOf(std::vector<int>& up, int i) {
  while (up[static_cast<std::size_t>(i)] != i) {
    int& u = up[static_cast<std::size_t>(i)];
    u = up[static_cast<std::size_t>(u)];
    i = u;
  }
  return i;
}

}  // namespace

// Two bodies asleep together (a settled heap) have nothing to look at: said before the
// dispatcher's own checks, which cost more than the answer.
void World::Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->isActive() && !b->isActive()) {
    const Piece* pa = pieceOf(a);
    const Piece* pb = pieceOf(b);
    if (!(pa && pa->carry) && !(pb && pb->carry)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool World::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const Piece* pa = pieceOf(a);
  const Piece* pb = pieceOf(b);
  const Carry* ca = pa ? pa->carry : nullptr;
  const Carry* cb = pb ? pb->carry : nullptr;
  if (!ca && !cb) return btCollisionDispatcher::needsCollision(a, b);
  // Riding together, nothing changes between them: the points they had stay.
  if (ca && (ca == cb || ca->carrier == pb)) return false;
  if (cb && cb->carrier == pa) return false;
  // Anything else a carried body meets is looked at, asleep or not, so that it can be let go.
  return a->checkCollideWith(b) && b->checkCollideWith(a);
}

void World::dropReleased() {
  carries_.erase(std::remove_if(carries_.begin(), carries_.end(), [](auto& c) { return !c->carrier; }),
                 carries_.end());
}

// A rider let go moves on at the speed it was carried at, simulated again.
void World::letGo(Piece& r) {
  const Carry& c = *r.carry;
  r.carry = nullptr;
  r.restTime = 0;
  btRigidBody& rb = *r.rigid;
  rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  rb.forceActivationState(ACTIVE_TAG);
  rb.setDeactivationTime(0);
  rb.setLinearVelocity(c.velocity);
  rb.setAngularVelocity(btVector3(0, 0, 0));
  r.lastVelocity = fromBt(c.velocity);
  if (r.body) r.body->velocity = r.lastVelocity;
  world_.updateSingleAabb(r.object.get());  // its true bounds again
}

// One carry for all that rest on one carrier at one speed: its riders never look at each other.
Carry& World::carryFor(Piece& carrier) {
  const btVector3 v = carrier.rigid->getLinearVelocity();
  for (auto& c : carries_)
    if (c->carrier == &carrier && sameSpeed(v, c->velocity)) return *c;
  auto made = std::make_unique<Carry>();
  made->carrier = &carrier;
  made->carrierAt = carrier.object->getWorldTransform();
  made->velocity = v;
  carries_.push_back(std::move(made));
  return *carries_.back();
}

// Carried bodies are not simulated: they keep still in Bullet and are moved by the world.
// Marked kinematic meanwhile, they join no island: a heap's bounds overlap, and one body still
// rocking beside the heap would otherwise have the whole of it solved every step.
void World::startRiding(Piece& r, Carry& c) {
  r.carry = &c;
  c.riders.push_back(&r);
  btRigidBody& rb = *r.rigid;
  rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  rb.forceActivationState(DISABLE_SIMULATION);
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  r.sweptLo = r.sweptHi = btVector3(0, 0, 0);
  keepSwept(r, c.velocity);
  r.lastVelocity = fromBt(c.velocity);
  if (r.body) r.body->velocity = r.lastVelocity;
}

void World::release(Carry& c) {
  for (Piece* r : c.riders) letGo(*r);
  c.riders.clear();
  c.carrier = nullptr;
}

void World::release(Piece& rider) {
  Carry& c = *rider.carry;
  letGo(rider);
  c.riders.erase(std::find(c.riders.begin(), c.riders.end(), &rider));
  if (c.riders.empty()) c.carrier = nullptr;
}

void World::releaseAll() {
  for (auto& c : carries_) release(*c);
  carries_.clear();
}

std::size_t World::carriedBodies() const {
  std::size_t n = 0;
  for (auto& c : carries_) n += c->riders.size();
  return n;
}

// Broadphase bounds that reach half a second ahead of something moving steadily (a carried
// body, the station on a ride), renewed only when it has got there: put again in the
// broadphase every step, every pair its bounds overlap is looked up again.
void World::keepSwept(Piece& p, const btVector3& velocity) {
  btVector3 lo, hi;
  p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
  const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= reach;  // as Bullet widens the bounds it works out itself
  hi += reach;
  const bool inside = lo.x() >= p.sweptLo.x() && lo.y() >= p.sweptLo.y() && lo.z() >= p.sweptLo.z() &&
                      hi.x() <= p.sweptHi.x() && hi.y() <= p.sweptHi.y() && hi.z() <= p.sweptHi.z();
  if (inside) return;
  const btVector3 ahead = velocity * btScalar(0.5);
  p.sweptLo = lo;
  p.sweptHi = hi;
  p.sweptLo.setMin(lo + ahead);
  p.sweptHi.setMax(hi + ahead);
  broadphase_.setAabb(p.object->getBroadphaseHandle(), p.sweptLo, p.sweptHi, &dispatcher_);
}

// Before the step: riders move as their carrier moved since the last step, if it kept its speed.
void World::moveRiders(float seconds) {
  dropReleased();
  const double elapsed = lastStep_ < 0 ? seconds : now_ - lastStep_;
  for (auto& cp : carries_) {
    Carry& c = *cp;
    if (!c.carrier) continue;
    const btTransform& at = c.carrier->object->getWorldTransform();
    const btVector3 move = at.getOrigin() - c.carrierAt.getOrigin();
    bool steady =
        c.carrier->inWorld && at.getRotation().angleShortestPath(c.carrierAt.getRotation()) < btScalar(1e-5);
    if (steady && elapsed > 0)
      steady = sameSpeed(move / static_cast<btScalar>(elapsed), c.velocity);
    else if (steady)
      steady = move.length2() == 0;  // no game time has passed: it cannot have moved
    if (!steady) {
      release(c);
      continue;
    }
    const Vec3 velocity = fromBt(c.velocity);
    for (Piece* r : c.riders) {
      btTransform t = r->object->getWorldTransform();
      t.setOrigin(t.getOrigin() + move);
      r->object->setWorldTransform(t);
      r->rigid->setInterpolationWorldTransform(t);
      keepSwept(*r, c.velocity);
      r->anchor->setPosition(fromBt((t * r->offset.inverse()).getOrigin()));
      r->anchorStamp = stampsUpTo(r->anchor);
      r->lastVelocity = velocity;
      if (r->body) r->body->velocity = velocity;
    }
    c.carrierAt = at;
  }
  dropReleased();
}

// After the step: heaps that have been still relative to a steadily moving kinematic piece
// for as long as a body takes to fall asleep are carried from now on; carried ones that
// something else touches are simulated again.
void World::findResting(float seconds) {
  candidates_.clear();
  for (Piece* p : dynamic_) {
    p->scratch = -1;
    if (!p->inWorld || p->carry || !p->rigid->isActive() ||
        p->rigid->getActivationState() == DISABLE_DEACTIVATION) {
      if (!p->carry) p->restTime = 0;
      continue;
    }
    p->scratch = static_cast<int>(candidates_.size());
    candidates_.push_back(p);
  }
  if (candidates_.empty() && carries_.empty()) return;
  const std::size_t n = candidates_.size();
  islandOf_.resize(n);
  std::iota(islandOf_.begin(), islandOf_.end(), 0);
  // Per island (at its root): the carrier it stands on, and whether it touches anything else.
  std::vector<Piece*>& on = onCarrier_;
  std::vector<char>& held = held_;
  on.assign(n, nullptr);
  held.assign(n, 0);
  letGo_.clear();

  auto touches = [&](Piece* c, Piece* o) {  // c a candidate, o not one
    if (o->kind == PieceKind::Trigger) return;
    const int i = c->scratch;
    if (movingCarrier(o)) {
      Piece*& k = on[static_cast<std::size_t>(i)];
      if (!k)
        k = o;
      else if (k != o)
        held[static_cast<std::size_t>(i)] = 1;
    } else {
      held[static_cast<std::size_t>(i)] = 1;  // the ground, a still piece, a sleeper, a carried one
    }
  };
  auto meets = [&](Piece* r, Piece* o) {  // r carried, o anything
    if (o->kind == PieceKind::Trigger || o == r->carry->carrier || o->carry == r->carry) return;
    letGo_.push_back(r);
  };

  const int manifolds = dispatcher_.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* mf = dispatcher_.getManifoldByIndexInternal(m);
    bool touching = false;
    for (int j = 0; j < mf->getNumContacts() && !touching; ++j)
      touching = mf->getContactPoint(j).getDistance() <= kTouchDistance;
    if (!touching) continue;
    Piece* a = pieceOf(mf->getBody0());
    Piece* b = pieceOf(mf->getBody1());
    if (!a || !b) continue;
    if (a->carry) meets(a, b);
    if (b->carry) meets(b, a);
    const bool ca = a->scratch >= 0 && a->dynamic(), cb = b->scratch >= 0 && b->dynamic();
    if (ca && cb) {
      islandOf_[static_cast<std::size_t>(rootOf(islandOf_, a->scratch))] = rootOf(islandOf_, b->scratch);
    } else if (ca) {
      touches(a, b);
    } else if (cb) {
      touches(b, a);
    }
  }
  for (Piece* r : letGo_)
    if (r->carry) release(*r);

  // Gather each island's carrier and hold-ups at its root.
  for (std::size_t i = 0; i < n; ++i) {
    const auto r = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    if (r == i) continue;
    if (held[i]) held[r] = 1;
    if (on[i]) {
      if (!on[r])
        on[r] = on[i];
      else if (on[r] != on[i])
        held[r] = 1;
    }
  }
  // Rest relative to the carrier, body by body; an island is ready when all of it is.
  std::vector<char>& ready = ready_;
  ready.assign(n, 1);
  for (std::size_t i = 0; i < n; ++i) {
    Piece* p = candidates_[i];
    const auto r = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    Piece* k = held[r] ? nullptr : on[r];
    if (!k) {
      p->restTime = 0;
      ready[r] = 0;
      continue;
    }
    const btRigidBody& rb = *p->rigid;
    const bool still =
        (rb.getLinearVelocity() - k->rigid->getLinearVelocity()).length() < rb.getLinearSleepingThreshold() &&
        rb.getAngularVelocity().length() < rb.getAngularSleepingThreshold();
    p->restTime = still ? p->restTime + seconds : 0;
    if (p->restTime < gDeactivationTime) ready[r] = 0;
  }
  // Every member of a ready island rides with the carry of its carrier at this speed.
  carryOf_.assign(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    const auto r = static_cast<std::size_t>(rootOf(islandOf_, static_cast<int>(i)));
    if (!ready[r]) continue;
    if (!carryOf_[r]) carryOf_[r] = &carryFor(*on[r]);
    startRiding(*candidates_[i], *carryOf_[r]);
  }
  dropReleased();
}

}  // namespace ow::bullet
