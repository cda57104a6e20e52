#pragma once
// Two trains, a player and a camera, for tests of the trains.
//
//   test::Harness h;
//   test::MetroScene s(h);      // builds into the harness's scene, before the load
//   s.load();                   // creation and start-up; the trains find the camera
//   s.board(s.train1);          // the player stands on train 1's base until its doors close
//
// Without a scenario given, the scene holds the scenario fixture's idle scenario, registered as
// the scenario: it never starts up or runs a frame, so its flags change only by the trains and
// by the test. Each train: a base object ("Base1", "Base2") with a collider, an audio source (unless
// left out), the train component with two clips (the door sound first) and two doors, children
// of the base at (0, 0, 0). The player ("Player") has a body and a collider; the camera
// ("Camera", tagged "MainCamera") is its child at (0, 1.6, 0).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Script/ScenarioManager.h"
#include "Script/metroManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "support/Harness.h"
#include "support/ScenarioScene.h"

namespace ow::test {

struct Train {
  SceneObject* base = nullptr;
  Collider* floor = nullptr;
  AudioSource* audio = nullptr;  // null when left out
  metroManager* metro = nullptr;
  SceneObject* rightDoor = nullptr;
  SceneObject* leftDoor = nullptr;
};

struct MetroScene {
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kStep = 0.02f;  // a frame of this length runs exactly one physics step
  static constexpr float kCameraHeight = 1.6f;

  struct Options {
    ScenarioManager* scenario = nullptr;  // a real scenario built by the test; else an idle one
    bool trainAudio = true;
    bool camera = true;
  };

  explicit MetroScene(Harness& harness) : MetroScene(harness, Options{}) {}
  MetroScene(Harness& harness, Options options) : h(harness) {
    Scene& scene = *h.scene;
    scenario = options.scenario;
    if (!scenario) {
      idle_ = std::make_unique<ScenarioScene>(h, ScenarioScene::Options{.running = false});
      scenario = idle_->scenario;
    }
    doorSound = h.rt->resources().clip("Audio/door_chime");
    otherSound = h.rt->resources().clip("Audio/train_other");
    train1 = makeTrain(scene, "Base1", {-3, 0, 0}, options.trainAudio);
    train2 = makeTrain(scene, "Base2", {3, 0, 0}, options.trainAudio);
    player = &scene.createObject("Player");
    player->setPosition({0, 0.5f, 0});
    player->add<Body>();
    playerCollider = &player->add<Collider>();
    camera = &scene.createObject("Camera", player);
    camera->setLocalPosition({0, kCameraHeight, 0});
    if (options.camera) camera->setTag("MainCamera");
  }

  void load() {
    h.load();
    // The scenario registers itself as it is created; make sure it is this one.
    ScenarioManager::instance = Ref<ScenarioManager>(scenario);
  }

  // Frames of one physics step each.
  void steps(int n) { h.frames(n, kStep); }

  // The player's contact with a train's base, from the next physics step.
  void touch(Train& t) { h.physics->touch(*t.floor, *playerCollider); }
  void leave(Train& t) { h.physics->separate(*t.floor, *playerCollider); }

  // Begin, then 301 continue reports: the train closes the doors on the last of them.
  void board(Train& t) {
    touch(t);
    steps(302);
    ASSERT_TRUE(t.metro->stayValue()) << "the train did not take the player";
  }

  // Frames until the scheduled departure has set a departure flag (at most 5 s).
  void waitForDeparture() {
    for (int i = 0; i < 300 && !riding(); ++i) h.frame(kFrame);
    ASSERT_TRUE(riding()) << "no departure";
  }

  bool riding() const { return scenario->departure_metro1 || scenario->departure_metro2; }

  // The bodies touching a base: a named object with a body and a collider, at the top level.
  Collider& body(const std::string& name) {
    SceneObject& o = h.scene->createObject(name);
    o.add<Body>();
    return o.add<Collider>();
  }

  static std::size_t doorSounds(const Train& t) {
    return t.audio ? t.audio->count(AudioSource::Action::OneShot) : 0;
  }

  std::vector<std::string> infoLines() const { return h.capture->texts(LogLevel::Info); }

  Harness& h;
  ScenarioManager* scenario = nullptr;
  Ref<AudioClip> doorSound, otherSound;
  Train train1, train2;
  SceneObject* player = nullptr;
  Collider* playerCollider = nullptr;
  SceneObject* camera = nullptr;

 private:
  std::unique_ptr<ScenarioScene> idle_;
  Train makeTrain(Scene& scene, const char* name, Vec3 at, bool audio) {
    Train t;
    t.base = &scene.createObject(name);
    t.base->setPosition(at);
    t.floor = &t.base->add<Collider>();
    if (audio) t.audio = &t.base->add<AudioSource>();
    t.metro = &t.base->add<metroManager>();
    t.rightDoor = &scene.createObject(std::string(name) + "RightDoor", t.base);
    t.leftDoor = &scene.createObject(std::string(name) + "LeftDoor", t.base);
    t.metro->rightDoor = t.rightDoor;
    t.metro->leftDoor = t.leftDoor;
    t.metro->arrAudio.push_back(doorSound);
    t.metro->arrAudio.push_back(otherSound);
    return t;
  }
};

}  // namespace ow::test
