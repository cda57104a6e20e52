#pragma once
// A loaded scene: its objects in scene order, its templates, its materials, and its components
// in creation order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace ow {

class Runtime;

// The tag of the camera the player sees through (and hears at): the first active object that
// carries it is the main camera.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return runtime_ != nullptr; }
  // True while the scene's destruction hooks run, as it is being left.
  bool leaving() const { return leaving_; }
  Runtime* runtime() const { return runtime_; }

  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A template lives outside the scene: no hooks, no look-ups, no physics. Copies of it do.
  SceneObject& createTemplate(std::string name, SceneObject* parent = nullptr);
  Material& createMaterial(std::string name);

  // Look-ups. Tag look-ups see active objects only, in scene order.
  Ref<SceneObject> firstActiveWithTag(std::string_view tag) const;
  void allActiveWithTag(std::string_view tag, std::vector<Ref<SceneObject>>& out) const;
  // The view and the listener: the first active object tagged kMainCameraTag.
  Ref<SceneObject> mainCamera() const { return firstActiveWithTag(kMainCameraTag); }
  Ref<SceneObject> findActiveByName(std::string_view name) const;
  Ref<SceneObject> findAnyByName(std::string_view name) const;
  // A copy of `source` (a template or a scene object, with its children and components) at a
  // world position and rotation, at the top level of the scene.
  Ref<SceneObject> copyOf(const SceneObject& source, Vec3 position, const Quat& rotation);
  // Destroys an object with its children at the end of the frame; handles are absent at once.
  void destroy(SceneObject& object);

  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  const std::vector<std::unique_ptr<SceneObject>>& templates() const { return templates_; }
  const std::vector<std::unique_ptr<Material>>& materials() const { return materials_; }
  // Components in creation order (destroyed ones are removed between frames).
  const std::vector<Component*>& components() const { return components_; }

  // Changes whenever objects or components come or go. Its values are never shared between two
  // scenes of the process, so what is kept for a scene and this value cannot be taken for a new
  // scene that was made where an old one stood in memory.
  std::uint64_t structureEpoch() const { return structureEpoch_; }
  // Never the same for two scenes of the process (its first structure epoch): who keeps
  // something for a scene tells scenes apart by it, not by where they stand in memory.
  std::uint64_t serial() const { return serial_; }
  // The objects whose own placement changed since the last call, each once, in the order they
  // first changed (destroyed ones are dropped): for the one backend that follows placements.
  void takeMoved(std::vector<SceneObject*>& out);

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject& makeObject(std::string name, SceneObject* parent, bool asTemplate);
  SceneObject& cloneInto(const SceneObject& source, SceneObject* parent);
  void componentAdded(Component& c);
  void createNow(Component& c);
  void purgeDestroyed();

  std::string name_;
  Runtime* runtime_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<Component*> components_;
  std::vector<Component*> frameComponents_;  // the ones with per-frame work, in creation order
  std::vector<Component*> awaitingStartup_;
  bool hasDestroyed_ = false;
  int holdCreation_ = 0;  // while a copy is being built, its creation hooks wait until it is whole
  bool leaving_ = false;
  std::uint64_t placementEpoch_ = 0;  // counts every change of placement; stamps what lies above
  std::uint64_t structureEpoch_;
  std::uint64_t serial_;
  void changeStructure();
  std::vector<SceneObject*> moved_;
  std::uint64_t movedRound_ = 1;
};

}  // namespace ow
