#include "platform/scene/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ow {

Runtime::Runtime() : resources_(log_) {
  log_.frameSource = [this] { return time_.frame; };
  log_.timeSource = [this] { return time_.gameTime; };
  routines_.reserve(256);
  delayed_.reserve(32);
}

Runtime::~Runtime() {
  unloadScene();
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
}

std::int32_t Runtime::clockMillisecond() const {
  if (clockMillisecondOverride) return *clockMillisecondOverride;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

void Runtime::reportFault(Component& c, const char* call, const char* what) {
  log_.error(fmt::format("{} on \"{}\", {}: {}", c.kindName(), c.object().name(), call, what));
}

void Runtime::addStage(std::shared_ptr<FrameStage> stage) {
  if (scene_) stage->sceneLoaded(*this, *scene_);
  stages_.push_back(std::move(stage));
  foundStages_.clear();
}

void Runtime::setPhysics(std::shared_ptr<PhysicsStage> physics) {
  if (physics_ && scene_) physics_->sceneUnloading(*this, *scene_);
  physics_ = std::move(physics);
  foundStages_.clear();
  if (physics_ && scene_) physics_->sceneLoaded(*this, *scene_);
}

void Runtime::unloadScene() {
  if (!scene_) return;
  Scene& s = *scene_;
  s.leaving_ = true;
  for (auto& st : stages_) st->sceneUnloading(*this, s);
  if (physics_) physics_->sceneUnloading(*this, s);
  // Destruction hooks in creation order; then every handle into the scene is absent.
  std::vector<Component*> all = s.components_;
  for (Component* c : all)
    if (c->alive() && c->created_) guard(*c, "destruction", [&] { c->onDestroy(); });
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  delayed_.clear();
  s.runtime_ = nullptr;
  scene_.reset();
}

void Runtime::loadScene(std::unique_ptr<Scene> scene) {
  unloadScene();
  runFinished_ = false;  // a new scene is a new run (Play again after the exit)
  scene_ = std::move(scene);
  if (!scene_) return;
  createAndStart(*scene_);
}

void Runtime::createAndStart(Scene& s) {
  s.runtime_ = this;
  // Creation hooks in scene order; a component added by one of them is created at once.
  for (std::size_t i = 0; i < s.components_.size(); ++i) {
    Component* c = s.components_[i];
    if (c->created_ || !c->alive()) continue;
    c->created_ = true;
    guard(*c, "creation", [&] { c->onCreate(); });
    s.awaitingStartup_.push_back(c);
  }
  if (physics_) physics_->sceneLoaded(*this, s);
  for (auto& st : stages_) st->sceneLoaded(*this, s);
  runStartups();
}

void Runtime::loadSceneAsync(const std::string& nameOrFile) {
  pendingLoad_.active = true;
  pendingLoad_.name = nameOrFile;
  // Finishes at the end of the next frame: the one after the frame that asked for it, or the
  // coming one when asked between frames.
  pendingLoad_.finishesInFrame = time_.frame + 1;
}

void Runtime::finishPendingLoad() {
  if (!pendingLoad_.active || time_.frame < pendingLoad_.finishesInFrame) return;
  pendingLoad_.active = false;
  std::string error;
  std::unique_ptr<Scene> next = sceneSource ? sceneSource(pendingLoad_.name, error) : nullptr;
  if (!next) {
    log_.error("Scene \"" + pendingLoad_.name +
               "\" could not be loaded: " + (error.empty() ? "no scene source" : error));
    return;
  }
  loadScene(std::move(next));
}

void Runtime::runStartups() {
  if (!scene_) return;
  std::vector<Component*>& list = scene_->awaitingStartup_;
  // Components whose object is inactive wait until it is active; components that these
  // start-up hooks add wait for the next frame.
  const std::size_t n = list.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->alive()) continue;
    if (!c->activeAndEnabled()) {
      list[kept++] = c;
      continue;
    }
    c->started_ = true;
    guard(*c, "start-up", [&] { c->onStartup(); });
    if (!scene_) return;
  }
  for (std::size_t i = n; i < list.size(); ++i) list[kept++] = list[i];
  list.resize(kept);
}

void Runtime::runFrameHooks() {
  Scene& s = *scene_;
  // Only components with per-frame work are listed (meshes, colliders and lights have none).
  for (std::size_t i = 0; i < s.frameComponents_.size(); ++i) {
    Component* c = s.frameComponents_[i];
    if (!c->started_ || !c->alive() || !c->activeAndEnabled()) continue;
    guard(*c, "frame", [&] { c->onFrame(); });
    if (!scene_) return;
  }
}

void Runtime::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // Its first step runs now; the next one in the coming frame (the frame after this one when
  // started during a frame).
  RoutineEntry e{h, Ref<Component>(owner), time_.frame + 1};
  if (!stepRoutine(e)) return;
  routines_.push_back(e);
}

// Resumes once; false when the routine has ended (finished or failed) and was destroyed.
bool Runtime::stepRoutine(RoutineEntry& e) {
  Component* owner = e.owner.get();
  if (!owner) {
    e.handle.destroy();
    return false;
  }
  e.handle.resume();
  if (e.handle.promise().error) {
    try {
      std::rethrow_exception(e.handle.promise().error);
    } catch (const std::exception& ex) {
      reportFault(*owner, "stepped routine", ex.what());
    } catch (...) {
      reportFault(*owner, "stepped routine", "unknown error");
    }
    e.handle.destroy();
    return false;
  }
  if (e.handle.done()) {
    e.handle.destroy();
    return false;
  }
  return true;
}

void Runtime::runRoutines() {
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.resumeFrom > time_.frame) continue;
    RoutineEntry copy = e;  // stepping may start routines and move the list
    bool alive = stepRoutine(copy);
    routines_[i].handle = alive ? copy.handle : Routine::Handle{};
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
      routines_.end());
}

void Runtime::callLater(Component& owner, std::string_view operation, float seconds) {
  DelayedCall call{time_.gameTime + static_cast<double>(seconds), delayedOrder_++, Ref<Component>(owner),
                   std::string(operation)};
  auto pos = std::upper_bound(delayed_.begin(), delayed_.end(), call,
                              [](const DelayedCall& a, const DelayedCall& b) {
                                return a.due != b.due ? a.due < b.due : a.order < b.order;
                              });
  delayed_.insert(pos, std::move(call));
}

void Runtime::runDelayedCalls() {
  // Calls scheduled while these run wait for a later frame.
  std::uint64_t lastOrder = delayedOrder_;
  constexpr double kSlack = 1e-7;  // sums of frame times are not exact
  std::size_t i = 0;
  while (i < delayed_.size()) {
    DelayedCall& d = delayed_[i];
    if (d.due > time_.gameTime + kSlack) break;
    if (d.order >= lastOrder) {
      ++i;
      continue;
    }
    DelayedCall call = std::move(d);
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    Component* target = call.target.get();
    if (!target) continue;
    const Method* m = target->kind().method(call.operation);
    if (!m) {
      reportFault(*target, "delayed call", ("no operation named \"" + call.operation + "\"").c_str());
      continue;
    }
    guard(*target, "delayed call", [&] { m->call(*target); });
    if (!scene_) return;
  }
}

void Runtime::deliver(ContactEvent event, SceneObject& receiver, const Contact& contact) {
  if (!receiver.alive() || !receiver.activeInHierarchy()) return;
  const char* call = "contact";
  for (std::size_t i = 0; i < receiver.components().size(); ++i) {
    Component* c = receiver.components()[i].get();
    if (!c->alive() || !c->created_ || !c->enabled || !c->wantsContacts()) continue;
    switch (event) {
      case ContactEvent::ContactBegin:
        call = "contact begin";
        break;
      case ContactEvent::ContactContinue:
        call = "contact continue";
        break;
      case ContactEvent::ContactEnd:
        call = "contact end";
        break;
      case ContactEvent::OverlapBegin:
        call = "overlap begin";
        break;
      case ContactEvent::OverlapEnd:
        call = "overlap end";
        break;
    }
    guard(*c, call, [&] {
      switch (event) {
        case ContactEvent::ContactBegin:
          c->onContactBegin(contact);
          break;
        case ContactEvent::ContactContinue:
          c->onContactContinue(contact);
          break;
        case ContactEvent::ContactEnd:
          c->onContactEnd(contact);
          break;
        case ContactEvent::OverlapBegin:
          c->onOverlapBegin(contact);
          break;
        case ContactEvent::OverlapEnd:
          c->onOverlapEnd(contact);
          break;
      }
    });
  }
}

void Runtime::frame(float realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++time_.frame;  // frame 0 is the load; the first frame run is frame 1
  time_.realFrameTime = std::min(realSeconds, time_.maxFrameTime);
  time_.frameTime = time_.realFrameTime * time_.timeScale;
  time_.gameTime += time_.frameTime;
  time_.realTime += time_.realFrameTime;

  for (auto& st : stages_) st->beforeFrame(*this);  // 1 input

  if (scene_ && physics_) {  // 2 physics catch-up
    time_.physicsBacklog += time_.frameTime;
    const double step = time_.fixedStep;
    while (time_.physicsBacklog + 1e-9 >= step && scene_) {
      time_.physicsBacklog -= step;
      ++time_.physicsSteps;
      physics_->step(*this, time_.fixedStep);
    }
  }
  if (scene_) runStartups();                       // 3 start-up
  if (scene_) runFrameHooks();                     // 4 per-frame hooks
  if (scene_) runDelayedCalls();                   // 5 delayed calls
  if (scene_) runRoutines();                       // 6 routines
  for (auto& st : stages_) st->afterFrame(*this);  // 7 presenters
  if (scene_) scene_->purgeDestroyed();
  finishPendingLoad();  // 8 scene replacement
}

}  // namespace ow
