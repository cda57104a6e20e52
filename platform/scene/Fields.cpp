/*
 * Puts field types into words and looks up what component classes have declared. Kinds sit in one
 * process-wide map by name; a kind found there is then asked for its fields and methods. A lookup
 * that matches nothing gives null.
 */
#include "platform/scene/Fields.h"

#include <map>

namespace ow {

const char* fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::Bool:
      return "a boolean";
    case FieldType::Int:
      return "an integer";
    case FieldType::Float:
      return "a number";
    case FieldType::Text:
      return "a text";
    case FieldType::Vec3:
      return "a vector [x, y, z]";
    case FieldType::Rgba:
      return "a colour [r, g, b, a]";
    case FieldType::ObjectRef:
      return "an object id";
    case FieldType::ComponentRef:
      return "the id of an object carrying the component";
    case FieldType::MaterialRef:
      return "a material id";
    case FieldType::TextureRef:
      return "a texture path";
    case FieldType::ClipRef:
      return "a sound clip path";
    case FieldType::ObjectList:
      return "a list of object ids";
    case FieldType::MaterialList:
      return "a list of material ids";
    case FieldType::ClipList:
      return "a list of sound clip paths";
  }
  return "a value";
}

// The first match wins. The pointer goes into the fields vector, so a later push_back can leave it
// dangling.
const Field* ComponentKind::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const Method* ComponentKind::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

namespace {
// Built on first use, so kinds can register during static initialisation in any order; std::less<>
// lets find take a string_view without making a string.
std::map<std::string, const ComponentKind*, std::less<>>& registry() {
  static std::map<std::string, const ComponentKind*, std::less<>> r;
  return r;
}
}  // namespace

// Keeps the address, not a copy, so the kind must outlive its use through the registry. A second
// kind of the same name replaces the first.
void ComponentKinds::add(const ComponentKind& kind) { registry()[kind.name] = &kind; }

const ComponentKind* ComponentKinds::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentKinds::names() {
  std::vector<std::string> out;
  for (auto& [n, k] : registry()) out.push_back(n);
  return out;
}

}  // namespace ow
