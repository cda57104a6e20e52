#pragma once
// One Bullet world for one scene: keeps its pieces in step with the scene's colliders and
// placements, steps once, writes dynamic bodies back and reads the touching pairs.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/bullet/BulletPieces.h"

namespace ow::bullet {

// Below this a body has left the world: it is taken out of the simulation.
constexpr float kWorldFloor =
    -40.0f;  // nothing in the station lies below a few metres; the player is put back at -30
// A manifold point at most this far apart counts as a contact; overlaps need real penetration.
constexpr btScalar kContactDistance = btScalar(0.01);

// Bodies at rest on a kinematic piece that moves steadily (cans on the station during a ride)
// ride along with it instead of being simulated: they are still relative to it, as physics
// would keep them, until it speeds up, slows down, turns or jumps, or something else touches
// them. They then move on at the speed they were carried at.
struct Carry {
  Piece* carrier = nullptr;
  btTransform carrierAt = btTransform::getIdentity();  // the carrier's placement when they last moved
  btVector3 velocity{0, 0, 0};                         // the carrier's, when they came to rest on it
  std::vector<Piece*> riders;
};

// Islands (the groups of bodies solved and put to sleep together) joined by touching bodies,
// and by bodies whose bounds overlap, except that a body that never sleeps (the player) joins
// only what it really touches: standing beside a heap of cans it no longer keeps them awake.
struct Islands : btSimulationIslandManager {
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// Bullet's world with the islands above, which leaves alone the bodies that are asleep or
// carried when it predicts where bodies go (Bullet visits every one, every step).
struct Dynamics : btDiscreteDynamicsWorld {
  Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
           btCollisionConfiguration* config);

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
};

class World {
 public:
  // Boxes take their faces from `faces`, which outlives the world.
  World(Scene& scene, BoxFaces& faces);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& scene() const { return *scene_; }
  // Brings the world up to the scene, steps it once and fills the touching pairs of that step.
  // `now` is the scene's game time: a kinematic piece's speed is how far it was moved over the
  // game time that passed since the last step, whatever the length of the step.
  void step(float seconds, double now, std::vector<ColliderPair>& contacts,
            std::vector<ColliderPair>& overlaps);

  const Piece* pieceAnchoredAt(const SceneObject& o) const;
  std::size_t piecesInWorld() const;
  std::size_t dynamicBodiesInWorld() const;
  std::size_t activeDynamicBodies() const;
  std::size_t carriedBodies() const;

 private:
  struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  // Carried bodies are not looked at against their carrier or each other: their points stay.
  struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
      setNearCallback(&Dispatcher::nearCallback);
    }
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    // A trigger volume against a single convex shape only asks whether they overlap
    // (BulletOverlap.cpp): no contact points, and no costly penetration depth for a player
    // standing inside one.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType query) override;
  };
  // Pieces for the scene's colliders as they are now, the unchanged ones kept (rescan), and
  // its phases in order.
  void rescan();
  static constexpr std::size_t kNoPiece = ~std::size_t{0};
  void keepUnchangedPieces(std::vector<std::unique_ptr<Piece>>& next, std::vector<std::size_t>& rebuiltFrom);
  void buildChangedPieces(std::vector<std::unique_ptr<Piece>>& next,
                          const std::vector<std::size_t>& rebuiltFrom);
  void findDynamicAndFollowers();
  void markHeard();
  void findWhatMovesEach();
  void add(Piece& p);
  void remove(Piece& p);
  void syncAll(bool force);
  void syncMoved();
  void sync(Piece& p, bool force);
  void place(Piece& p, bool force, bool shapeMoved);
  void placeDynamic(Piece& p, const btTransform& target, bool force, bool shapeMoved);
  void placeKinematic(Piece& p, const btTransform& target, bool shapeMoved);
  void placeStill(Piece& p, const btTransform& target);
  void wakeAround(const btVector3& lo, const btVector3& hi);
  void applyVelocities();
  void writeBack();
  void fall(Piece& p);
  void collect(std::vector<ColliderPair>& contacts, std::vector<ColliderPair>& overlaps);
  // Carrying (BulletCarry.cpp).
  void moveRiders(float seconds);
  void findResting(float seconds);
  void gatherCandidates();
  void scanContacts();
  void noteContact(const Piece& candidate, Piece& other);
  void noteMeeting(Piece& rider, const Piece& other);
  void gatherAtRoots();
  void markReadyIslands(float seconds);
  void carryReadyIslands();
  void release(Carry& c);
  void release(Piece& rider);
  void letGo(Piece& rider);
  Carry& carryFor(Piece& carrier);
  void startRiding(Piece& rider, Carry& c);
  void keepSwept(Piece& p, const btVector3& velocity);
  void releaseAll();
  void dropReleased();

  Scene* scene_;
  BoxFaces& faces_;
  btDefaultCollisionConfiguration config_;
  Dispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  Dynamics world_;
  SameBodyFilter filter_;

  std::vector<std::unique_ptr<Piece>> pieces_;
  std::vector<Piece*> dynamic_, followers_;
  std::vector<Group> groups_;
  std::vector<std::unique_ptr<Carry>> carries_;
  double now_ = 0, lastStep_ = -1;  // game time of this step and of the one before
  float stepLength_ = 0;
  // Working space of findResting, kept to spare allocations: the awake bodies not yet carried,
  // and per candidate (at its island's root once gathered) the island it joins, the carrier
  // it stands on, whether something else holds it, and whether its island has rested long
  // enough.
  std::vector<Piece*> candidates_;
  std::vector<int> islandOf_;
  std::vector<Piece*> onCarrier_;
  std::vector<char> held_, ready_;
  std::vector<Carry*> carryOf_;
  std::vector<Piece*> letGo_;
  std::uint64_t seenStructure_ = ~0ull;
  // For each object, the pieces that its placement moves: those anchored at it or below it,
  // and those with a member below it. Only they are looked at when it moves.
  std::unordered_map<const SceneObject*, std::vector<Piece*>> movedBy_;
  std::vector<SceneObject*> moved_;
  std::size_t seenComponents_ = ~std::size_t{0};
  bool forceSync_ = true;
};

}  // namespace ow::bullet
