#pragma once
// What a component class tells the scene loader about itself: its public fields (so scene
// files can set them) and the operations that a delayed call may name.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/scene/List.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace ow {

class Component;
class SceneObject;
class Material;
class Texture;
class AudioClip;
struct ComponentKind;

enum class FieldType {
  Bool,
  Int,
  Float,
  Text,
  Vec3,
  Rgba,
  ObjectRef,
  ComponentRef,
  MaterialRef,
  TextureRef,
  ClipRef,
  ObjectList,
  MaterialList,
  ClipList,
};

const char* fieldTypeName(FieldType t);

// A value ready to be written into a field; references are already resolved.
using FieldValue =
    std::variant<bool, std::int32_t, float, std::string, Vec3, Rgba, Referent*, std::vector<Referent*>>;

struct Field {
  std::string name;
  FieldType type;
  const ComponentKind* target = nullptr;  // the kind a ComponentRef field holds
  std::vector<std::string_view> words;    // a Text field that takes only these words
  // Writes the value; false when the value does not fit the field (wrong kind of referent).
  std::function<bool(Component&, const FieldValue&)> write;
  // What the field holds, as `write` takes it (an empty reference as a null referent).
  std::function<FieldValue(const Component&)> read;
};

struct Method {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentKind {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  std::function<bool(const Component&)> is;  // is this component of this kind (or derived)?
  std::vector<Field> fields;
  std::vector<Method> methods;

  const Field* field(std::string_view n) const;
  const Method* method(std::string_view n) const;
};

// Kinds the scene loader can name. Each layer registers its own at start.
class ComponentKinds {
 public:
  static void add(const ComponentKind& kind);
  static const ComponentKind* find(std::string_view name);
  static std::vector<std::string> names();
};

template <class T>
const ComponentKind& kindOf();

template <class T>
class Describe {
 public:
  explicit Describe(ComponentKind& k) : kind_(k) {}

  template <class M>
  Describe& field(std::string name, M T::*member) {
    Field f;
    f.name = std::move(name);
    configure<M>(f, member);
    kind_.fields.push_back(std::move(f));
    return *this;
  }
  // A text field that takes one of a fixed set of words (static tables, so the views stay good).
  Describe& field(std::string name, std::string T::*member, std::span<const std::string_view> words) {
    field(std::move(name), member);
    kind_.fields.back().words.assign(words.begin(), words.end());
    return *this;
  }
  Describe& method(std::string name, void (T::*fn)()) {
    kind_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  template <class V, class M>
  static void plain(Field& f, FieldType type, M T::*member) {
    f.type = type;
    f.write = [member](Component& c, const FieldValue& v) {
      auto* p = std::get_if<V>(&v);
      if (!p) return false;
      static_cast<T&>(c).*member = static_cast<M>(*p);
      return true;
    };
    f.read = [member](const Component& c) {
      return FieldValue{static_cast<V>(static_cast<const T&>(c).*member)};
    };
  }
  template <class R, class M>
  static void reference(Field& f, FieldType type, M T::*member) {
    f.type = type;
    f.write = [member](Component& c, const FieldValue& v) {
      if (std::holds_alternative<std::int32_t>(v)) {  // null
        static_cast<T&>(c).*member = M{};
        return true;
      }
      auto* p = std::get_if<Referent*>(&v);
      if (!p) return false;
      auto* r = dynamic_cast<R*>(*p);
      if (*p && !r) return false;
      static_cast<T&>(c).*member = M(r);
      return true;
    };
    f.read = [member](const Component& c) {
      return FieldValue{static_cast<Referent*>((static_cast<const T&>(c).*member).get())};
    };
  }
  template <class R, class M>
  static void list(Field& f, FieldType type, M T::*member) {
    f.type = type;
    f.write = [member](Component& c, const FieldValue& v) {
      auto* p = std::get_if<std::vector<Referent*>>(&v);
      if (!p) return false;
      M out;
      for (Referent* e : *p) {
        auto* r = dynamic_cast<R*>(e);
        if (e && !r) return false;
        out.push_back(Ref<R>(r));
      }
      static_cast<T&>(c).*member = std::move(out);
      return true;
    };
    f.read = [member](const Component& c) {
      std::vector<Referent*> out;
      for (const auto& e : static_cast<const T&>(c).*member) out.push_back(e.get());
      return FieldValue{std::move(out)};
    };
  }

  template <class M>
  void configure(Field& f, M T::*member);

  ComponentKind& kind_;
};

template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
  using Target = X;
};

}  // namespace ow
