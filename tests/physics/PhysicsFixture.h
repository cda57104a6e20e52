#pragma once
// A test runtime on the real Bullet stage: one physics step per frame of 0.02 s, helpers to
// build floors, boxes and bodies, and a component that counts what its object is told.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/bullet/BulletPhysics.h"
#include "support/Harness.h"

namespace ow::test {

struct ContactLog : Component {
  static constexpr std::string_view kKind = "TestContactLog";
  struct Counts {
    int begin = 0, lasting = 0, end = 0, enter = 0, leave = 0;
  };
  std::map<std::string, Counts> by;    // by the other party's name
  std::vector<std::string> events;     // "begin Floor", "enter Trigger", ... in order
  std::vector<std::string> colliders;  // the other collider's object, per event

  Counts total() const {
    Counts t;
    for (auto& [name, c] : by) {
      t.begin += c.begin, t.lasting += c.lasting, t.end += c.end, t.enter += c.enter, t.leave += c.leave;
    }
    return t;
  }
  void note(const char* what, const Contact& contact, int Counts::*field) {
    std::string other = contact.other ? contact.other->name() : "?";
    by[other].*field += 1;
    events.push_back(std::string(what) + " " + other);
    colliders.push_back(contact.otherCollider ? contact.otherCollider->object().name() : "?");
  }
  void onContactBegin(const Contact& c) override { note("begin", c, &Counts::begin); }
  void onContactContinue(const Contact& c) override { note("continue", c, &Counts::lasting); }
  void onContactEnd(const Contact& c) override { note("end", c, &Counts::end); }
  void onOverlapBegin(const Overlap& o) override { note("enter", o, &Counts::enter); }
  void onOverlapEnd(const Overlap& o) override { note("leave", o, &Counts::leave); }
  bool wantsFrames() const override { return false; }
};

class PhysicsHarness : public Harness {
 public:
  static constexpr float kStep = 0.02f;
  PhysicsHarness() : bullet(std::make_shared<BulletPhysics>()) { rt->setPhysics(bullet); }

  // One frame of exactly one physics step.
  void steps(int n) { frames(n, kStep); }

  SceneObject& box(const std::string& name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject& o = object(name, parent);
    o.setPosition(position);
    Collider& c = o.add<Collider>();
    c.shape = "box";
    c.size = size;
    return o;
  }
  SceneObject& floor(const std::string& name, float top, Vec3 centre = {0, 0, 0}, float extent = 20) {
    return box(name, {centre.x, top - 0.5f, centre.z}, {extent, 1, extent});
  }
  // A dynamic ball of radius 0.2 m.
  SceneObject& ball(Vec3 position, const std::string& name = "Ball") {
    SceneObject& o = object(name);
    o.setPosition(position);
    Collider& c = o.add<Collider>();
    c.shape = "sphere";
    c.radius = 0.2f;
    body(o);
    return o;
  }
  static Body& body(SceneObject& o, const std::string& motion = "dynamic", float mass = 1) {
    Body& b = o.add<Body>();
    b.motion = motion;
    b.mass = mass;
    return b;
  }
  SceneObject& player(Vec3 feet) {
    SceneObject& p = object("Player");
    p.setPosition({feet.x, feet.y + 0.9f, feet.z});
    Collider& c = p.add<Collider>();
    c.shape = "capsule";
    c.radius = 0.3f;
    c.height = 1.8f;
    Body& b = body(p, "dynamic", 70);
    b.friction = 0;
    b.restitution = 0;
    b.keepAwake = true;
    b.uprightOnly = true;
    return p;
  }

  std::shared_ptr<BulletPhysics> bullet;
};

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace ow::test
