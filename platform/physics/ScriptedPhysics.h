#pragma once
// A physics stage with no simulation: tests say which colliders touch, and each step reports
// exactly that, through the same contact tracker as the real world.
#include "platform/physics/ContactTracker.h"
#include "platform/scene/Runtime.h"

namespace ow {

class ScriptedPhysics : public PhysicsStage {
 public:
  void touch(Collider& a, Collider& b) { set(contacts_, a, b, true); }
  void separate(Collider& a, Collider& b) { set(contacts_, a, b, false); }
  void overlap(Collider& a, Collider& b) { set(overlaps_, a, b, true); }
  void leave(Collider& a, Collider& b) { set(overlaps_, a, b, false); }

  void step(Runtime& rt, float) override;
  void sceneUnloading(Runtime&, Scene&) override;
  std::uint64_t steps() const { return steps_; }

 private:
  static void set(std::vector<ColliderPair>& list, Collider& a, Collider& b, bool on);
  std::vector<ColliderPair> contacts_, overlaps_, scratchC_, scratchO_;
  ContactTracker tracker_;
  std::uint64_t steps_ = 0;
};

}  // namespace ow
