#pragma once
// One Bullet world for one scene: keeps its pieces in step with the scene's colliders and
// placements, steps once, writes dynamic bodies back and reads the touching pairs.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/bullet/BulletPieces.h"

namespace ow::bullet {

// Below this a body has left the world: it is taken out of the simulation.
constexpr float kWorldFloor = -40.0f;  // nothing in the station lies below a few metres; the player is put back at -30
// A manifold point at most this far apart counts as a contact; overlaps need real penetration.
constexpr btScalar kTouchDistance = btScalar(0.01);

class World {
 public:
  explicit World(Scene& scene);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& scene() const { return *scene_; }
  // Brings the world up to the scene, steps it once and fills the touching pairs of that step.
  void step(float seconds, std::vector<ColliderPair>& contacts, std::vector<ColliderPair>& overlaps);

  const Piece* pieceAnchoredAt(const SceneObject& o) const;
  std::size_t piecesInWorld() const;
  std::size_t dynamicBodiesInWorld() const;
  std::size_t activeDynamicBodies() const;

 private:
  struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  void rescan();
  void add(Piece& p);
  void remove(Piece& p);
  void syncAll(bool force);
  void sync(Piece& p, bool force);
  void place(Piece& p, bool force, bool shapeMoved);
  void wakeAround(const btVector3& lo, const btVector3& hi);
  void applyVelocities();
  void writeBack();
  void fall(Piece& p);
  void collect(std::vector<ColliderPair>& contacts, std::vector<ColliderPair>& overlaps);

  Scene* scene_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  SameBodyFilter filter_;

  std::vector<std::unique_ptr<Piece>> pieces_;
  std::vector<Piece*> dynamic_, followers_;
  std::vector<Group> groups_;
  std::uint64_t seenStructure_ = ~0ull, seenPlacement_ = ~0ull;
  std::size_t seenComponents_ = ~std::size_t{0};
  bool forceSync_ = true;
};

}  // namespace ow::bullet
