#pragma once
// The scene's colliders as pieces of the Bullet world. Colliders under one body make one piece
// (one collision object, a compound when there are several); a collider with no body is a
// static piece of its own; every trigger volume is a piece of its own, so it can report
// overlaps while the solid colliders of its body still push.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/BulletShapes.h"

namespace ow::bullet {

enum class PieceKind : std::uint8_t { Static, Kinematic, Dynamic, Trigger };

struct Carry;

struct Member {
  Ref<Collider> ref;
  Collider* collider = nullptr;  // valid while the scene's structure is what the last scan saw
  SceneObject* object = nullptr;
  std::uint64_t serial = 0;
  std::uint64_t relativeStamp = 0;  // placement stamps from the collider's object up to the anchor
  btVector3 scale{1, 1, 1};         // of its placement relative to the anchor, baked into the shape
  bool heard = true;                // its object or the piece's anchor listens to contacts and overlaps
};

struct Piece {
  PieceKind kind = PieceKind::Static;
  Ref<SceneObject> anchorRef;  // the object that places the piece: the body's, or the collider's
  SceneObject* anchor = nullptr;
  Ref<Body> bodyRef;  // the body the colliders belong to, if any
  Body* body = nullptr;
  const void* identity = nullptr;  // the body, or for an unowned or trigger collider, the collider
  std::vector<Member> members;

  std::unique_ptr<btCollisionShape> shape;  // the single shape, or the compound of the children
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  bool compound = false;
  btTransform offset = btTransform::getIdentity();  // a single shape's place relative to the anchor
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* rigid = nullptr;  // `object` when it is a rigid body

  std::uint64_t anchorStamp = 0;  // placement stamps along the anchor's ancestry at the last sync
  std::uint64_t belowSeen = ~std::uint64_t{0};  // the anchor's below-stamp at the last sync
  btVector3 anchorScale{1, 1, 1};
  Vec3 lastVelocity{};  // what the world last wrote to the body's velocity
  btTransform beforeStep = btTransform::getIdentity();
  bool inWorld = false;
  bool fallen = false;          // left the world below the floor of the world, or went non-finite
  bool follower = false;        // placed under a dynamic body: follows it after every step
  bool carrierDynamic = false;  // belongs to a dynamic body (its own, or a trigger's carrier)
  int group = 0, mask = 0;      // broadphase filter
  bool due = false;             // something that places it moved since the last step
  bool heardAny = true;         // some member is heard of (see Member::heard)
  Carry* carry = nullptr;       // resting on a moving kinematic piece, carried along with it
  btScalar restTime = 0;        // how long it has been still relative to what it stands on
  int candidateIndex = -1;      // its place among the bodies that may come to rest, or -1
  btVector3 sweptLo{0, 0, 0}, sweptHi{0, 0, 0};  // moving steadily: the bounds the broadphase has for it

  bool dynamic() const { return kind == PieceKind::Dynamic; }
  // The collider a manifold point names: the compound child at `index`, or the only one.
  Collider* memberAt(int index) const;
  // Whether anybody hears of a touch of that collider (asked for every point of every step).
  bool heardAt(int index) const {
    if (members.empty()) return false;
    if (!compound) return members[0].heard;
    return index >= 0 && index < static_cast<int>(members.size()) &&
           members[static_cast<std::size_t>(index)].heard;
  }
};

// The piece a collision object belongs to.
inline Piece* pieceOf(const btCollisionObject* co) {
  return co ? static_cast<Piece*>(co->getUserPointer()) : nullptr;
}

// Sum of the placement stamps of an object and its ancestors, up to (not including) `stop`:
// it changes whenever the object's world placement may have changed.
std::uint64_t stampsUpTo(const SceneObject* o, const SceneObject* stop = nullptr);

// What one piece should hold, as a scan of the scene finds it.
struct Group {
  PieceKind kind;
  SceneObject* anchor;
  Body* body;
  const void* identity;
  bool carrierDynamic;
  std::vector<Collider*> colliders;
};
// The active colliders of the scene grouped into pieces, in creation order of their first collider.
void groupColliders(const Scene& scene, std::vector<Group>& out);

// A member's placement relative to the rigid placement of its anchor (`toAnchor`), centre included.
RigidAndScale placementInPiece(const Affine& toAnchor, const Member& m);

// Builds the shapes (boxes' faces from `faces`) and the collision object of a piece from its
// group, placed where the scene has it.
std::unique_ptr<Piece> buildPiece(const Group& g, BoxFaces& faces);
// Rebuilds a piece's shapes and object in place (a collider's scale changed); velocity is kept.
void rebuildPiece(Piece& p, BoxFaces& faces);

}  // namespace ow::bullet
