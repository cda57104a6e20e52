#pragma once
// Small scenes for the trigger tests: the scenario as the triggers see it (its own hooks off,
// its station set by hand, every reference the contact anomalies use), the player, and a
// listener on the audio output that lets a test look at the scene at the moment a sound starts.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Script/ScenarioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "support/Harness.h"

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

// The scenario component with its start-up and frame hooks off, and what its look operations
// touch: the three light groups, the zombie, the ghost and door, the train and poster materials.
struct Scenario {
  ScenarioManager* manager = nullptr;
  AudioSource* audio = nullptr;
  SceneObject* platformLight = nullptr;
  SceneObject* exitLight = nullptr;
  SceneObject* underwayLight = nullptr;
  SceneObject* zombie = nullptr;
  SceneObject* ghost = nullptr;
  SceneObject* door = nullptr;
  Material* trainMat = nullptr;
  Ref<Texture> dirtyTex;
  std::vector<Material*> posters;
  std::vector<Ref<AudioClip>> clips;  // arrAudio, 0 to 5

  // Registers it, as its creation hook would when the scene is loaded.
  void registerIt() const { ScenarioManager::instance = Ref<ScenarioManager>(manager); }
  void station(bool abnormal, std::int32_t kind) const {
    manager->abnormalStation = abnormal;
    manager->abnormalNum = kind;
  }

  // Everything a contact anomaly can change, to compare before and after.
  struct Look {
    bool platform, exit, underway, zombie, ghost;
    Quat door;
    Ref<Texture> train;
    std::vector<Ref<Texture>> posters;
    std::size_t sounds;
    bool operator==(const Look&) const = default;
  };
  Look look() const {
    Look l{platformLight->activeSelf(),   exitLight->activeSelf(),
           underwayLight->activeSelf(),   zombie->activeSelf(),
           ghost->activeSelf(),           door->rotation(),
           trainMat->texture("_MainTex"), {},
           audio->history.size()};
    for (Material* m : posters) l.posters.push_back(m->texture("_MainTex"));
    return l;
  }
};

inline Scenario buildScenario(Harness& h, Assets& assets) {
  Scenario s;
  SceneObject& o = h.object("Scenario");
  s.manager = &o.add<ScenarioManager>();
  s.manager->enabled = false;  // no start-up, no travel step: the test sets the station
  s.audio = &o.add<AudioSource>();
  s.platformLight = &h.object("PlatformLights");
  s.exitLight = &h.object("ExitLights");
  s.underwayLight = &h.object("UnderwayLights");
  s.zombie = &h.object("Zombie");
  s.zombie->setActive(false);
  s.ghost = &h.object("Ghost");
  s.ghost->setActive(false);
  s.door = &h.object("Door");
  s.door->setEulerDegrees({0, 180, 0});
  s.trainMat = &h.scene->createMaterial("train");
  s.dirtyTex = assets.texture("dirty train");
  for (int i = 0; i < 5; ++i) s.posters.push_back(&h.scene->createMaterial("poster" + std::to_string(i)));
  for (int i = 0; i < 6; ++i) s.clips.push_back(assets.clip("scenario clip " + std::to_string(i)));

  ScenarioManager& m = *s.manager;
  m.platformLight = *s.platformLight;
  m.exitLight = *s.exitLight;
  m.underwayLight = *s.underwayLight;
  m.zombie = *s.zombie;
  m.ghost = *s.ghost;
  m.door = *s.door;
  m.dirtyMetroMat = *s.trainMat;
  m.dirtyMetroTex = s.dirtyTex;
  for (Material* p : s.posters) m.horrorMat.push_back(*p);
  for (auto& c : s.clips) m.arrAudio.push_back(c);
  return s;
}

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

inline std::vector<std::string> infoLines(const Harness& h) { return h.capture->texts(LogLevel::Info); }

// Sees every sound start, at the moment it starts.
class AudioSpy : public AudioOutput {
 public:
  AudioSpy() : previous_(audioOutput()) { setAudioOutput(this); }
  ~AudioSpy() override { setAudioOutput(previous_); }
  AudioSpy(const AudioSpy&) = delete;
  AudioSpy& operator=(const AudioSpy&) = delete;

  std::function<void(AudioSource&, AudioClip&)> onOneShot;
  std::function<void(AudioSource&)> onPlay;
  void oneShot(AudioSource& s, AudioClip& c) override {
    if (onOneShot) onOneShot(s, c);
  }
  void play(AudioSource& s) override {
    if (onPlay) onPlay(s);
  }
  void stop(AudioSource&) override {}

 private:
  AudioOutput* previous_;
};

}  // namespace ow::test
