#pragma once
// The player: walks and runs by setting its body's velocity (gravity stays the world's), turns
// itself about the vertical for yaw and its camera for pitch, all from this frame's input
// actions. It works in world terms, so it walks the same under any parent. Below `fallLimit`
// it is put back at `respawnPoint`, at rest. While the game is paused it ignores the sticks.
// Its feet sound on the audio source of its own object: one step each stride it really covers
// on the ground, a walking or a running take as it goes, from the floor's own takes where a
// StepSurface holds its feet. Takes follow each other in an order of their own, never the same
// one twice running, each a little higher or lower and louder or softer than the last; the
// order is the player's, not the game's dice, so the game's rolls are the same with or without it.
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/KindIndex.h"

namespace ow {

class StepSurface;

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
        .field("footsteps", &PlayerController::footsteps)
        .field("runningFootsteps", &PlayerController::runningFootsteps)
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
  List<Ref<AudioClip>> footsteps;  // takes of a walking step on the tiles; none: `footstep`
  List<Ref<AudioClip>> runningFootsteps;  // takes of a running step; none: `runningFootstep`
  float walkStride = 0.75f;               // metres between two steps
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
  void soundStep(bool running);
  float stride_ = -1;        // metres covered since the last step; below 0 while standing
  std::uint32_t steps_ = 0;  // steps sounded: the place in the takes' own order
  std::size_t lastTake_ = 0;
  const void* lastTakes_ = nullptr;  // the list the last take came from
  int respawns_ = 0;
  KindIndex<StepSurface> surfaces_;  // the floors a step may sound on
};

}  // namespace ow
