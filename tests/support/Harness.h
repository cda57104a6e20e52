#pragma once
// A runtime for tests: captured log, scripted physics, and helpers to build small scenes and
// run frames at a steady rate.
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/GameTexts.h"
#include "platform/kit/Host.h"
#include "platform/physics/ScriptedPhysics.h"
#include "platform/scene/Runtime.h"

namespace ow::test {

class Harness {
 public:
  Harness() {
    registerAllComponentKinds();
    rt = std::make_unique<Runtime>();
    useGameTexts(texts());
    capture = std::make_shared<CaptureSink>();
    rt->log().addSink(capture);
    physics = std::make_shared<ScriptedPhysics>();
    rt->setPhysics(physics);
    rt->resources().setRoot(OSTWICK_TEST_DATA "/resources");
    auto owned = std::make_unique<Scene>("Test");
    scene = owned.get();
    pending = std::move(owned);
  }
  ~Harness() { rt.reset(); }

  // Objects and components made before `load()` are created and started together, as a scene
  // file would be; those made after are created at once and started before the next frame.
  SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
    return scene->createObject(name, parent);
  }
  void load() {
    if (pending) rt->loadScene(std::move(pending));
    scene = rt->scene();
  }
  void frame(float seconds = 1.0f / 60.0f) { rt->frame(seconds); }
  void frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) rt->frame(seconds);
  }
  std::vector<std::string> lines() const { return capture->texts(); }
  std::vector<std::string> errors() const { return capture->texts(LogLevel::Error); }
  std::vector<std::string> warnings() const { return capture->texts(LogLevel::Warning); }
  void clearLog() { capture->clear(); }
  // The run's texts: the game's table, in English until a test says otherwise.
  Texts& texts() { return Host::of(*rt).texts; }

  std::unique_ptr<Runtime> rt;
  std::shared_ptr<CaptureSink> capture;
  std::shared_ptr<ScriptedPhysics> physics;
  Scene* scene = nullptr;

 private:
  std::unique_ptr<Scene> pending;
};

}  // namespace ow::test
