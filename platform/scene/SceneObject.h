#pragma once
// A scene object: name, tag, active flag, placement in the hierarchy and its components.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace ow {

class Component;
class Scene;
struct ComponentKind;

class SceneObject : public Referent {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // Placement relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  void setLocalEulerDegrees(Vec3 e) { setLocalRotation(Quat::fromEulerDegrees(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // Placement in the world.
  Affine worldMatrix() const;
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  void setEulerDegrees(Vec3 e) { setRotation(Quat::fromEulerDegrees(e)); }
  Vec3 lossyScale() const;
  // Moves by d along the object's own axes: turned by its world rotation, scale ignored.
  void moveAlongOwnAxes(Vec3 d);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  bool isAncestorOf(const SceneObject* o) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* find() const;
  template <class T>
  Ref<T> component() const {
    return Ref<T>(find<T>());
  }
  template <class T>
  T& add();
  Component& addComponent(std::unique_ptr<Component> c, const ComponentKind& kind);

  bool isTemplate() const { return template_; }
  // Whether any component here listens to contacts and overlaps (destroyed ones may still count).
  bool hearsContacts() const { return contactListeners_ > 0; }
  // Bumped on every change of placement of this object; the scene keeps a global count too.
  std::uint64_t placementStamp() const { return placementStamp_; }
  // The scene's placement count at the last change of placement of anything below this object
  // (not of the object itself): lets a backend skip a subtree where nothing moved.
  std::uint64_t belowStamp() const { return belowStamp_; }

 private:
  friend class Scene;
  void touched();
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool template_ = false;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t placementStamp_ = 0;
  std::uint64_t belowStamp_ = 0;
  std::uint64_t movedRound_ = 0;  // the scene's round of moved objects this one is listed in
  int contactListeners_ = 0;
  // The world placement as last worked out, and what it was worked out from: the scene's
  // structure and the sum of the placement stamps up to the root. The stamps only grow, so in
  // the same structure the same sum means nothing above has moved.
  mutable Affine world_;
  mutable std::uint64_t worldStructure_ = 0, worldStamps_ = ~std::uint64_t{0};
};

}  // namespace ow
