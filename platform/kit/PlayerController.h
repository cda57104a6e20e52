#pragma once
// The player: walks and runs by setting its body's velocity (gravity stays the world's), turns
// itself about the vertical for yaw and its camera for pitch, all from this frame's input
// actions. It works in world terms, so it walks the same under any parent. Below `fallLimit`
// it is put back at `respawnPoint`, at rest. While the game is paused it ignores the sticks.
// Its feet sound on the audio source of its own object: one step each stride it really covers
// on the ground, the walking or the running clip as it goes.
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

namespace ow {

class PlayerController : public Component {
 public:
  static constexpr std::string_view kKind = "PlayerController";
  static void describe(Describe<PlayerController>& d) {
    d.field("walkSpeed", &PlayerController::walkSpeed)
        .field("runSpeed", &PlayerController::runSpeed)
        .field("pitchLimit", &PlayerController::pitchLimit)
        .field("respawnPoint", &PlayerController::respawnPoint)
        .field("fallLimit", &PlayerController::fallLimit)
        .field("camera", &PlayerController::camera)
        .field("footstep", &PlayerController::footstep)
        .field("runningFootstep", &PlayerController::runningFootstep)
        .field("walkStride", &PlayerController::walkStride)
        .field("runStride", &PlayerController::runStride);
  }

  float walkSpeed = 1.6f;  // metres a second
  float runSpeed = 3.2f;
  float pitchLimit = 80;           // degrees up or down
  Vec3 respawnPoint{};             // world position it is put back at
  float fallLimit = -30;           // world height below which it has fallen out
  Ref<SceneObject> camera;         // when not set: the first child tagged "MainCamera", found at start-up
  Ref<AudioClip> footstep;         // a walking step; none: the player walks silently
  Ref<AudioClip> runningFootstep;  // a running step; none: the walking one
  float walkStride = 0.75f;        // metres between two steps
  float runStride = 1.1f;

  void onStartup() override;
  void onFrame() override;

  float pitch() const { return pitch_; }
  float yaw() const;  // degrees, from +z toward +x
  int respawns() const { return respawns_; }

 private:
  void respawn(Body* body);
  void stepAlong(const Body& body, bool running);
  float pitch_ = 0;
  float stride_ = -1;  // metres covered since the last step; below 0 while standing
  int respawns_ = 0;
};

}  // namespace ow
