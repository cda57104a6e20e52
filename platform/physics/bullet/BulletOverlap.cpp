// Trigger volumes only need to know whether something is inside them, not how deep or where.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cmath>

#include "platform/physics/bullet/BulletWorld.h"

namespace ow::bullet {

namespace {

// Shapes whose origin lies in their core: a point of the shape that is surely inside it.
bool centred(const btCollisionShape* s) {
  const int type = s->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Whether a box's core (the box without its margin) holds the other shape's centre: then the
// cores meet, which is an overlap whatever the rest of the shapes.
bool holdsCentre(const btConvexShape* box, const btTransform& at, const btConvexShape* other,
                 const btTransform& otherAt) {
  if (box->getShapeType() != BOX_SHAPE_PROXYTYPE || !centred(other)) return false;
  const btVector3 half = static_cast<const btBoxShape*>(box)->getHalfExtentsWithoutMargin();
  const btVector3 p = at.invXform(otherAt.getOrigin());
  return std::fabs(p.x()) <= half.x() && std::fabs(p.y()) <= half.y() && std::fabs(p.z()) <= half.z();
}

// One point in the pair's manifold while the shapes overlap, none while they are apart.
class OverlapOnly : public btActivatingCollisionAlgorithm {
 public:
  OverlapOnly(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
              const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b),
        manifold_(m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())) {}
  ~OverlapOnly() override { m_dispatcher->releaseManifold(manifold_); }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo&, btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    // The distance between the shapes' cores; with their margins that is the true gap. A core
    // inside the other (or a search that gives up, which only happens when they touch) overlaps.
    // A player well inside a trigger box needs no search at all.
    btGjkEpaSolver2::sResults r;
    r.distance = 0;
    const bool apart = !holdsCentre(sa, ta, sb, tb) && !holdsCentre(sb, tb, sa, ta) &&
                       btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r) &&
                       r.distance >= sa->getMargin() + sb->getMargin();
    if (!apart)
      out->addContactPoint(btVector3(0, 1, 0), tb.getOrigin(), -std::max(r.distance, btScalar(0.001)));
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override { out.push_back(manifold_); }

 private:
  btPersistentManifold* manifold_;
};

bool single(const btCollisionObjectWrapper* w) {
  return w->getCollisionShape()->isConvex() && !w->getCollisionObject()->getCollisionShape()->isCompound();
}

}  // namespace

btCollisionAlgorithm* World::Dispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b,
                                                       btPersistentManifold* shared,
                                                       ebtDispatcherQueryType query) {
  const Piece* pa = pieceOf(a->getCollisionObject());
  const Piece* pb = pieceOf(b->getCollisionObject());
  const bool trigger = (pa && pa->kind == PieceKind::Trigger) || (pb && pb->kind == PieceKind::Trigger);
  if (!trigger || shared || query != BT_CONTACT_POINT_ALGORITHMS || !single(a) || !single(b))
    return btCollisionDispatcher::findAlgorithm(a, b, shared, query);
  btCollisionAlgorithmConstructionInfo ci(this, 0);
  void* mem = allocateCollisionAlgorithm(sizeof(OverlapOnly));
  return new (mem) OverlapOnly(ci, a, b);
}

}  // namespace ow::bullet
