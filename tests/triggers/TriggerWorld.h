#pragma once
// What the trigger tests add to the scenario fixture (whose idle scenario is the one the
// triggers see: its own hooks off, its station set by hand): the player, trigger volumes, clips
// of their own, and a listener on the audio output that lets a test look at the scene at the
// moment a sound starts.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"
#include "support/ScenarioScene.h"

namespace ow {
// Readable failures for colours and positions.
inline void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace ow

namespace ow::test {

// One physics step per frame: 0.02 s is exactly one fixed step.
constexpr float kStep = 0.02f;

// Clips and textures the scene refers to; the test owns them.
struct Assets {
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<std::unique_ptr<Texture>> textures;
  Ref<AudioClip> clip(const std::string& name) {
    return *clips.emplace_back(std::make_unique<AudioClip>(name));
  }
  Ref<Texture> texture(const std::string& name) {
    return *textures.emplace_back(std::make_unique<Texture>(name));
  }
};

// The player object: a collider and a body, named "Player" unless a test wants another name.
inline Collider& addWalker(Harness& h, const std::string& name = "Player") {
  SceneObject& o = h.object(name);
  o.add<Body>();
  return o.add<Collider>();
}

inline Collider& addVolume(SceneObject& o) {
  Collider& c = o.add<Collider>();
  c.trigger = true;
  return c;
}

// Sees every sound start, at the moment it starts: the audio output of the runtime it is put on.
class AudioSpy : public FrameStage, public AudioOutput {
 public:
  static AudioSpy& on(Runtime& rt) {
    auto spy = std::make_shared<AudioSpy>();
    rt.addStage(spy);
    return *spy;
  }

  std::function<void(AudioSource&, AudioClip&)> onOneShot;
  std::function<void(AudioSource&)> onPlay;
  void oneShot(AudioSource& s, AudioClip& c, float, float) override {
    if (onOneShot) onOneShot(s, c);
  }
  void play(AudioSource& s) override {
    if (onPlay) onPlay(s);
  }
  void stop(AudioSource&) override {}
};

}  // namespace ow::test
