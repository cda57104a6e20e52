// The scene the game ships, loaded as the game loads it: no warning, and every field of every
// component holds what the scene generator wrote, or, where it wrote nothing, what a new
// component of that kind starts with. A field table that names a field wrongly, drops it, or
// points two names at one member shows here as a field that differs from the file.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "platform/scene/Assets.h"
#include "platform/sceneio/SceneFile.h"
#include "support/Harness.h"

namespace ow {
namespace {

using nlohmann::json;

// The names a scene file gives what a field refers to: objects by their ids, materials by
// their ids (their names), textures and clips by their paths.
struct Names {
  std::map<const Referent*, std::string> ids;

  std::string of(const Referent* r, FieldType type) const {
    if (!r) return "null";
    switch (type) {
      case FieldType::ObjectRef:
      case FieldType::ObjectList: {
        auto it = ids.find(r);
        return it == ids.end() ? "an object with no id" : "#" + it->second;
      }
      case FieldType::ComponentRef: {
        auto it = ids.find(&static_cast<const Component*>(r)->object());
        return it == ids.end() ? "a component on an object with no id" : "#" + it->second;
      }
      case FieldType::MaterialRef:
      case FieldType::MaterialList:
        return "material " + static_cast<const Material*>(r)->name();
      case FieldType::TextureRef:
        return static_cast<const Texture*>(r)->path();
      case FieldType::ClipRef:
      case FieldType::ClipList:
        return static_cast<const AudioClip*>(r)->path();
      default:
        return "?";
    }
  }
};

std::string floats(std::initializer_list<float> v) {
  std::string out = "[";
  for (float f : v) out += (out.size() > 1 ? ", " : "") + fmt::format("{}", f);
  return out + "]";
}

// What a component's field holds, in words that compare exactly.
std::string held(const FieldValue& v, FieldType type, const Names& names) {
  return std::visit(
      [&](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
        if constexpr (std::is_same_v<X, std::int32_t>) return std::to_string(x);
        if constexpr (std::is_same_v<X, float>) return fmt::format("{}", x);
        if constexpr (std::is_same_v<X, std::string>) return "\"" + x + "\"";
        if constexpr (std::is_same_v<X, Vec3>) return floats({x.x, x.y, x.z});
        if constexpr (std::is_same_v<X, Rgba>) return floats({x.r, x.g, x.b, x.a});
        if constexpr (std::is_same_v<X, Referent*>) return names.of(x, type);
        if constexpr (std::is_same_v<X, std::vector<Referent*>>) {
          std::string out = "[";
          for (const Referent* e : x) out += (out.size() > 1 ? ", " : "") + names.of(e, type);
          return out + "]";
        }
      },
      v);
}

float f(const json& v) { return static_cast<float>(v.get<double>()); }

// What the file says of a field, in the same words.
std::string written(const json& v, FieldType type) {
  auto name = [&](const json& e) -> std::string {
    if (e.is_null()) return "null";
    const std::string s = e.get<std::string>();
    switch (type) {
      case FieldType::ObjectRef:
      case FieldType::ObjectList:
      case FieldType::ComponentRef:
        return "#" + s;
      case FieldType::MaterialRef:
      case FieldType::MaterialList:
        return "material " + s;
      default:
        return s;
    }
  };
  switch (type) {
    case FieldType::Bool:
      return v.get<bool>() ? "true" : "false";
    case FieldType::Int:
      return std::to_string(v.get<std::int32_t>());
    case FieldType::Float:
      return fmt::format("{}", f(v));
    case FieldType::Text:
      return "\"" + v.get<std::string>() + "\"";
    case FieldType::Vec3:
      return floats({f(v[0]), f(v[1]), f(v[2])});
    case FieldType::Rgba:
      return floats({f(v[0]), f(v[1]), f(v[2]), v.size() == 4 ? f(v[3]) : 1.0f});
    case FieldType::ObjectList:
    case FieldType::MaterialList:
    case FieldType::ClipList: {
      std::string out = "[";
      for (const json& e : v) out += (out.size() > 1 ? ", " : "") + name(e);
      return out + "]";
    }
    default:
      return name(v);
  }
}

TEST(ShippedScene, LoadsWithoutAWarningAndEveryFieldHoldsWhatTheGeneratorWrote) {
  test::Harness h;  // registers the game's kinds
  const GamePaths paths = findGamePaths(OSTWICK_BINARY);
  h.rt->resources().setRoot(paths.resources.string());
  const auto file = sceneFileFor("Ostwick", paths);
  ASSERT_TRUE(file);
  std::string error;
  auto scene = loadSceneFile(*file, h.rt->resources(), error);
  ASSERT_TRUE(scene) << error;
  std::ifstream in(*file);
  const json doc = json::parse(in);

  // The file's objects and templates are the scene's, in the file's order.
  const json& objects = doc.at("objects");
  const json& templates = doc.at("templates");
  ASSERT_EQ(scene->objects().size(), objects.size());
  ASSERT_EQ(scene->templates().size(), templates.size());
  std::vector<std::pair<const json*, const SceneObject*>> pairs;
  Names names;
  for (std::size_t i = 0; i < objects.size(); ++i) pairs.push_back({&objects[i], scene->objects()[i].get()});
  for (std::size_t i = 0; i < templates.size(); ++i)
    pairs.push_back({&templates[i], scene->templates()[i].get()});
  for (auto [o, live] : pairs)
    if (o->contains("id")) names.ids[live] = o->at("id").get<std::string>();

  std::size_t checked = 0;
  for (auto [o, live] : pairs) {
    const std::string who = o->at("name").get<std::string>();
    const json none = json::array();
    const json& components = o->contains("components") ? o->at("components") : none;
    ASSERT_EQ(live->components().size(), components.size()) << who;
    for (std::size_t j = 0; j < components.size(); ++j) {
      const json& c = components[j];
      const ComponentKind* kind = ComponentKinds::find(c.at("kind").get<std::string>());
      ASSERT_NE(kind, nullptr);
      const Component& comp = *live->components()[j];
      ASSERT_TRUE(kind->is(comp)) << who << " component " << j;
      const auto fresh = kind->make();
      const json noFields = json::object();
      const json& given = c.contains("fields") ? c.at("fields") : noFields;
      for (const Field& field : kind->fields) {
        SCOPED_TRACE(fmt::format("{}: {}.{}", who, kind->name, field.name));
        const std::string got = held(field.read(comp), field.type, names);
        if (given.contains(field.name)) {
          EXPECT_EQ(got, written(given.at(field.name), field.type)) << "not what the file says";
        } else {
          EXPECT_EQ(got, held(field.read(*fresh), field.type, names)) << "not what a new one starts with";
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);

  // Run as the game runs it: nothing warns or fails on the way in or in its first frames.
  EXPECT_TRUE(h.warnings().empty()) << "loading: " << h.warnings().front();
  EXPECT_TRUE(h.errors().empty()) << "loading: " << h.errors().front();
  h.rt->loadScene(std::move(scene));
  h.frames(3);
  EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
  EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace
}  // namespace ow
