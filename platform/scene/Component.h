#pragma once
// A component: a record of fields plus the hooks the runtime calls on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Assets.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

namespace ow {

class DebugLog;
class Random;
class Resources;
class Runtime;
struct Cursor;
struct Time;

// The other party of a contact or an overlap, and its collider component. For a contact it is
// the scene object that carries the other party's body (its collider's where it has none); for
// an overlap, the other collider's own scene object.
struct Contact {
  Ref<SceneObject> other;
  Ref<Component> otherCollider;
};
using Overlap = Contact;

class Component : public Referent {
 public:
  Component() = default;
  Component(const Component& o) : Referent(o), enabled(o.enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Scene& scene() const { return object_->scene(); }
  const ComponentKind& kind() const { return *kind_; }
  const std::string& kindName() const { return kind_->name; }
  // The runtime the component's scene runs in (MissingReference when it runs in none).
  Runtime& runtime() const;

  // The engine's services, those of the runtime the component's scene runs in: the log, time,
  // random numbers, resources, the cursor, the clock, scene loading and quitting.
  DebugLog& log() const;
  Time& time() const;
  // This frame's scaled time.
  float frameTime() const;
  Random& random() const;
  Resources& resources() const;
  Cursor& cursor() const;
  // The millisecond part (0 to 999) of the local time, or the value set in its place.
  std::int32_t clockMillisecond() const;
  // Starts loading a scene by name; it replaces the current scene at the end of the next frame,
  // whatever the time scale.
  void loadSceneAsync(const std::string& nameOrFile) const;
  // Asks the app to stop after this frame.
  void quit() const;
  // The run has reached its end (the exit); the app may stop on it.
  void markRunFinished() const;

  virtual void onCreate() {}
  virtual void onStartup() {}
  virtual void onFrame() {}
  virtual void onDestroy() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactContinue(const Contact&) {}
  virtual void onContactEnd(const Contact&) {}
  virtual void onOverlapBegin(const Overlap&) {}
  virtual void onOverlapEnd(const Overlap&) {}
  // Whether the class has per-frame work, and whether it listens to contacts and overlaps
  // (each asked once, when the component is added: constants of the class).
  virtual bool wantsFrames() const { return true; }
  virtual bool wantsContacts() const { return true; }

  // Starts a stepped routine owned by this component: its first step runs now.
  void startRoutine(Routine routine);
  // Calls the named operation of this component once, after `seconds` of scaled time.
  void callLater(std::string_view operation, float seconds);

  bool enabled = true;
  bool started() const { return started_; }
  bool activeAndEnabled() const { return enabled && object_->activeInHierarchy(); }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Runtime;
  SceneObject* object_ = nullptr;
  const ComponentKind* kind_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// A component that only carries data for a backend (meshes, colliders, lights, sounds,
// widgets): no per-frame work and deaf to contacts and overlaps.
class DataComponent : public Component {
 public:
  using Component::Component;
  bool wantsFrames() const override { return false; }
  bool wantsContacts() const override { return false; }
};

template <class T>
concept Describable = requires(Describe<T>& d) {
  T::describe(d);
};

template <class T>
const ComponentKind& kindOf() {
  // Filled on first use, not in a static initialiser: a kind whose fields refer to its own kind
  // (or to a kind that refers back) asks for itself while it is being described.
  static ComponentKind kind;
  static bool described = false;
  if (!described) {
    described = true;
    kind.name = std::string(T::kKind);
    kind.make = [] { return std::unique_ptr<Component>(new T()); };
    kind.copy = [](const Component& c) {
      return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    };
    kind.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (Describable<T>) {
      Describe<T> d(kind);
      T::describe(d);
    }
  }
  return kind;
}

template <class T>
template <class M>
void Describe<T>::configure(Field& f, M T::*member) {
  if constexpr (std::is_same_v<M, bool>) {
    plain<bool>(f, FieldType::Bool, member);
  } else if constexpr (std::is_enum_v<M> || std::is_same_v<M, std::int32_t>) {
    plain<std::int32_t>(f, FieldType::Int, member);
  } else if constexpr (std::is_same_v<M, float>) {
    plain<float>(f, FieldType::Float, member);
  } else if constexpr (std::is_same_v<M, std::string>) {
    plain<std::string>(f, FieldType::Text, member);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    plain<Vec3>(f, FieldType::Vec3, member);
  } else if constexpr (std::is_same_v<M, Rgba>) {
    plain<Rgba>(f, FieldType::Rgba, member);
  } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
    reference<SceneObject>(f, FieldType::ObjectRef, member);
  } else if constexpr (std::is_same_v<M, Ref<Material>>) {
    reference<Material>(f, FieldType::MaterialRef, member);
  } else if constexpr (std::is_same_v<M, Ref<Texture>>) {
    reference<Texture>(f, FieldType::TextureRef, member);
  } else if constexpr (std::is_same_v<M, Ref<AudioClip>>) {
    reference<AudioClip>(f, FieldType::ClipRef, member);
  } else if constexpr (std::is_same_v<M, List<Ref<SceneObject>>>) {
    list<SceneObject>(f, FieldType::ObjectList, member);
  } else if constexpr (std::is_same_v<M, List<Ref<Material>>>) {
    list<Material>(f, FieldType::MaterialList, member);
  } else if constexpr (std::is_same_v<M, List<Ref<AudioClip>>>) {
    list<AudioClip>(f, FieldType::ClipList, member);
  } else if constexpr (IsRef<M>::value) {
    using X = typename IsRef<M>::Target;
    static_assert(std::is_base_of_v<Component, X>, "a reference field must name a scene thing");
    f.target = &kindOf<X>();
    reference<X>(f, FieldType::ComponentRef, member);
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be set from a scene file");
  }
}

template <class T>
T* SceneObject::find() const {
  for (const auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T& SceneObject::add() {
  const ComponentKind& k = kindOf<T>();
  return static_cast<T&>(addComponent(k.make(), k));
}

}  // namespace ow
