/*
 * Turns the scene's live, enabled colliders into Bullet shapes and collision objects. Colliders
 * are first grouped in scene order, then each group becomes a piece on the heap; a rebuild renews
 * shape and object inside the same piece. Both ways measure the shapes against the anchor before
 * making the object, because its inertia and starting placement depend on them.
 */
#include "platform/physics/bullet/BulletPieces.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/bullet/BulletConvert.h"
#include "platform/scene/Scene.h"

namespace ow::bullet {

namespace {

// Text other than the two names, empty text included, counts as dynamic.
PieceKind motionOf(const Body& b) {
  if (b.motion == "static") return PieceKind::Static;
  if (b.motion == "kinematic") return PieceKind::Kinematic;
  return PieceKind::Dynamic;
}

void makeShapes(Piece& p, const Affine& toAnchor, BoxFaces& faces) {
  p.childShapes.clear();
  p.shape.reset();
  // Counts only the objects below the anchor, so moving the whole body leaves this sum alone.
  for (Member& m : p.members) m.relativeStamp = stampsUpTo(m.object, p.anchor);
  if (p.members.size() == 1) {
    Member& m = p.members[0];
    RigidAndScale rs = placementInPiece(toAnchor, m);
    m.scale = rs.scale;
    p.shape = makeShape(*m.collider, rs.scale, faces);
    // A lone collider needs no compound. The object sits at the collider itself, and the offset
    // leads there from the anchor: a centre 2 above the anchor puts the object 2 above it.
    p.offset = rs.rigid;
    p.compound = false;
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.members.size()));
  for (Member& m : p.members) {
    RigidAndScale rs = placementInPiece(toAnchor, m);
    m.scale = rs.scale;
    p.childShapes.push_back(makeShape(*m.collider, rs.scale, faces));
    // The compound keeps only a plain pointer, so childShapes must own the shape. Children go in
    // member order, which memberAt relies on.
    compound->addChildShape(rs.rigid, p.childShapes.back().get());
  }
  p.shape = std::move(compound);
  p.offset.setIdentity();
  p.compound = true;
}

// A body rests once its surface has moved slower than 30 cm/s for a while. Bullet's default,
// one radian a second, suits things a metre across; a can never turns that slowly as it settles.
void restWhenSlow(btRigidBody& rb, const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 e = hi - lo;
  // Half the thinnest side stands in for the radius: 0.05 gives 0.3 / 0.05 = 6 radians a second,
  // while 0.3 or more stays at 1. The floor keeps a flat shape from dividing by zero.
  btScalar half = std::max(std::min({e.x(), e.y(), e.z()}) / 2, btScalar(0.001));
  rb.setSleepingThresholds(rb.getLinearSleepingThreshold(), std::max(btScalar(1), btScalar(0.3) / half));
}

void makeObject(Piece& p, const btTransform& world) {
  const Body defaults;
  const Body& b = p.body ? *p.body : defaults;
  if (p.kind == PieceKind::Trigger) {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(p.shape.get());
    co->setWorldTransform(world);
    co->setInterpolationWorldTransform(world);
    int moving =
        p.carrierDynamic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    co->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | moving);
    // On a dynamic body the trigger stays active, so it is checked against sleepers too; elsewhere
    // it starts asleep, and a pair is looked at only if the other party is awake.
    co->forceActivationState(p.carrierDynamic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.rigid = nullptr;
    p.object = std::move(co);
  } else {
    const bool dynamic = p.kind == PieceKind::Dynamic;
    // Bullet takes zero mass to mean immovable, so a dynamic body gets at least 0.001, and 1 if
    // its mass is not finite.
    const btScalar mass = dynamic ? (std::isfinite(b.mass) ? std::max(b.mass, 0.001f) : 1.0f) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) p.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape.get(), inertia);
    info.m_startWorldTransform = world;
    info.m_friction = std::isfinite(b.friction) ? std::max(b.friction, 0.0f) : defaults.friction;
    info.m_restitution =
        std::isfinite(b.restitution) ? std::clamp(b.restitution, 0.0f, 1.0f) : defaults.restitution;
    auto rb = std::make_unique<btRigidBody>(info);
    if (p.kind == PieceKind::Kinematic) {
      // Bullet flags a massless body as static when it is constructed; that flag has to go for
      // this one to be kinematic only.
      rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (dynamic) {
      // No swept motion: nothing in the game moves more than a fraction of its own size in a
      // step, and Bullet's sweeps between dynamic bodies can hold touching ones up in the air.
      if (b.uprightOnly) rb->setAngularFactor(0);
      if (b.keepAwake) rb->forceActivationState(DISABLE_DEACTIVATION);
      Vec3 v = finite(b.velocity) ? b.velocity : Vec3{};
      rb->setLinearVelocity(toBt(v));
      p.lastVelocity = v;
      restWhenSlow(*rb, *p.shape);
    }
    p.rigid = rb.get();
    p.object = std::move(rb);
  }
  // The object points back at its piece, so a piece must keep its address for as long as the
  // object lives.
  p.object->setUserPointer(&p);
  const bool moves = p.kind == PieceKind::Dynamic || (p.kind == PieceKind::Trigger && p.carrierDynamic);
  // Two pieces that do not move never pair, as each one's mask leaves out the static group the
  // other is in. A moving piece accepts every group and is accepted by both kinds.
  p.group = moves ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
  p.mask =
      moves ? btBroadphaseProxy::AllFilter : (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void shapeAndObject(Piece& p, BoxFaces& faces) {
  const Vec3 pos = p.anchor->position();
  const Quat rot = p.anchor->rotation();
  p.anchorStamp = stampsUpTo(p.anchor);
  p.anchorScale = toBt(p.anchor->lossyScale());
  // The anchor's scale is left out of this inverse, so it stays in the members' placements and
  // ends up in their shapes; a Bullet transform cannot hold scale.
  makeShapes(p, Affine::trs(pos, rot, {1, 1, 1}).inverse(), faces);
  makeObject(p, rigid(pos, rot) * p.offset);
  p.beforeStep = p.object->getWorldTransform();
}

}  // namespace

RigidAndScale placementInPiece(const Affine& toAnchor, const Member& m) {
  // Applied from right to left: the centre is in the collider's own space, so its object's scale
  // and turn act on it. A centre 1 up under a scale of 2 lands 2 up.
  return split(toAnchor * m.object->worldMatrix() * Affine::trs(m.collider->centre, Quat{}, {1, 1, 1}));
}

Collider* Piece::memberAt(int index) const {
  if (members.empty()) return nullptr;
  if (!compound) return members[0].collider;
  if (index >= 0 && index < static_cast<int>(members.size()))
    return members[static_cast<std::size_t>(index)].collider;
  return nullptr;
}

// Leaves out the stop object itself; with no stop, or one that is not an ancestor, it runs up to
// the root.
std::uint64_t stampsUpTo(const SceneObject* o, const SceneObject* stop) {
  std::uint64_t sum = 0;
  for (; o && o != stop; o = o->parent()) sum += o->placementStamp();
  return sum;
}

void groupColliders(const Scene& scene, std::vector<Group>& out) {
  out.clear();
  std::unordered_map<const Body*, std::size_t> byBody;  // look-ups only: the order is the scene's
  for (Component* comp : scene.components()) {
    auto* c = dynamic_cast<Collider*>(comp);
    if (!c || !c->alive() || !c->enabled) continue;
    SceneObject& o = c->object();
    if (!o.alive() || o.isTemplate() || !o.activeInHierarchy()) continue;
    Body* b = bodyOf(*c);
    const bool carrierDynamic = b && motionOf(*b) == PieceKind::Dynamic;
    // Asked before the body, so a trigger never joins its body's compound; it gets its own piece,
    // anchored at its own object.
    if (c->trigger) {
      out.push_back({PieceKind::Trigger, &o, b, c, carrierDynamic, {c}});
    } else if (!b) {
      out.push_back({PieceKind::Static, &o, nullptr, c, false, {c}});
    } else {
      // The map holds a position rather than a pointer, since the list may move its groups as it
      // grows. A body's group takes its place from its first collider that is not a trigger.
      auto [it, fresh] = byBody.try_emplace(b, out.size());
      if (fresh) out.push_back({motionOf(*b), &b->object(), b, b, carrierDynamic, {}});
      out[it->second].colliders.push_back(c);
    }
  }
}

std::unique_ptr<Piece> buildPiece(const Group& g, BoxFaces& faces) {
  auto p = std::make_unique<Piece>();
  p->kind = g.kind;
  p->anchor = g.anchor;
  p->anchorRef = Ref<SceneObject>(g.anchor);
  p->body = g.body;
  p->bodyRef = Ref<Body>(g.body);
  p->identity = g.identity;
  p->carrierDynamic = g.carrierDynamic;
  for (Collider* c : g.colliders) {
    Member m;
    m.ref = Ref<Collider>(*c);
    m.collider = c;
    m.object = &c->object();
    m.serial = c->serial;
    p->members.push_back(m);
  }
  shapeAndObject(*p, faces);
  return p;
}

void rebuildPiece(Piece& p, BoxFaces& faces) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (p.rigid) linear = p.rigid->getLinearVelocity(), angular = p.rigid->getAngularVelocity();
  const Vec3 last = p.lastVelocity;
  // The old object uses the old shape, so it goes before makeShapes frees that. It must already be
  // out of any Bullet world, which would be left holding a dead pointer.
  p.object.reset();
  p.rigid = nullptr;
  shapeAndObject(p, faces);
  if (p.rigid && p.dynamic()) {
    // The new body started at the speed written in its Body; a dynamic one gets back the motion it
    // had.
    p.rigid->setLinearVelocity(linear);
    p.rigid->setAngularVelocity(angular);
    p.lastVelocity = last;
  }
}

}  // namespace ow::bullet
