#include "platform/physics/bullet/BulletWorld.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/Scene.h"

namespace ow::bullet {

namespace {

// A kinematic piece that jumps further than this in one step was put somewhere, not moved
// there: it gets no velocity from the jump (the station going back to the start of the track).
constexpr btScalar kJump = 2;
constexpr btScalar kJumpTurn = btScalar(0.5);  // radians

bool sameScale(const btVector3& a, const btVector3& b) {
  const btVector3 d = a - b;
  const btScalar tol = btScalar(1e-5) * (btScalar(1) + a.length());
  return std::fabs(d.x()) <= tol && std::fabs(d.y()) <= tol && std::fabs(d.z()) <= tol;
}

// Equal up to the rounding of a round trip through a parent's placement.
bool nearlySame(const btTransform& a, const btTransform& b) {
  const btScalar tol = btScalar(1e-5) * (btScalar(1) + a.getOrigin().length());
  if ((a.getOrigin() - b.getOrigin()).length() > tol) return false;
  // Compared by their bases: the dot product of two nearly equal rotations is lost in the
  // rounding of single precision, and a body put back where it is would be woken for nothing.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(a.getBasis()[r][c] - b.getBasis()[r][c]) > btScalar(1e-5)) return false;
  return true;
}

bool sameIdentity(const Piece& p, const Group& g) {
  if (g.identity == g.body) return p.bodyRef.get() == g.body;
  return !p.members.empty() && p.members[0].ref.get() == g.identity;
}

struct Waker : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (co->getInternalType() == btCollisionObject::CO_RIGID_BODY && !co->isStaticOrKinematicObject() &&
        !co->isActive())
      co->activate(true);
    return true;
  }
};

// Bullet keeps ready-made contact records and pair algorithms in pools, 4096 of each by
// default, every one written at start: megabytes resident in a station where a few dozen
// things touch. A heap of cans needs more; those beyond the pools are allocated one by one and
// freed when their pair parts.
btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

bool World::SameBodyFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  // A body's trigger volumes never report the body's own colliders.
  const Piece* pa = pieceOf(static_cast<btCollisionObject*>(a->m_clientObject));
  const Piece* pb = pieceOf(static_cast<btCollisionObject*>(b->m_clientObject));
  return !(pa && pb && pa->body && pa->body == pb->body);
}

World::World(Scene& scene, BoxFaces& faces)
    : scene_(&scene),
      faces_(faces),
      config_(smallPools()),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  world_.setGravity(btVector3(0, btScalar(-9.81), 0));
  // A second below the sleeping speeds puts a body to sleep (Bullet's own global; two by
  // default): a settled heap of cans stops costing time sooner.
  gDeactivationTime = 1;
  // Six solver passes hold a player and a heap of cans steady; ten (Bullet's default) cost
  // two thirds more for nothing anyone sees.
  world_.getSolverInfo().m_numIterations = 6;
  // Only what moves needs its bounds recomputed; the rest is updated when the scene moves it.
  world_.setForceUpdateAllAabbs(false);
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
}

World::~World() {
  for (auto& p : pieces_) remove(*p);
  pieces_.clear();
}

void World::add(Piece& p) {
  if (p.inWorld) return;
  if (p.rigid)
    world_.addRigidBody(p.rigid, p.group, p.mask);
  else
    world_.addCollisionObject(p.object.get(), p.group, p.mask);
  p.inWorld = true;
}

void World::remove(Piece& p) {
  if (p.carry) release(p);
  for (auto& c : carries_)
    if (c->carrier == &p) release(*c);
  if (!p.inWorld) return;
  if (p.rigid)
    world_.removeRigidBody(p.rigid);
  else
    world_.removeCollisionObject(p.object.get());
  p.inWorld = false;
}

void World::rescan() {
  groupColliders(*scene_, groups_);
  std::vector<std::unique_ptr<Piece>> next;
  std::vector<std::size_t> rebuiltFrom;
  keepUnchangedPieces(next, rebuiltFrom);
  // Leaving pieces go first, then new ones join in scene order: the same scene changes always
  // give the same world.
  for (auto& p : pieces_)
    if (p) remove(*p);
  buildChangedPieces(next, rebuiltFrom);
  pieces_.swap(next);
  next.clear();  // the pieces that left
  findDynamicAndFollowers();
  markHeard();
  findWhatMovesEach();
  seenStructure_ = scene_->structureEpoch();
  seenComponents_ = scene_->components().size();
  forceSync_ = true;
}

// A group whose piece is unchanged (the same kind, anchor, body and colliders) takes that piece
// over into `next`, out of pieces_; every other group gets an empty place, and `rebuiltFrom`
// names the piece of the same body it replaces, if any.
void World::keepUnchangedPieces(std::vector<std::unique_ptr<Piece>>& next,
                                std::vector<std::size_t>& rebuiltFrom) {
  std::unordered_map<const void*, std::size_t> old;  // look-ups only
  for (std::size_t i = 0; i < pieces_.size(); ++i) old.emplace(pieces_[i]->identity, i);
  next.reserve(groups_.size());
  rebuiltFrom.assign(groups_.size(), kNoPiece);
  for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
    const Group& g = groups_[gi];
    auto it = old.find(g.identity);
    // The same address may now hold another body or collider: only a live one is the same.
    if (it != old.end() && !sameIdentity(*pieces_[it->second], g)) it = old.end();
    if (it != old.end()) {
      Piece& p = *pieces_[it->second];
      bool same = p.kind == g.kind && p.anchorRef.get() == g.anchor && p.bodyRef.get() == g.body &&
                  p.carrierDynamic == g.carrierDynamic && p.members.size() == g.colliders.size();
      for (std::size_t i = 0; same && i < g.colliders.size(); ++i)
        same = p.members[i].ref.get() == g.colliders[i];
      if (same) {
        next.push_back(std::move(pieces_[it->second]));
        continue;
      }
      rebuiltFrom[gi] = it->second;
    }
    next.push_back(nullptr);
  }
}

// Builds a piece for each empty place of `next` and adds it to the world, but for a body built
// below the world's floor, which has fallen.
void World::buildChangedPieces(std::vector<std::unique_ptr<Piece>>& next,
                               const std::vector<std::size_t>& rebuiltFrom) {
  for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
    if (next[gi]) continue;
    next[gi] = buildPiece(groups_[gi], faces_);
    Piece& p = *next[gi];
    if (rebuiltFrom[gi] != kNoPiece) {
      // Same body, other colliders: it keeps moving as it did.
      Piece& before = *pieces_[rebuiltFrom[gi]];
      if (p.rigid && before.rigid && p.dynamic() && before.dynamic()) {
        p.rigid->setLinearVelocity(before.rigid->getLinearVelocity());
        p.rigid->setAngularVelocity(before.rigid->getAngularVelocity());
        p.lastVelocity = before.lastVelocity;
      }
    }
    if (p.dynamic() && p.object->getWorldTransform().getOrigin().y() < kWorldFloor) {
      p.fallen = true;
      continue;
    }
    add(p);
  }
}

// The dynamic pieces, and the followers: the pieces below a dynamic one's anchor, which move
// with it.
void World::findDynamicAndFollowers() {
  dynamic_.clear();
  followers_.clear();
  std::unordered_set<const SceneObject*> dynamicAnchors;
  for (auto& p : pieces_)
    if (p->dynamic()) {
      dynamic_.push_back(p.get());
      dynamicAnchors.insert(p->anchor);
    }
  for (auto& p : pieces_) {
    p->follower = false;
    for (const SceneObject* o = p->dynamic() ? p->anchor->parent() : p->anchor; o && !p->follower;
         o = o->parent())
      p->follower = dynamicAnchors.count(o) > 0;
    if (p->follower) followers_.push_back(p.get());
  }
}

// Contacts nobody hears of are not reported at all (a can on a can, a can on the floor).
void World::markHeard() {
  for (auto& p : pieces_) {
    p->heardAny = false;
    for (Member& m : p->members) {
      m.heard = m.object->hearsContacts() || p->anchor->hearsContacts();
      p->heardAny = p->heardAny || m.heard;
    }
  }
}

void World::findWhatMovesEach() {
  movedBy_.clear();
  for (auto& p : pieces_) {
    auto watch = [&](const SceneObject* o) {
      std::vector<Piece*>& list = movedBy_[o];
      if (list.empty() || list.back() != p.get()) list.push_back(p.get());
    };
    for (const SceneObject* o = p->anchor; o; o = o->parent()) watch(o);
    for (const Member& m : p->members)
      for (const SceneObject* o = m.object; o && o != p->anchor; o = o->parent()) watch(o);
  }
}

void World::syncAll(bool force) {
  for (auto& p : pieces_) sync(*p, force);
}

// Only the pieces that something moved are brought up to the scene, in the scene's order.
void World::syncMoved() {
  bool any = false;
  for (SceneObject* o : moved_) {
    auto it = movedBy_.find(o);
    if (it == movedBy_.end()) continue;
    for (Piece* p : it->second) p->due = any = true;
  }
  if (!any) return;
  for (auto& p : pieces_) {
    if (!p->due) continue;
    p->due = false;
    sync(*p, false);
  }
}

void World::sync(Piece& p, bool force) {
  const std::uint64_t stamp = stampsUpTo(p.anchor);
  const bool anchorMoved = force || stamp != p.anchorStamp;
  bool shapeMoved = false, rescale = false;
  Affine toAnchor;
  bool haveToAnchor = false;
  // Members can only have moved within the piece when something below the anchor moved.
  const bool within = force || p.anchor->belowStamp() != p.belowSeen;
  p.belowSeen = p.anchor->belowStamp();
  for (std::size_t i = 0; within && i < p.members.size() && !rescale; ++i) {
    Member& m = p.members[i];
    const std::uint64_t rel = stampsUpTo(m.object, p.anchor);
    if (!force && rel == m.relativeStamp) continue;
    m.relativeStamp = rel;
    if (!haveToAnchor) {
      toAnchor = Affine::trs(p.anchor->position(), p.anchor->rotation(), {1, 1, 1}).inverse();
      haveToAnchor = true;
    }
    RigidAndScale r = placementInPiece(toAnchor, m);
    if (!sameScale(r.scale, m.scale)) {
      rescale = true;
    } else if (p.compound) {
      auto* compound = static_cast<btCompoundShape*>(p.shape.get());
      if (!nearlySame(compound->getChildTransform(static_cast<int>(i)), r.rigid)) {
        compound->updateChildTransform(static_cast<int>(i), r.rigid, false);
        shapeMoved = true;
      }
    } else if (!nearlySame(p.offset, r.rigid)) {  // worked out again, it differs in the last bits
      p.offset = r.rigid;
      shapeMoved = true;
    }
  }
  if (anchorMoved && !rescale && !sameScale(toBt(p.anchor->lossyScale()), p.anchorScale)) rescale = true;
  if (rescale) {
    // A collider changed size: its shape is made anew where the scene has it now.
    const bool wasIn = p.inWorld;
    remove(p);
    rebuildPiece(p, faces_);
    const btScalar y = p.object->getWorldTransform().getOrigin().y();
    if (wasIn || (p.fallen && y >= kWorldFloor)) {
      p.fallen = false;
      add(p);
    }
    if (!p.dynamic()) {
      btVector3 lo, hi;
      p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
      wakeAround(lo, hi);
    }
    return;
  }
  if (p.compound && shapeMoved) static_cast<btCompoundShape*>(p.shape.get())->recalculateLocalAabb();
  p.anchorStamp = stamp;
  if (anchorMoved || shapeMoved) place(p, force, shapeMoved);
}

void World::place(Piece& p, bool force, bool shapeMoved) {
  const btTransform target = rigid(p.anchor->position(), p.anchor->rotation()) * p.offset;
  if (!finite(target)) {
    if (p.dynamic())
      fall(p);
    else
      remove(p);
    return;
  }
  // After a scan everything is checked; what has not moved stays as it is (and asleep).
  if (!shapeMoved && p.inWorld && !p.dynamic() && target == p.object->getWorldTransform()) return;
  switch (p.kind) {
    case PieceKind::Dynamic:
      placeDynamic(p, target, force, shapeMoved);
      return;
    case PieceKind::Kinematic:
      placeKinematic(p, target, shapeMoved);
      return;
    case PieceKind::Static:
    case PieceKind::Trigger:
      placeStill(p, target);
      return;
  }
}

void World::placeDynamic(Piece& p, const btTransform& target, bool force, bool shapeMoved) {
  btCollisionObject& co = *p.object;
  if (p.carry) release(p);  // the scene put it somewhere: it is simulated again
  if (p.fallen) {
    // Put back into the world from below it: it starts again from rest.
    if (target.getOrigin().y() < kWorldFloor) return;
    co.setWorldTransform(target);
    p.rigid->setInterpolationWorldTransform(target);
    const Vec3 v = p.body && finite(p.body->velocity) ? p.body->velocity : Vec3{};
    p.rigid->setLinearVelocity(toBt(v));
    p.rigid->setAngularVelocity(btVector3(0, 0, 0));
    p.lastVelocity = v;
    p.fallen = false;
    add(p);
    p.rigid->activate(true);
    return;
  }
  if (force && !shapeMoved && nearlySame(target, co.getWorldTransform())) return;
  co.setWorldTransform(target);
  p.rigid->setInterpolationWorldTransform(target);
  p.rigid->activate(true);
  if (p.inWorld) world_.updateSingleAabb(&co);
}

void World::placeKinematic(Piece& p, const btTransform& target, bool shapeMoved) {
  btCollisionObject& co = *p.object;
  if (!p.inWorld) add(p);
  const btTransform& from = p.rigid->getInterpolationWorldTransform();
  const bool jumped = (target.getOrigin() - from.getOrigin()).length() > kJump ||
                      from.getRotation().angleShortestPath(target.getRotation()) > kJumpTurn;
  const double elapsed = lastStep_ < 0 ? 0 : now_ - lastStep_;
  const btVector3 velocity = jumped || elapsed <= 0
                                 ? btVector3(0, 0, 0)
                                 : (target.getOrigin() - from.getOrigin()) / static_cast<btScalar>(elapsed);
  if (jumped) {
    p.rigid->setInterpolationWorldTransform(target);
  } else if (elapsed > 0 && stepLength_ > 0) {
    // Bullet takes the speed from where the piece was at the last step to where it is now,
    // over one step. The scene moved it over the game time since then, one or two frames
    // of it: the speed it moved at is that distance over that time, steady even when
    // frames and steps do not line up.
    btTransform paced = from;
    const btScalar share = static_cast<btScalar>(stepLength_ / elapsed);
    paced.setOrigin(target.getOrigin() - (target.getOrigin() - from.getOrigin()) * share);
    p.rigid->setInterpolationWorldTransform(paced);
  }
  co.setWorldTransform(target);
  p.rigid->activate(true);
  if (jumped || shapeMoved) p.sweptLo = p.sweptHi = btVector3(0, 0, 0);  // bounds anew
  keepSwept(p, velocity);
  if (jumped || shapeMoved) {
    btVector3 lo, hi;
    co.getCollisionShape()->getAabb(target, lo, hi);
    wakeAround(lo, hi);
  }
}

// A static collider or a trigger volume.
void World::placeStill(Piece& p, const btTransform& target) {
  btCollisionObject& co = *p.object;
  if (!p.inWorld) add(p);
  btVector3 lo0, hi0, lo1, hi1;
  co.getCollisionShape()->getAabb(co.getWorldTransform(), lo0, hi0);
  co.setWorldTransform(target);
  co.setInterpolationWorldTransform(target);
  world_.updateSingleAabb(&co);
  if (p.kind == PieceKind::Static) {
    // Bodies asleep where it was or where it is now must notice.
    co.getCollisionShape()->getAabb(target, lo1, hi1);
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    wakeAround(lo0, hi0);
  }
}

void World::wakeAround(const btVector3& lo, const btVector3& hi) {
  Waker waker;
  broadphase_.aabbTest(lo, hi, waker);
}

void World::applyVelocities() {
  for (Piece* p : dynamic_) {
    if (!p->inWorld || !p->body || p->body->velocity == p->lastVelocity) continue;
    if (p->carry) release(*p);
    const Vec3 v = finite(p->body->velocity) ? p->body->velocity : Vec3{};
    p->body->velocity = v;
    p->lastVelocity = v;
    p->rigid->setLinearVelocity(toBt(v));
    p->rigid->activate(true);
  }
}

void World::fall(Piece& p) {
  remove(p);
  p.fallen = true;
  p.rigid->setLinearVelocity(btVector3(0, 0, 0));
  p.rigid->setAngularVelocity(btVector3(0, 0, 0));
  if (p.body) p.body->velocity = {};
  p.lastVelocity = {};
  // It stays where it was last seen whole: a non-finite step is never written to the scene.
  const btTransform& t = p.object->getWorldTransform();
  if (!finite(t)) p.object->setWorldTransform(p.beforeStep);
  p.anchorStamp = stampsUpTo(p.anchor);
}

void World::writeBack() {
  for (Piece* p : dynamic_) {
    if (!p->inWorld || p->carry) continue;  // carried ones were moved before the step
    btRigidBody& rb = *p->rigid;
    if (!rb.isActive()) {
      if (p->body && p->lastVelocity != Vec3{}) p->body->velocity = p->lastVelocity = Vec3{};
      continue;
    }
    const btTransform& t = rb.getWorldTransform();
    const btVector3& v = rb.getLinearVelocity();
    if (!finite(t) || !finite(v) || !finite(rb.getAngularVelocity())) {
      fall(*p);
      continue;
    }
    const btTransform placed = t * p->offset.inverse();
    if (!(t.getOrigin() == p->beforeStep.getOrigin())) p->anchor->setPosition(fromBt(placed.getOrigin()));
    if (!(t.getBasis() == p->beforeStep.getBasis())) p->anchor->setRotation(fromBt(placed.getRotation()));
    if (p->body) p->body->velocity = p->lastVelocity = fromBt(v);
    p->anchorStamp = stampsUpTo(p->anchor);
    if (t.getOrigin().y() < kWorldFloor) fall(*p);
  }
}

void World::step(float seconds, double now, std::vector<ColliderPair>& contacts,
                 std::vector<ColliderPair>& overlaps) {
  now_ = now;
  stepLength_ = seconds;
  if (scene_->structureEpoch() != seenStructure_ || scene_->components().size() != seenComponents_) {
    releaseAll();  // pieces may be made anew: everything is simulated again
    rescan();
  }
  scene_->takeMoved(moved_);
  if (forceSync_)
    syncAll(true);
  else
    syncMoved();
  forceSync_ = false;
  applyVelocities();
  moveRiders(seconds);
  for (Piece* p : dynamic_)
    if (p->inWorld) p->beforeStep = p->object->getWorldTransform();
  world_.stepSimulation(seconds, 0, seconds);
  writeBack();
  for (Piece* p : followers_) sync(*p, false);
  collect(contacts, overlaps);
  findResting(seconds);
  lastStep_ = now_;
}

void World::collect(std::vector<ColliderPair>& contacts, std::vector<ColliderPair>& overlaps) {
  contacts.clear();
  overlaps.clear();
  const int n = dispatcher_.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Piece* p0 = pieceOf(m->getBody0());
    const Piece* p1 = pieceOf(m->getBody1());
    if (!p0 || !p1 || (!p0->heardAny && !p1->heardAny)) continue;
    const bool overlap = p0->kind == PieceKind::Trigger || p1->kind == PieceKind::Trigger;
    const btScalar limit = overlap ? btScalar(0) : kContactDistance;
    std::vector<ColliderPair>& out = overlap ? overlaps : contacts;
    const Collider* lastA = nullptr;
    const Collider* lastB = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit || (!p0->heardAt(pt.m_index0) && !p1->heardAt(pt.m_index1))) continue;
      Collider* a = p0->memberAt(pt.m_index0);
      Collider* b = p1->memberAt(pt.m_index1);
      if (!a || !b || (a == lastA && b == lastB)) continue;
      lastA = a, lastB = b;
      out.push_back(makePair(*a, *b));
    }
  }
}

const Piece* World::pieceAnchoredAt(const SceneObject& o) const {
  for (auto& p : pieces_)
    if (p->anchor == &o && p->kind != PieceKind::Trigger) return p.get();
  return nullptr;
}

std::size_t World::piecesInWorld() const {
  std::size_t n = 0;
  for (auto& p : pieces_) n += p->inWorld ? 1 : 0;
  return n;
}

std::size_t World::dynamicBodiesInWorld() const {
  std::size_t n = 0;
  for (Piece* p : dynamic_) n += p->inWorld ? 1 : 0;
  return n;
}

std::size_t World::activeDynamicBodies() const {
  std::size_t n = 0;
  for (Piece* p : dynamic_) n += p->inWorld && p->rigid->isActive() ? 1 : 0;
  return n;
}

}  // namespace ow::bullet
