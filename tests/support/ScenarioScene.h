#pragma once
// A small station scene for tests of the scenario and of the components that lean on it (the
// trains, the triggers).
//
//   test::Harness h;
//   test::ScenarioScene s(h);          // builds into the harness's scene, before h.load()
//   s.scenario->arrAudio.items().resize(3);   // adjust any field here if the test needs to
//   h.load();                          // creation and start-up: station 0 is prepared
//
// With `running` off the scenario is there but idle: disabled, so it never starts up or runs a
// frame, and the scene stands as a normal station leaves it (figures hidden, the door shut). A
// test then sets the station by hand (setStation) and registers it (registerIt) after the load.
//
// Everything the scenario refers to is there and set: the "Scenario" object with its
// AudioSource and ScenarioManager; the "Station" at its rest position (0, -1, -10); three light
// objects tagged "Light", each with a Light; the figures, door, queue marker, extra object, exit
// barrier and four time signs as plain objects at the top level; one train material shared by
// the dirty and clean texture (as in the game scene), five poster materials, two sign materials;
// and the game's six scenario clips. The test data has no pictures or sounds, so textures and
// clips are placeholders that keep their paths. Nothing here depends on other components.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Script/ScenarioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/scene/Math.h"
#include "support/Harness.h"

namespace ow::test {

struct ScenarioOptions {
  bool audioSource = true;  // false leaves the scenario's object without it (`audio` null)
  bool running = true;      // false: the scenario is idle, as described above
};

struct ScenarioScene {
  // The scenario's clips, in the order of its list.
  static constexpr const char* kClipPaths[6] = {"Audio/preparation", "Audio/brakes", "Audio/arrival",
                                                "Audio/ride",        "Audio/zombie", "Audio/door_creak"};

  using Options = ScenarioOptions;

  explicit ScenarioScene(Harness& h, Options options = {})
      : ScenarioScene(*h.scene, h.rt->resources(), options) {}

  // Builds into any scene that has not been loaded yet (or into a live one, where the new
  // scenario is created at once and started before the next frame), its clips and textures
  // from `resources`.
  ScenarioScene(Scene& scene, Resources& resources, Options options = {}) {
    auto plain = [&](const char* name) { return &scene.createObject(name); };
    auto lamp = [&](const char* name) {
      SceneObject* o = plain(name);
      o->setTag("Light");
      lights.push_back(&o->add<Light>());
      return o;
    };
    station = plain("Station");
    station->setPosition({0, -1, -10});
    platformLight = lamp("PlatformLights");
    exitLight = lamp("ExitLights");
    underwayLight = lamp("UnderwayLights");
    zombie = plain("zombie");
    baby = plain("baby");
    ghost = plain("ghost");
    door = plain("door");
    marker = plain("QueueMarker");
    for (int i = 0; i < 4; ++i) timeSigns[i] = plain(("timeSign" + std::to_string(i + 1)).c_str());
    abnomal3 = plain("abnomal3");
    exit = plain("exit");
    poorMan = plain("poorMan");

    trainMat = &scene.createMaterial("trainMat");
    for (int i = 0; i < 5; ++i) posterMats[i] = &scene.createMaterial("posterMat" + std::to_string(i));
    sign1Mat = &scene.createMaterial("sign1Mat");
    sign2Mat = &scene.createMaterial("sign2Mat");
    for (const char* p : kClipPaths) clips.push_back(resources.clip(p));

    scenarioObject = plain("Scenario");
    if (options.audioSource) audio = &scenarioObject->add<AudioSource>();
    scenario = &scenarioObject->add<ScenarioManager>();
    ScenarioManager& m = *scenario;
    if (!options.running) {
      m.enabled = false;
      for (SceneObject* figure : {zombie, baby, ghost}) figure->setActive(false);
      door->setEulerDegrees({0, 180, 0});
    }
    m.platformLight = platformLight;
    m.exitLight = exitLight;
    m.underwayLight = underwayLight;
    m.zombie = zombie;
    m.baby = baby;
    m.ghost = ghost;
    m.door = door;
    m.QueueMarker = marker;
    m.timeSign1 = timeSigns[0];
    m.timeSign2 = timeSigns[1];
    m.timeSign3 = timeSigns[2];
    m.timeSign4 = timeSigns[3];
    m.station = station;
    m.abnomal3 = abnomal3;
    m.exit = exit;
    for (auto& c : clips) m.arrAudio.push_back(c);
    m.poorMan = poorMan;
    dirtyTex = resources.texture("Image/train_dirty");
    m.dirtyMetroTex = dirtyTex;
    m.dirtyMetroMat = trainMat;
    m.cleanMetroTex = resources.texture("Image/train_clean");
    m.cleanMetroMat = trainMat;
    for (Material* pm : posterMats) m.horrorMat.push_back(Ref<Material>(pm));
    m.station01Mat = sign1Mat;
    m.station02Mat = sign2Mat;
  }

  SceneObject* scenarioObject = nullptr;
  AudioSource* audio = nullptr;
  ScenarioManager* scenario = nullptr;

  SceneObject* station = nullptr;
  SceneObject* platformLight = nullptr;
  SceneObject* exitLight = nullptr;
  SceneObject* underwayLight = nullptr;
  std::vector<Light*> lights;  // the Light of each light object above, in that order
  SceneObject* zombie = nullptr;
  SceneObject* baby = nullptr;
  SceneObject* ghost = nullptr;
  SceneObject* door = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* timeSigns[4] = {};
  SceneObject* abnomal3 = nullptr;
  SceneObject* exit = nullptr;
  SceneObject* poorMan = nullptr;

  Material* trainMat = nullptr;
  Material* posterMats[5] = {};
  Material* sign1Mat = nullptr;
  Material* sign2Mat = nullptr;
  std::vector<Ref<AudioClip>> clips;  // kClipPaths, as set in arrAudio
  Ref<Texture> dirtyTex;

  // For an idle scenario: registers it, as its creation hook does when the scene is loaded.
  void registerIt() const { ScenarioManager::instance = Ref<ScenarioManager>(scenario); }
  // For an idle scenario: the station as a test wants it.
  void setStation(bool abnormal, std::int32_t kind) const {
    scenario->abnormalStation = abnormal;
    scenario->abnormalNum = kind;
  }

  // Everything a contact anomaly can change, to compare before and after.
  struct StationState {
    bool platform, exit, underway, zombie, ghost;
    Quat door;
    Ref<Texture> train;
    std::vector<Ref<Texture>> posters;
    std::size_t sounds;
    bool operator==(const StationState&) const = default;
  };
  StationState stationState() const {
    StationState state{platformLight->activeSelf(),   exitLight->activeSelf(),
                       underwayLight->activeSelf(),   zombie->activeSelf(),
                       ghost->activeSelf(),           door->rotation(),
                       trainMat->texture("_MainTex"), {},
                       audio->history.size()};
    for (Material* m : posterMats) state.posters.push_back(m->texture("_MainTex"));
    return state;
  }

  // What the scenario's audio source did, one word per action: "oneshot Audio/arrival",
  // "play Audio/ride", "stop".
  std::vector<std::string> audioActions(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < audio->history.size(); ++i) {
      const AudioSource::Event& e = audio->history[i];
      AudioClip* c = e.clip.get();
      std::string path = c ? c->path() : "-";
      switch (e.action) {
        case AudioSource::Action::OneShot:
          out.push_back("oneshot " + path);
          break;
        case AudioSource::Action::Play:
          out.push_back("play " + path);
          break;
        case AudioSource::Action::Stop:
          out.push_back("stop");
          break;
      }
    }
    return out;
  }
};

// The information lines of the log (the game's own lines; placeholder warnings left out).
inline std::vector<std::string> infoLines(const Harness& h, std::size_t from = 0) {
  std::vector<std::string> all = h.capture->texts(LogLevel::Info);
  if (from >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

inline long countOf(const std::vector<std::string>& lines, std::string_view text) {
  return std::count(lines.begin(), lines.end(), std::string(text));
}

// The path of the texture a material shows under a property, or "" when it has none.
inline std::string texturePath(const Material& m, const std::string& property) {
  Texture* t = m.texture(property).get();
  return t ? t->path() : "";
}

}  // namespace ow::test
