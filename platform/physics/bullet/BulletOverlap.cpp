// Trigger volumes only need to know whether something is inside them, not how deep or where.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/bullet/BulletWorld.h"

namespace ow::bullet {

namespace {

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
    btGjkEpaSolver2::sResults r;
    const bool apart = btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r) &&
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
