#pragma once
// The host's side of the runtime, for the app, the backends and tests (game components use
// Engine.h): owns the current scene and runs one frame at a time, in a fixed order:
//   1 input; 2 physics catch-up with contact and overlap reports; 3 start-up hooks of components
//   created since the last frame; 4 per-frame hooks in creation order; 5 delayed calls that came
//   due; 6 stepped routines; 7 presenters (camera rig, overlay, render, audio listener);
//   8 a finished scene load replaces the scene.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"

namespace ow {

class Runtime;

// A part of the frame provided by a backend: input before the frame, physics in step 2,
// presentation in step 7. Each is told when scenes come and go.
class FrameStage {
 public:
  virtual ~FrameStage() = default;
  virtual void sceneLoaded(Runtime&, Scene&) {}
  virtual void sceneUnloading(Runtime&, Scene&) {}
  virtual void beforeFrame(Runtime&) {}
  virtual void afterFrame(Runtime&) {}
};

class PhysicsStage : public FrameStage {
 public:
  // Steps the world once by `step` seconds and reports that step's contacts and overlaps.
  virtual void step(Runtime&, float step) = 0;
};

// Makes a scene from a name or a file; on failure returns null and says why.
using SceneSource = std::function<std::unique_ptr<Scene>(const std::string& nameOrFile, std::string& error)>;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  DebugLog& log() { return log_; }
  Random& random() { return random_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Resources& resources() { return resources_; }
  Cursor& cursor() { return cursor_; }
  Scene* scene() { return scene_.get(); }

  // What the layers above keep for as long as this runtime lives, one of each type (the
  // character kit's host): `keep(made)` puts one in, `kept<T>()` gives it, made with its
  // defaults at the first ask if none was put in.
  template <class T>
  T& kept() {
    for (auto& [type, thing] : kept_)
      if (type == typeid(T)) return *static_cast<T*>(thing.get());
    auto made = std::make_shared<T>();
    kept_.emplace_back(typeid(T), made);
    return *made;
  }
  template <class T>
  void keep(std::shared_ptr<T> made) {
    for (auto& [type, thing] : kept_)
      if (type == typeid(T)) {
        thing = std::move(made);
        return;
      }
    kept_.emplace_back(typeid(T), std::move(made));
  }

  // Replaces the current scene at once: the old one's destruction hooks, then the new one's
  // creation hooks in scene order, then their start-up hooks.
  void loadScene(std::unique_ptr<Scene> scene);
  void unloadScene();
  // Starts loading a scene by name; it replaces the current scene at the end of the next frame,
  // whatever the time scale.
  void loadSceneAsync(const std::string& nameOrFile);
  bool loadPending() const { return pendingLoad_.active; }
  SceneSource sceneSource;

  // Runs one frame whose real duration was `realSeconds` (capped, then scaled).
  void frame(float realSeconds);
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void addStage(std::shared_ptr<FrameStage> stage);
  void setPhysics(std::shared_ptr<PhysicsStage> physics);
  PhysicsStage* physics() { return physics_.get(); }
  // The first stage that is a T, else the physics if it is one. Asked every frame (the input
  // stage, by everything that reads the input): each type is looked for once, until the stages
  // change.
  template <class T>
  T* stage() {
    for (auto& [type, found] : foundStages_)
      if (type == typeid(T)) return static_cast<T*>(found);
    T* t = nullptr;
    for (auto it = stages_.begin(); !t && it != stages_.end(); ++it) t = dynamic_cast<T*>(it->get());
    if (!t) t = dynamic_cast<T*>(physics_.get());
    foundStages_.emplace_back(typeid(T), t);
    return t;
  }

  // Calls into a component at the runtime's edge: a fault ends only this call, with one error
  // line naming the component and the call.
  template <class F>
  void guard(Component& c, const char* call, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportFault(c, call, e.what());
    }
  }
  void reportFault(Component& c, const char* call, const char* what);

  // Used by components.
  void startRoutine(Component& owner, Routine routine);
  void callLater(Component& owner, std::string_view operation, float seconds);
  std::size_t runningRoutines() const { return routines_.size(); }
  std::size_t pendingDelayedCalls() const { return delayed_.size(); }

  // Contacts and overlaps found by the physics stage go through here to both parties.
  enum class ContactEvent { ContactBegin, ContactContinue, ContactEnd, OverlapBegin, OverlapEnd };
  void deliver(ContactEvent event, SceneObject& receiver, const Contact& contact);

  // The millisecond part (0 to 999) of the local time, or the value set in its place.
  std::int32_t clockMillisecond() const;
  std::optional<std::int32_t> clockMillisecondOverride;

  // The game says the run has reached its end (the exit); the app may stop on it. A scene
  // loaded afterwards starts a new run, not finished.
  void markRunFinished() { runFinished_ = true; }
  bool runFinished() const { return runFinished_; }

 private:
  struct RoutineEntry {
    Routine::Handle handle;
    Ref<Component> owner;
    std::uint64_t resumeFrom;
  };
  struct DelayedCall {
    double due;
    std::uint64_t order;
    Ref<Component> target;
    std::string operation;
  };
  void createAndStart(Scene& scene);
  void runStartups();
  void runFrameHooks();
  void runDelayedCalls();
  void runRoutines();
  bool stepRoutine(RoutineEntry& e);
  void finishPendingLoad();

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> kept_;  // outlives all below
  DebugLog log_;
  Random random_;
  Time time_;
  Resources resources_;
  Cursor cursor_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::shared_ptr<FrameStage>> stages_;
  std::vector<std::pair<std::type_index, void*>> foundStages_;  // stage<T>()'s answers
  std::shared_ptr<PhysicsStage> physics_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayed_;
  std::uint64_t delayedOrder_ = 0;
  struct {
    bool active = false;
    std::string name;
    std::uint64_t finishesInFrame = 0;
  } pendingLoad_;
  bool quitRequested_ = false;
  bool runFinished_ = false;
};

}  // namespace ow
