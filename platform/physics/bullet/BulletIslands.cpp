// Islands that a never-sleeping body joins only by touching, and a prediction that skips sleepers.
#include "platform/physics/bullet/BulletWorld.h"

namespace ow::bullet {

namespace {
bool sleepless(const btCollisionObject* o) { return o->getActivationState() == DISABLE_DEACTIVATION; }
bool merges(const btCollisionObject* o) { return o && o->mergesSimulationIslands(); }
}  // namespace

void Islands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  // As Bullet numbers them: every body that is neither static nor kinematic gets a tag.
  int index = 0;
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    // Tags run from 0 without gaps because they index the union-find: one static and two dynamic
    // objects give tags 0 and 1, and a size of 2.
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  btUnionFind& uf = getUnionFind();
  btOverlappingPairCache* pairs = world->getPairCache();
  const int n = pairs->getNumOverlappingPairs();
  btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  btManifoldArray manifolds;
  for (int i = 0; i < n; ++i) {
    auto* a = static_cast<btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    if (!merges(a) || !merges(b)) continue;
    // Overlapping bounds are enough to join two bodies that may sleep. A sleepless one needs a
    // real contact point, or it would keep awake a whole heap it merely stands near.
    bool join = !sleepless(a) && !sleepless(b);
    if (!join && pair[i].m_algorithm) {
      // getAllContactManifolds appends, so the previous pair's manifolds must go first.
      manifolds.resizeNoInitialize(0);
      pair[i].m_algorithm->getAllContactManifolds(manifolds);
      // A manifold can outlive its contact points, so its existence alone does not count as
      // touching.
      for (int k = 0; k < manifolds.size() && !join; ++k) join = manifolds[k]->getNumContacts() > 0;
    }
    if (join) uf.unite(a->getIslandTag(), b->getIslandTag());
  }
  (void)dispatcher;
}

Dynamics::Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base constructor has already built a manager in aligned memory, and the base destructor
  // will free this one the same way, so the replacement must come from btAlignedAlloc too.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands();
}

void Dynamics::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Inactive covers sleepers and carried riders (DISABLE_SIMULATION), so the interpolation
    // transform last set for a rider stays as it is.
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

}  // namespace ow::bullet
