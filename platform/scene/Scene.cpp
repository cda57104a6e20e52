/*
 * Builds a scene's object tree, answers look-ups in it, and takes components from being added to
 * being destroyed. Flat lists own the objects and templates, while parent and child links are
 * plain pointers. Once a runtime is attached, a new component gets its creation hook and then
 * waits in awaitingStartup_. Destroying runs hooks and marks things dead; purgeDestroyed frees
 * scene objects later, so pointers in the lists stay usable until then.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/scene/Runtime.h"

namespace ow {

namespace {
// One count for every scene, so no two scenes ever show the same structure epoch.
std::atomic<std::uint64_t> structureChanges{0};
}  // namespace

// serial_ is set from structureEpoch_, so that member must stay declared before it in the class.
Scene::Scene(std::string name)
    : name_(std::move(name)), structureEpoch_(++structureChanges), serial_(structureEpoch_) {}

void Scene::changeStructure() { structureEpoch_ = ++structureChanges; }

// Runs no hooks; Runtime::unloadScene calls those before it resets its scene.
Scene::~Scene() {
  // Children before parents is not needed: objects hold no ownership of each other.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->markDestroyed();
    o->markDestroyed();
  }
  for (auto& o : templates_) {
    for (auto& c : o->components_) c->markDestroyed();
    o->markDestroyed();
  }
}

SceneObject& Scene::makeObject(std::string name, SceneObject* parent, bool asTemplate) {
  auto o = std::make_unique<SceneObject>(*this, std::move(name));
  o->template_ = asTemplate;
  SceneObject& ref = *o;
  (asTemplate ? templates_ : objects_).push_back(std::move(o));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  changeStructure();
  return ref;
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  return makeObject(std::move(name), parent, false);
}

SceneObject& Scene::createTemplate(std::string name, SceneObject* parent) {
  return makeObject(std::move(name), parent, true);
}

Material& Scene::createMaterial(std::string name) {
  materials_.push_back(std::make_unique<Material>(std::move(name)));
  return *materials_.back();
}

// Destroyed objects stay in objects_ until the purge, hence the alive() test here and in the other
// look-ups.
Ref<SceneObject> Scene::firstActiveWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->alive() && o->tag_ == tag && o->activeInHierarchy()) return Ref<SceneObject>(o.get());
  return {};
}

void Scene::allActiveWithTag(std::string_view tag, std::vector<Ref<SceneObject>>& out) const {
  out.clear();
  for (auto& o : objects_)
    if (o->alive() && o->tag_ == tag && o->activeInHierarchy()) out.emplace_back(o.get());
}

Ref<SceneObject> Scene::findActiveByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->alive() && o->name_ == name && o->activeInHierarchy()) return Ref<SceneObject>(o.get());
  return {};
}

Ref<SceneObject> Scene::findAnyByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->alive() && o->name_ == name) return Ref<SceneObject>(o.get());
  return {};
}

SceneObject& Scene::cloneInto(const SceneObject& source, SceneObject* parent) {
  SceneObject& copy = makeObject(source.name_, parent, false);
  copy.tag_ = source.tag_;
  copy.active_ = source.active_;
  copy.localPosition_ = source.localPosition_;
  copy.localRotation_ = source.localRotation_;
  copy.localScale_ = source.localScale_;
  // addComponent registers each copied component with the scene, but its creation hook waits,
  // because copyOf holds creation meanwhile.
  for (auto& c : source.components_)
    if (c->alive()) copy.addComponent(c->kind().copy(*c), c->kind());
  for (SceneObject* child : source.children_)
    if (child->alive()) cloneInto(*child, &copy);
  return copy;
}

Ref<SceneObject> Scene::copyOf(const SceneObject& source, Vec3 position, const Quat& rotation) {
  // The copy's creation hooks see it whole, with its children, where it was put.
  const std::size_t first = components_.size();
  ++holdCreation_;
  SceneObject& copy = cloneInto(source, nullptr);
  copy.localPosition_ = position;
  copy.localRotation_ = rotation;
  copy.touched();
  --holdCreation_;
  Ref<SceneObject> ref(copy);
  // Without a runtime, Runtime::createAndStart does this at load. Otherwise, if there were 10
  // components and the copy brought 3, indexes 10 to 12 are created here. The size is read again
  // each turn because a hook may add more.
  if (runtime_ && !holdCreation_)
    for (std::size_t i = first; i < components_.size(); ++i)
      if (!components_[i]->created_ && components_[i]->alive()) createNow(*components_[i]);
  return ref;
}

void Scene::componentAdded(Component& c) {
  components_.push_back(&c);
  if (c.wantsFrames()) frameComponents_.push_back(&c);
  changeStructure();  // a new body or collider changes who carries what
  if (runtime_ && !holdCreation_) createNow(c);
}

// created_ is set before the hook runs, so a loop over components_ that the hook sets off does not
// create this one twice. After a std::exception in the hook the component is still queued for
// start-up.
void Scene::createNow(Component& c) {
  c.created_ = true;
  runtime_->guard(c, "creation", [&] { c.onCreate(); });
  awaitingStartup_.push_back(&c);
}

// Works from the bottom up: children go before the object's own components, and each hook runs
// while its component is still alive. An object already dead gets no second round of hooks.
void Scene::destroy(SceneObject& object) {
  std::function<void(SceneObject&)> down = [&](SceneObject& o) {
    if (!o.alive()) return;
    for (SceneObject* child : o.children_) down(*child);
    for (auto& c : o.components_) {
      if (!c->alive()) continue;
      if (runtime_ && c->created_) runtime_->guard(*c, "destruction", [&] { c->onDestroy(); });
      c->destroyed_ = true;
      c->markDestroyed();
    }
    o.markDestroyed();
  };
  down(object);
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
  }
  hasDestroyed_ = true;
  changeStructure();
}

// The swap reuses the caller's buffer for the next list. Raising the round, say from 1 to 2, makes
// the 1 stored in a listed object stale, so its next move lists it again.
void Scene::takeMoved(std::vector<SceneObject*>& out) {
  out.clear();
  out.swap(moved_);
  ++movedRound_;
}

void Scene::purgeDestroyed() {
  if (!hasDestroyed_) return;
  hasDestroyed_ = false;
  moved_.erase(std::remove_if(moved_.begin(), moved_.end(), [](SceneObject* o) { return !o->alive(); }),
               moved_.end());
  // The raw pointer lists are filtered before objects_, because alive() must not be asked of
  // components already freed with their objects.
  auto deadComponent = [](Component* c) { return !c->alive(); };
  components_.erase(std::remove_if(components_.begin(), components_.end(), deadComponent), components_.end());
  frameComponents_.erase(std::remove_if(frameComponents_.begin(), frameComponents_.end(), deadComponent),
                         frameComponents_.end());
  awaitingStartup_.erase(std::remove_if(awaitingStartup_.begin(), awaitingStartup_.end(), deadComponent),
                         awaitingStartup_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->alive(); }),
                 objects_.end());
}

}  // namespace ow
