#include "platform/kit/PlayerController.h"

#include "platform/kit/StepSurface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/kit/Host.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SteadyMath.h"

namespace ow {

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

SceneObject* taggedChild(SceneObject& o, std::string_view tag) {
  for (SceneObject* c : o.children()) {
    if (c->alive() && c->tag() == tag) return c;
    if (SceneObject* d = taggedChild(*c, tag)) return d;
  }
  return nullptr;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Slower than this the feet shuffle: no steps sound, and the next stride starts afresh.
constexpr float kStandingSpeed = 0.3f;
// Falling or thrown up this fast, the feet are off the ground.
constexpr float kAirborneSpeed = 1.5f;

// A direction flattened onto the ground; empty when it points straight up or down.
Vec3 flat(Vec3 v) { return normalised({v.x, 0, v.z}); }
}  // namespace

void PlayerController::onStartup() {
  InputStage::install(runtime());
  if (!camera) camera = Ref<SceneObject>(taggedChild(object(), kMainCameraTag));
  if (SceneObject* cam = camera.get())
    pitch_ = std::clamp(-cam->localRotation().eulerDegrees().x, -pitchLimit, pitchLimit);
}

float PlayerController::yaw() const {
  Vec3 f = object().rotation().rotate({0, 0, 1});
  return steadyAtan2(f.x, f.z) * kDeg;
}

void PlayerController::respawn(Body* body) {
  object().setPosition(respawnPoint);
  if (body) body->velocity = {};
  ++respawns_;
}

void PlayerController::onFrame() {
  Body* body = object().find<Body>();
  const Vec3 at = object().position();
  if (!finite(at) || at.y < fallLimit) {
    respawn(body);
    return;
  }
  // Paused, the player neither turns nor walks: the menu has the input.
  if (time().timeScale <= 0) return;
  const InputActions& in = inputOf(runtime());
  const Settings& prefs = Host::of(scene()).settings;
  const float lookX = in.lookX * prefs.lookSensitivity;
  const float lookY = in.lookY * prefs.lookSensitivity * (prefs.invertLook ? -1.0f : 1.0f);
  if (lookX != 0) object().setRotation(Quat::fromEulerDegrees({0, yaw() + lookX, 0}));
  if (lookY != 0) {
    pitch_ = std::clamp(pitch_ + lookY, -pitchLimit, pitchLimit);
    if (SceneObject* cam = camera.get()) cam->setLocalRotation(Quat::fromEulerDegrees({-pitch_, 0, 0}));
  }
  if (!body) return;
  // The stick's direction in the world, from the player's own heading; gravity keeps its say.
  const Quat r = object().rotation();
  Vec3 stick{std::clamp(in.moveX, -1.0f, 1.0f), 0, std::clamp(in.moveY, -1.0f, 1.0f)};
  if (length(stick) > 1) stick = normalised(stick);
  const Vec3 wish = flat(r.rotate({1, 0, 0})) * stick.x + flat(r.rotate({0, 0, 1})) * stick.z;
  const float speed = in.run ? runSpeed : walkSpeed;
  const Vec3 v = body->velocity;
  stepAlong(*body, in.run);
  body->velocity = {wish.x * speed, std::isfinite(v.y) ? v.y : 0.0f, wish.z * speed};
}

// The body's velocity, read before this frame sets it, is how it really moved over the last
// step: against a wall it barely moves, and makes no steps.
void PlayerController::stepAlong(const Body& body, bool running) {
  const Vec3 v = body.velocity;
  const float ground = std::hypot(v.x, v.z);
  const float dt = frameTime();
  if (!(dt > 0)) return;
  if (!std::isfinite(ground) || !std::isfinite(v.y) || std::fabs(v.y) > kAirborneSpeed ||
      ground < kStandingSpeed) {
    stride_ = -1;
    return;
  }
  const float length = std::max(0.1f, running ? runStride : walkStride);
  if (stride_ < 0) stride_ = 0.5f * length;  // a walk's first step comes half a stride in
  stride_ += ground * dt;
  if (stride_ < length) return;
  stride_ = std::fmod(stride_, length);
  soundStep(running);
}

namespace {
// The takes' own order: a hash of the step's number (the finaliser of a well-known 64-bit mix).
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
double unit(std::uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void PlayerController::soundStep(bool running) {
  AudioSource* feet = object().find<AudioSource>();
  if (!feet) return;
  const StepSurface* floor = StepSurface::at(surfaces_.in(scene()), object().position());
  const List<Ref<AudioClip>>& walk = floor ? floor->walk : footsteps;
  const List<Ref<AudioClip>>& run = floor ? floor->run : runningFootsteps;
  const List<Ref<AudioClip>>* takes = running && !run.empty() ? &run : walk.empty() ? nullptr : &walk;
  // A run on a floor with only walking takes lands harder.
  const float harder = running && takes == &walk ? 1.15f : 1.0f;
  const std::uint64_t h = mix(++steps_);
  const float pitch = 0.94f + 0.12f * static_cast<float>(unit(h));
  const float gain = harder * (0.8f + 0.2f * static_cast<float>(unit(mix(h))));
  if (!takes) {
    const Ref<AudioClip>& clip = running && runningFootstep ? runningFootstep : footstep;
    if (clip) feet->playOneShot(clip, pitch, gain);
    return;
  }
  // Any take but the last one: with two or more, no take follows itself.
  const std::size_t n = takes->size();
  std::size_t take = static_cast<std::size_t>(h % n);
  if (takes == lastTakes_ && n > 1) take = (lastTake_ + 1 + static_cast<std::size_t>(h % (n - 1))) % n;
  lastTakes_ = takes;
  lastTake_ = take;
  if ((*takes)[take]) feet->playOneShot((*takes)[take], pitch, gain);
}

}  // namespace ow
