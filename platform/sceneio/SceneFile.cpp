/*
 * Turns a JSON scene text into a Scene, or into one error line and no scene. Text goes first to
 * the plain reader; what that leaves is parsed again by StrictBuilder, which tracks its place in
 * the document, and both hand a finished document to Loader. Loader creates materials, objects and
 * templates first, then links parents, places the objects, adds components and sets their fields
 * last, so an entry may name something that stands later in the file. Loader reports a fault by
 * throwing a SceneFault, which loadSceneJson catches through readCatchingFaults.
 */
#include "platform/sceneio/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/scene/AssetReader.h"
#include "platform/sceneio/PlainJson.h"
#include "platform/sceneio/SceneFault.h"

namespace ow {

namespace {

using json = nlohmann::json;

// The member `key` of an object, or null: looked up once.
const json* member(const json& o, std::string_view key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

[[noreturn]] void fail(const std::string& pointer, const std::string& what) {
  throw SceneFault{pointer, what};
}

// A key as a JSON pointer token: "~" and "/" escaped.
std::string at(const std::string& base, const std::string& key) {
  std::string out;
  out.reserve(base.size() + 1 + key.size());
  out += base;
  out += '/';
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}
std::string at(const std::string& base, std::size_t i) { return base + "/" + std::to_string(i); }

// Where in the file a value stands: a pointer made already, or a key or an index below another
// place. The pointer's text is made only for an error, not for each of the many values read.
class Where {
 public:
  // Only the address is kept, here and for `up`, so the string and the outer place have to outlive
  // this one. Temporaries passed in a call last until its full expression ends, which is long
  // enough for an argument but not for a stored Where.
  Where(const std::string& pointer) : pointer_(&pointer) {}  // NOLINT: a pointer is a place
  Where(const Where& up, const char* key) : up_(&up), key_(key) {}
  Where(const Where& up, std::size_t index) : up_(&up), index_(index) {}
  std::string pointer() const {
    // Recurses outwards to the place that holds a ready pointer, then appends one token per level
    // on the way back: "/objects/2" with key "scale" and index 1 gives "/objects/2/scale/1".
    if (pointer_) return *pointer_;
    return key_ ? at(up_->pointer(), key_) : at(up_->pointer(), index_);
  }

 private:
  const std::string* pointer_ = nullptr;
  const Where* up_ = nullptr;
  const char* key_ = nullptr;
  std::size_t index_ = 0;
};

// An error is one line, whatever keys and texts from the file it quotes: control characters
// are written as JSON writes them in a string.
std::string oneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    // char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and count as a
    // control character below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\u{:04x}", u);
    else
      out += c;
  }
  return out;
}

[[noreturn]] void fail(const Where& where, const std::string& what) { fail(where.pointer(), what); }

float number(const json& v, const Where& p) {
  if (!v.is_number()) fail(p, "expected a number, found " + std::string(v.type_name()));
  const double d = v.get<double>();
  // Compared as a double, before the cast: converting a value outside float's range is undefined.
  // 1e39 is refused here, while 0.1 passes and is merely rounded.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    fail(p, fmt::format("the number {} is outside the range of a float", d));
  return static_cast<float>(d);
}

Vec3 vec3(const json& v, const Where& p) {
  // The size is settled before indexing, since reading past the end of a const array is undefined.
  // The indices below are spelt std::size_t because a bare 0 would fit the key constructor of
  // Where as a null pointer just as well.
  if (!v.is_array() || v.size() != 3) fail(p, "expected a vector [x, y, z]");
  return {number(v[0], {p, std::size_t{0}}), number(v[1], {p, std::size_t{1}}),
          number(v[2], {p, std::size_t{2}})};
}

Rgba rgba(const json& v, const Where& p) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(p, "expected a colour [r, g, b, a]");
  return {number(v[0], {p, std::size_t{0}}), number(v[1], {p, std::size_t{1}}),
          number(v[2], {p, std::size_t{2}}), v.size() == 4 ? number(v[3], {p, std::size_t{3}}) : 1.0f};
}

const std::string& text(const json& v, const Where& p) {
  if (!v.is_string()) fail(p, "expected a text, found " + std::string(v.type_name()));
  return v.get_ref<const std::string&>();
}

// A text field with a fixed set of words takes one of them and nothing else.
const std::string& word(const std::string& w, const std::string& p,
                        const std::vector<std::string_view>& words) {
  if (words.empty() || std::find(words.begin(), words.end(), w) != words.end()) return w;
  std::string list;
  for (std::string_view one : words) list += (list.empty() ? "\"" : ", \"") + std::string(one) + "\"";
  fail(p, "expected one of " + list + ", found \"" + w + "\"");
}

// Builds one scene from one document. The queued entries keep pointers into that document, which
// therefore has to stay alive and unchanged until run() returns; run() gives the scene away, so a
// Loader serves once.
class Loader {
 public:
  Loader(const json& doc, Resources& res) : doc_(doc), res_(res) {}

  std::unique_ptr<Scene> run() {
    if (!doc_.is_object()) fail("", "a scene file holds one JSON object");
    // Unknown entries are refused, not skipped, so a misspelt key such as "material" is an error
    // rather than a scene quietly lacking its materials.
    for (auto& [key, v] : doc_.items())
      if (key != "name" && key != "materials" && key != "objects" && key != "templates")
        fail(at("", key), "unknown entry \"" + key + "\"");
    const json* name = member(doc_, "name");
    scene_ = std::make_unique<Scene>(name ? text(*name, std::string("/name")) : "Scene");
    if (const json* m = member(doc_, "materials")) materials(*m, "/materials");
    std::vector<Pending> pending;
    if (const json* o = member(doc_, "objects")) declare(*o, "/objects", false, pending);
    if (const json* t = member(doc_, "templates")) declare(*t, "/templates", true, pending);
    // By now both lists are declared, so a child may stand before its parent in the file. Parents
    // come before placement because positions, rotations and scales are local to them.
    hierarchy(pending);
    for (auto& p : pending) placement(p);
    for (auto& p : pending) components(p);
    // Fields wait until the objects have their components: a component reference searches the
    // target object, which may come later in the list.
    for (auto& f : fieldsToSet_) setField(f);
    return std::move(scene_);
  }

 private:
  struct Pending {
    const json* node;
    std::string pointer;
    SceneObject* object;
    std::string parentId;
    bool asTemplate;
  };
  struct FieldJob {
    Component* component;
    const Field* field;
    const json* value;
    std::string pointer;
  };

  void materials(const json& list, const std::string& p) {
    if (!list.is_array()) fail(p, "expected a list of materials");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& m = list[i];
      std::string mp = at(p, i);
      if (!m.is_object()) fail(mp, "expected a material object");
      const json* idValue = member(m, "id");
      if (!idValue) fail(mp, "a material needs an \"id\"");
      const std::string& id = text(*idValue, at(mp, "id"));
      if (materialIds_.count(id)) fail(at(mp, "id"), "the material id \"" + id + "\" is used twice");
      Material& mat = scene_->createMaterial(id);
      materialIds_[id] = &mat;
      for (auto& [key, v] : m.items()) {
        if (key == "id") continue;
        if (key == "colour")
          mat.colour = rgba(v, at(mp, key));
        else if (key == "emission")
          mat.emission = rgba(v, at(mp, key));
        else if (key == "textures") {
          if (!v.is_object()) fail(at(mp, key), "expected {property: texture path}");
          for (auto& [prop, path] : v.items()) mat.setTexture(prop, texture(path, at(at(mp, key), prop)));
        } else
          fail(at(mp, key), "unknown material entry \"" + key + "\"");
      }
    }
  }

  // Runs once for the objects and once for the templates, with the same id map and queue, so an id
  // has to be unique across both lists. Parents are only noted here; hierarchy() looks them up.
  void declare(const json& list, const std::string& p, bool asTemplate, std::vector<Pending>& out) {
    if (!list.is_array()) fail(p, "expected a list of objects");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      std::string op = at(p, i);
      if (!o.is_object()) fail(op, "expected an object");
      static const std::set<std::string> keys = {"id",       "name",     "parent", "tag",       "active",
                                                 "position", "rotation", "scale",  "components"};
      for (auto& [key, v] : o.items())
        if (!keys.count(key)) fail(at(op, key), "unknown object entry \"" + key + "\"");
      const json* nameValue = member(o, "name");
      if (!nameValue) fail(op, "an object needs a \"name\"");
      std::string name = text(*nameValue, {op, "name"});
      SceneObject& obj = asTemplate ? scene_->createTemplate(name) : scene_->createObject(name);
      if (const json* idValue = member(o, "id")) {
        const std::string& id = text(*idValue, {op, "id"});
        if (objectIds_.count(id)) fail(at(op, "id"), "the object id \"" + id + "\" is used twice");
        objectIds_[id] = &obj;
      }
      std::string parent;
      // A missing parent, null and an empty text all leave `parent` empty, which the later passes
      // read as having no parent.
      if (const json* up = member(o, "parent"); up && !up->is_null()) parent = text(*up, {op, "parent"});
      out.push_back({&o, op, &obj, parent, asTemplate});
    }
  }

  // Finds and checks the parent links in a map of their own and touches the objects only in the
  // last loop, so setParent never sees a cycle or a link between a scene object and a template.
  void hierarchy(std::vector<Pending>& pending) {
    std::map<SceneObject*, std::pair<SceneObject*, const Pending*>> parentOf;
    for (auto& p : pending) {
      if (p.parentId.empty()) continue;
      auto it = objectIds_.find(p.parentId);
      if (it == objectIds_.end())
        fail(at(p.pointer, "parent"), "no object has the id \"" + p.parentId + "\"");
      if (it->second->isTemplate() != p.asTemplate)
        fail(at(p.pointer, "parent"), "a scene object and a template cannot be parent and child");
      parentOf[p.object] = {it->second, &p};
    }
    // In file order, so a cycle is always reported at the same place.
    for (auto& p : pending) {
      auto own = parentOf.find(p.object);
      if (own == parentOf.end()) continue;
      SceneObject* child = p.object;
      // Walks up from each object until the chain ends or meets an object already passed. With A
      // under B and B under A, the walk from A adds B, then arrives at A and fails; an object that
      // is its own parent fails on the first step. `seen` belongs to one walk, so two children
      // sharing a parent are no cycle.
      std::set<SceneObject*> seen{child};
      for (SceneObject* up = own->second.first;;) {
        if (seen.count(up))
          fail(at(p.pointer, "parent"), "cycle in the hierarchy at \"" + child->name() + "\"");
        seen.insert(up);
        auto next = parentOf.find(up);
        if (next == parentOf.end()) break;
        up = next->second.first;
      }
    }
    for (auto& p : pending)
      if (!p.parentId.empty()) p.object->setParent(objectIds_[p.parentId], false);
  }

  // Entries that are absent leave the object as it was created. An entry that is present has to
  // have the right type: null or 1 for "active" is a fault, not a default.
  void placement(Pending& p) {
    const json& o = *p.node;
    SceneObject& obj = *p.object;
    if (const json* v = member(o, "tag")) obj.setTag(text(*v, {p.pointer, "tag"}));
    if (const json* v = member(o, "active")) {
      if (!v->is_boolean()) fail(at(p.pointer, "active"), "expected true or false");
      obj.setActive(v->get<bool>());
    }
    if (const json* v = member(o, "position")) obj.setLocalPosition(vec3(*v, {p.pointer, "position"}));
    if (const json* v = member(o, "rotation")) obj.setLocalEulerDegrees(vec3(*v, {p.pointer, "rotation"}));
    if (const json* v = member(o, "scale")) obj.setLocalScale(vec3(*v, {p.pointer, "scale"}));
  }

  void components(Pending& p) {
    const json& o = *p.node;
    const json* components = member(o, "components");
    if (!components) return;
    const json& list = *components;
    std::string lp = at(p.pointer, "components");
    if (!list.is_array()) fail(lp, "expected a list of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      std::string cp = at(lp, i);
      const json* kindValue = c.is_object() ? member(c, "kind") : nullptr;
      if (!kindValue) fail(cp, "a component needs a \"kind\"");
      for (auto& [key, v] : c.items())
        if (key != "kind" && key != "fields") fail(at(cp, key), "unknown component entry \"" + key + "\"");
      const std::string& kindName = text(*kindValue, {cp, "kind"});
      const ComponentKind* kind = ComponentKinds::find(kindName);
      if (!kind) fail(at(cp, "kind"), "unknown component kind \"" + kindName + "\"");
      Component& comp = p.object->addComponent(kind->make(), *kind);
      const json* fieldsValue = member(c, "fields");
      if (!fieldsValue) continue;
      const json& fields = *fieldsValue;
      std::string fp = at(cp, "fields");
      if (!fields.is_object()) fail(fp, "expected {field: value}");
      for (auto& [fname, v] : fields.items()) {
        const Field* f = kind->field(fname);
        if (!f)
          fail(at(fp, fname), "\"" + kindName + "\" has no field \"" + fname + "\" that a scene can set");
        // The queue keeps addresses of the component, the field description and the JSON value;
        // all three have to stay put until setField has run.
        fieldsToSet_.push_back({&comp, f, &v, at(fp, fname)});
      }
    }
  }

  // The text naming a referenced thing, or a clear error saying what was expected.
  static const std::string& idText(const json& v, const std::string& p, const char* expected) {
    if (!v.is_string()) fail(p, std::string("expected ") + expected + ", found " + v.type_name());
    return v.get_ref<const std::string&>();
  }
  // Null is a valid, empty reference. The map holds templates as well as scene objects, so a field
  // may name either.
  Referent* object(const json& v, const std::string& p) {
    if (v.is_null()) return nullptr;
    const std::string& id = idText(v, p, "an object id");
    auto it = objectIds_.find(id);
    if (it == objectIds_.end()) fail(p, "no object has the id \"" + id + "\"");
    return it->second;
  }
  Referent* material(const json& v, const std::string& p) {
    if (v.is_null()) return nullptr;
    const std::string& id = idText(v, p, "a material id");
    auto it = materialIds_.find(id);
    if (it == materialIds_.end()) fail(p, "no material has the id \"" + id + "\"");
    return it->second;
  }
  Ref<Texture> texture(const json& v, const std::string& p) {
    if (v.is_null()) return {};
    const std::string& path = idText(v, p, "a texture path");
    if (!Resources::safePath(path)) fail(p, "the path \"" + path + "\" would leave the resource folder");
    return res_.texture(path);
  }
  Referent* clip(const json& v, const std::string& p) {
    if (v.is_null()) return nullptr;
    const std::string& path = idText(v, p, "a sound clip path");
    if (!Resources::safePath(path)) fail(p, "the path \"" + path + "\" would leave the resource folder");
    return res_.clip(path).get();
  }
  Referent* component(const json& v, const std::string& p, const ComponentKind& target) {
    auto* o = static_cast<SceneObject*>(object(v, p));
    if (!o) return nullptr;
    // The first component that fits wins; with two that fit on one object, the second cannot be
    // reached by reference.
    for (auto& c : o->components())
      if (target.is(*c)) return c.get();
    fail(p, "the object \"" + v.get<std::string>() + "\" carries no " + target.name);
  }
  // Applies one of the lookups to each element. A null element stays in the list as a null
  // pointer, so ["a", null, "b"] gives three entries and positions are kept.
  std::vector<Referent*> list(const json& v, const std::string& p,
                              Referent* (Loader::*one)(const json&, const std::string&)) {
    if (!v.is_array()) fail(p, "expected a list");
    std::vector<Referent*> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back((this->*one)(v[i], at(p, i)));
    return out;
  }

  // Turns the JSON value into the C++ type the field calls for and lets the field write it. It
  // runs when materials, objects and components all exist, so a name that is not found is a real
  // fault.
  void setField(const FieldJob& job) {
    const json& v = *job.value;
    const std::string& p = job.pointer;
    FieldValue value;
    auto expect = [&](bool ok) {
      if (!ok)
        fail(p, std::string("expected ") + fieldTypeName(job.field->type) + ", found " + v.type_name());
    };
    switch (job.field->type) {
      case FieldType::Bool:
        expect(v.is_boolean());
        value = v.get<bool>();
        break;
      case FieldType::Int: {
        // A number written as 5.0 is a double to the reader and is refused here, though a float
        // field takes both 5 and 5.0.
        expect(v.is_number_integer());
        // Large unsigned values go first, because get<std::int64_t> would wrap them:
        // 18446744073709551615 would turn into -1 and pass the range test below. A negative number
        // is stored as signed and is left to that test, which refuses -2147483649.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
          fail(p, "the integer does not fit in 32 bits");
        auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) fail(p, "the integer does not fit in 32 bits");
        value = static_cast<std::int32_t>(n);
        break;
      }
      case FieldType::Float:
        value = number(v, p);
        break;
      case FieldType::Text:
        value = word(text(v, p), p, job.field->words);
        break;
      case FieldType::Vec3:
        value = vec3(v, p);
        break;
      case FieldType::Rgba:
        value = rgba(v, p);
        break;
      case FieldType::ObjectRef:
        value = object(v, p);
        break;
      case FieldType::MaterialRef:
        value = material(v, p);
        break;
      case FieldType::TextureRef:
        value = static_cast<Referent*>(texture(v, p).get());
        break;
      case FieldType::ClipRef:
        value = clip(v, p);
        break;
      case FieldType::ComponentRef:
        value = component(v, p, *job.field->target);
        break;
      case FieldType::ObjectList:
        value = list(v, p, &Loader::object);
        break;
      case FieldType::MaterialList:
        value = list(v, p, &Loader::material);
        break;
      case FieldType::ClipList:
        value = list(v, p, &Loader::clip);
        break;
    }
    if (!job.field->write(*job.component, value))
      fail(p, std::string("expected ") + fieldTypeName(job.field->type));
  }

  const json& doc_;
  Resources& res_;
  std::unique_ptr<Scene> scene_;
  std::map<std::string, SceneObject*> objectIds_;
  std::map<std::string, Material*> materialIds_;
  std::vector<FieldJob> fieldsToSet_;
};

// Reads JSON text into a document, refusing what the plain reader lets through: a key given
// twice in one object (the plain reader keeps the last). Knows where in the document it is, so
// any error can name the place.
class StrictBuilder : public nlohmann::json_sax<json> {
 public:
  json root;
  std::string error;

  // Where the reader is: the value being read, or the key it was reading.
  std::string pointer() const {
    // An outer list already holds the child being read, so its index is size() - 1; in the
    // innermost list the next value is not stored yet, so size() is its index. While the key "a"
    // of the second object is read, the frames give "objects", 2 - 1 and "a": "/objects/1/a".
    std::string p;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      const bool innermost = i + 1 == stack_.size();
      if (f.node->is_array())
        p += "/" + std::to_string(innermost ? f.node->size() : f.node->size() - 1);
      else if (!innermost || f.hasKey)
        p = at(p, f.key);
    }
    return p;
  }

  bool null() override { return put(nullptr); }
  bool boolean(bool b) override { return put(b); }
  bool number_integer(number_integer_t n) override { return put(n); }
  // Signed and unsigned stay separate types, as setField's check for wrapped integers depends on
  // telling them apart.
  bool number_unsigned(number_unsigned_t n) override { return put(n); }
  bool number_float(number_float_t d, const string_t&) override { return put(d); }
  bool string(string_t& s) override { return put(std::move(s)); }
  bool binary(binary_t&) override { return refuse("binary data has no place in a scene"); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // The key is recorded before the duplicate test so that pointer() names the repeated key.
    // Returning false makes the parser stop.
    Frame& f = stack_.back();
    f.key = k;
    f.hasKey = true;
    if (f.node->contains(k)) return refuse("the key \"" + k + "\" is given twice");
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's messages start with its own tag ("[json.exception.parse_error.101] ").
    std::string what = e.what();
    // "[json.exception.out_of_range.406] number overflow ..." loses its tag here; since it names
    // no line, the byte position is added below.
    if (auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
      what = what.substr(end + 2);
    if (what.find("line ") == std::string::npos) what += " at byte " + std::to_string(byte);
    return refuse("malformed JSON: " + what);
  }

 private:
  // An open object or list. `node` stays valid because only the innermost container grows, and the
  // ones around it are not touched until it closes.
  struct Frame {
    json* node;
    std::string key;
    bool hasKey = false;
  };

  json* slot() {
    if (stack_.empty()) return &root;
    Frame& f = stack_.back();
    if (f.node->is_array()) {
      f.node->push_back(nullptr);
      return &f.node->back();
    }
    return &(*f.node)[f.key];
  }
  bool put(json v) {
    *slot() = std::move(v);
    // The key is used up, so a fault found after the value points at the object and not at its
    // last member.
    if (!stack_.empty()) stack_.back().hasKey = false;
    return true;
  }
  bool open(json container) {
    // A scene nests a handful of levels; far deeper is no scene, and would make a pointer of
    // megabytes in the error.
    if (stack_.size() >= kMaxDepth) return refuse("the document nests deeper than 64 levels");
    json* s = slot();
    *s = std::move(container);
    stack_.push_back({s, {}, false});
    return true;
  }
  bool close() {
    stack_.pop_back();
    if (!stack_.empty()) stack_.back().hasKey = false;
    return true;
  }
  bool refuse(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }

  static constexpr std::size_t kMaxDepth = 64;
  std::vector<Frame> stack_;
};

}  // namespace

// A fault unwinds out of run() and destroys the Loader together with its half-built scene, so the
// caller gets either a whole scene or null. A fault about the whole file has an empty pointer and
// is shown as "/"; others read like "label: /objects/1/name: expected a text, found number".
std::unique_ptr<Scene> loadSceneJson(const json& doc, const std::string& label, Resources& resources,
                                     std::string& error) {
  std::unique_ptr<Scene> scene;
  SceneFault fault;
  if (readCatchingFaults([&] { scene = Loader(doc, resources).run(); }, fault)) return scene;
  error = oneLine(label + ": " + (fault.pointer.empty() ? "/" : fault.pointer) + ": " + fault.what);
  return nullptr;
}

std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label, Resources& resources,
                                     std::string& error) {
  auto refuse = [&](const std::string& pointer, const std::string& what) {
    error = oneLine(label + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
    return nullptr;
  };
  if (text.size() > kMaxSceneBytes)
    return refuse("", "the file is larger than " + std::to_string(kMaxSceneBytes) + " bytes");
  // What our tools write is read the short way (a NUL is never part of it); anything else, and
  // every fault, by the full reader, which tells exactly what is wrong.
  if (json doc; readPlainJson(text, doc)) return loadSceneJson(doc, label, resources, error);
  // The JSON reader would take a NUL for the end of the text and ignore what follows.
  if (auto nul = text.find('\0'); nul != std::string::npos)
    return refuse("", "malformed JSON: a NUL byte at byte " + std::to_string(nul));
  StrictBuilder builder;
  // There are two ways to fail: an exception out of the parser, caught here, or a refusal by the
  // builder, which only ends the parse and is seen in `error` below.
  if (SceneFault fault; !readCatchingFaults([&] { json::sax_parse(text, &builder); }, fault))
    return refuse(builder.pointer(), "malformed JSON: " + fault.what);
  if (!builder.error.empty()) return refuse(builder.pointer(), builder.error);
  return loadSceneJson(builder.root, label, resources, error);
}

std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, Resources& resources,
                                     std::string& error) {
  auto stream = resources.reader().open(file.string(), error);
  if (!stream) return nullptr;
  // The size is checked before the bytes are read, so an oversized file is turned away without
  // filling a buffer. The same limit goes to the read itself.
  if (stream->size() > kMaxSceneBytes) {
    error = file.string() + ": /: the file is larger than " + std::to_string(kMaxSceneBytes) + " bytes";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!AssetReader::read(*stream, file.string(), bytes, error, kMaxSceneBytes)) return nullptr;
  // Built from iterators, the text keeps NUL bytes, which loadSceneText needs in order to report
  // them.
  return loadSceneText(std::string(bytes.begin(), bytes.end()), file.string(), resources, error);
}

}  // namespace ow
