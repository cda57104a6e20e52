// Scene files to scenes: every kind of field, the hierarchy, templates and materials; and for
// a bad file one error naming the file, the JSON pointer and what is wrong, and no scene.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/render/Light.h"
#include "platform/sceneio/SceneFile.h"
#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Runs good, bad and damaged scenes through loadSceneFile, loadSceneText and loadSceneJson and
// checks the scene or the error that comes back. The fixture supplies a runtime, whose resources
// every load is given, and a journal in which the test's Probe components record their events.
// Loading only builds a scene; its components are expected to run once the runtime has taken it
// over, so an empty journal shows that nothing ran. The last test goes the whole way, with the
// runtime itself asking for a bad file between frames.
const std::string kScenes = OSTWICK_TEST_DATA "/scenes/";

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string and no error, so the caller has to check for that.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The framework builds a new fixture for each test, so journal and runtime start fresh. The order
// of the members matters: the journal scope is set up before the harness and outlives it, so it is
// there for as long as the harness is.
class SceneFile : public ::testing::Test {
 protected:
  // Scene files name this component as "TestProbe", so the kind has to be registered before
  // anything is loaded. This runs once per test, so tests sharing a process add the same kind
  // again.
  SceneFile() { ComponentKinds::add(kindOf<test::Probe>()); }
  test::JournalScope js;
  test::Harness h;
};

// The checks on the scene come first, because the runtime takes it over near the end. What the
// journal holds after that shows the order in which the components come to life.
TEST_F(SceneFile, SetsEveryKindOfFieldAndBuildsTheHierarchy) {
  std::string error;
  auto scene = loadSceneFile(kScenes + "station.json", h.rt->resources(), error);
  // Everything below goes through the scene, so the test stops here if there is none and prints
  // the loader's reason.
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->name(), "Station");
  // Objects are picked by index below, up to the fourth, so their number is settled first.
  ASSERT_EQ(scene->objects().size(), 4u);
  SceneObject& station = *scene->objects()[0];
  SceneObject& sign = *scene->objects()[1];
  SceneObject& hub = *scene->objects()[2];
  EXPECT_EQ(sign.parent(), &station);
  EXPECT_EQ(station.children(), std::vector<SceneObject*>{&sign});
  EXPECT_EQ(sign.tag(), "Sign");
  EXPECT_FALSE(hub.activeSelf());
  EXPECT_EQ(sign.localPosition(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(sameRotation(sign.localRotation(), Quat::fromEulerDegrees({0, 90, 0})));
  EXPECT_EQ(sign.localScale(), (Vec3{2, 2, 2}));
  // The sign's own position is (1, 2, 0), so a world y of 1 and z of -10 can only come from
  // applying the parent's transform. The tolerance leaves room for float rounding.
  Vec3 world = sign.position();
  EXPECT_NEAR(world.y, 1, 1e-5f);
  EXPECT_NEAR(world.z, -10, 1e-5f);

  auto* p = sign.find<test::Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->label, "sign");
  EXPECT_EQ(p->speed, 3);
  EXPECT_EQ(p->count, -7);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->target, &station);
  // The hub stands after the sign in the list and is inactive, yet the reference finds its
  // component. References therefore cannot be settled while the objects are still being read one
  // by one.
  EXPECT_EQ(p->partner, hub.find<test::Probe>());
  // The empty entry in the middle keeps its slot, so the entries after it stay at the index the
  // file gave them.
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0], &station);
  EXPECT_FALSE(p->targets[1]);
  ASSERT_TRUE(p->targets[2]);
  EXPECT_TRUE(p->targets[2]->isTemplate()) << "a list may name templates";
  ASSERT_TRUE(p->material);
  EXPECT_EQ(p->material->name(), "trainMat");
  EXPECT_EQ(p->material->colour, (Rgba{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(p->material->emission, (Rgba{0, 0.5f, 0, 1}));
  EXPECT_EQ(p->material->texture("_MainTex")->path(), "Image/train_clean");
  // A texture the material does not have comes back empty, not as a placeholder.
  EXPECT_FALSE(p->material->texture("_EmissionMap"));
  ASSERT_EQ(p->clips.size(), 2u);
  EXPECT_EQ(p->clips[1]->path(), "Audio/door");
  EXPECT_EQ(p->tint, (Rgba{0.54509807f, 0, 0, 1}));
  EXPECT_EQ(p->offset, (Vec3{1.5f, -2, 3}));
  EXPECT_EQ(p->picture->path(), "Image/station3_01");
  EXPECT_EQ(hub.find<Light>()->colour, (Rgba{1, 0, 0, 1}));
  EXPECT_FALSE(scene->objects()[3]->find<test::Probe>()->target);

  // Templates form a hierarchy of their own, apart from the scene's objects: the second is a child
  // of the first.
  ASSERT_EQ(scene->templates().size(), 2u);
  EXPECT_EQ(scene->templates()[1]->parent(), scene->templates()[0].get());
  EXPECT_FALSE(scene->findAnyByName("Can")) << "templates stay out of the scene";
  EXPECT_EQ(scene->templates()[0]->find<test::Probe>()->speed, 1);

  // Loaded, it is created in scene order; the inactive hub waits to start.
  h.rt->loadScene(std::move(scene));
  // The whole list is compared, so order and absence count as well. All three creations come
  // before the first startup, and there is no "Hub.startup".
  EXPECT_EQ(js.journal.events, (std::vector<std::string>{"Sign.create", "Hub.create", "Plain.create",
                                                         "Sign.startup", "Plain.startup"}));
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The members are bare pointers, which works because each row is
// filled with string literals.
struct BadCase {
  const char* name;
  const char* json;
  const char* pointer;  // where the reading stopped, or the entry that is wrong
  const char* what;     // part of the reason
};

// SceneFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSceneFile : public SceneFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFile, GivesOneErrorNamingTheFilePlaceAndReasonAndNoScene) {
  const BadCase& tc = GetParam();
  std::string error;
  // The text is handed over directly; the path serves as the name that the error has to begin
  // with.
  auto scene = loadSceneText(tc.json, "tests/data/bad.json", h.rt->resources(), error);
  EXPECT_FALSE(scene);
  // The expected beginning is the file, then the place. For the ShortVector row it is
  // "tests/data/bad.json: /objects/0/components/0/fields/offset: ". An empty pointer would leave
  // out the place and its colon.
  std::string head =
      std::string("tests/data/bad.json: ") + (*tc.pointer ? std::string(tc.pointer) + ": " : "");
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(error.rfind(head, 0), 0u) << error;
  EXPECT_TRUE(test::contains(error, tc.what)) << error;
  // Holds even when the fault quotes text from the file: the row with a newline in a key expects
  // it written as \n.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_TRUE(js.journal.events.empty()) << "nothing of a bad scene runs";
}

// Puts a fields object into a scene with a single probe, by joining neighbouring string literals;
// the argument must therefore be a literal itself. The object has the id "a", so a row can refer
// to it: in ["a", "b"] only the second entry fails, at /targets/1.
#define OBJ(fields) \
  R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "TestProbe", "fields": )" fields "}]}]}"

// Malformed text is reported at the value being read: "posi" is cut before the key is complete, so
// the place is still /objects/0. In a pointer "/" becomes ~1 and "~" becomes ~0, so the key a/b~
// reads a~1b~0. The number limits differ: 1e999 is too big for a double and fails in parsing,
// while -1e39 fits a double but not a float (about 3.4e38). 18446744073709551615 is 2^64 - 1;
// converted to a signed integer it would turn into -1 and seem to fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadCase{"MalformedJson", R"({"objects": [)", "/objects/0", "malformed JSON"},
        BadCase{"TrailingComma", R"({"objects": [],})", "/", "malformed JSON"},
        BadCase{"CutInAKey", R"({"objects": [{"name": "A", "posi)", "/objects/0", "malformed JSON"},
        BadCase{"TextAfterTheDocument", R"({"objects": []} {})", "/", "malformed JSON"},
        BadCase{"KeyGivenTwice", R"({"objects": [{"name": "A", "name": "B"}]})", "/objects/0/name",
                "the key \"name\" is given twice"},
        BadCase{"EntryGivenTwice", R"({"objects": [], "objects": []})", "/objects", "given twice"},
        BadCase{"NumberBeyondDouble", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
                "/objects/0/position/0", "number overflow"},
        BadCase{"NumberBeyondFloat", R"({"objects": [{"name": "A", "position": [0, 0, -1e39]}]})",
                "/objects/0/position/2", "outside the range of a float"},
        // An object's own entries, each named by its place.
        BadCase{"NumberForAName", R"({"objects": [{"name": 4}]})", "/objects/0/name",
                "expected a text, found number"},
        BadCase{"NumberForAnId", R"({"objects": [{"name": "A", "id": 4}]})", "/objects/0/id",
                "expected a text"},
        BadCase{"FlagForAParent", R"({"objects": [{"name": "A", "parent": true}]})", "/objects/0/parent",
                "expected a text, found boolean"},
        BadCase{"ListForATag", R"({"objects": [{"name": "A", "tag": []}]})", "/objects/0/tag",
                "expected a text"},
        BadCase{"ShortRotation", R"({"objects": [{"name": "A", "rotation": [1, 2]}]})", "/objects/0/rotation",
                "expected a vector [x, y, z]"},
        BadCase{"TextInAScale", R"({"objects": [{"name": "A", "scale": [1, "a", 1]}]})", "/objects/0/scale/1",
                "expected a number, found string"},
        BadCase{"NumberForAKind", R"({"objects": [{"name": "A", "components": [{"kind": 1}]}]})",
                "/objects/0/components/0/kind", "expected a text"},
        BadCase{"TextInAColour", R"({"materials": [{"id": "m", "colour": [1, 1, "x"]}]})",
                "/materials/0/colour/2", "expected a number"},
        BadCase{"FieldBeyondFloat", OBJ(R"({"speed": 3.5e38})"), "/objects/0/components/0/fields/speed",
                "outside the range of a float"},
        BadCase{"ColourBeyondFloat", R"({"materials": [{"id": "m", "colour": [1, 1, 1e300]}]})",
                "/materials/0/colour/2", "outside the range of a float"},
        BadCase{
            "UnknownMotion",
            R"({"objects": [{"name": "A", "components": [{"kind": "Body", "fields": {"motion": "flying"}}]}]})",
            "/objects/0/components/0/fields/motion",
            R"(expected one of "static", "kinematic", "dynamic", found "flying")"},
        BadCase{
            "UnknownColliderShape",
            R"({"objects": [{"name": "A", "components": [{"kind": "Collider", "fields": {"shape": "Box"}}]}]})",
            "/objects/0/components/0/fields/shape", R"(found "Box")"},
        BadCase{
            "UnknownLightType",
            R"({"objects": [{"name": "A", "components": [{"kind": "Light", "fields": {"type": "laser"}}]}]})",
            "/objects/0/components/0/fields/type", R"(expected one of "point", "spot", "directional")"},
        BadCase{
            "UnknownShape",
            R"({"objects": [{"name": "A", "components": [{"kind": "MeshRenderer", "fields": {"shape": "dragon"}}]}]})",
            "/objects/0/components/0/fields/shape", R"("sphere", found "dragon")"},
        BadCase{"NestedTooDeep",
                R"({"objects": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)",
                "/objects/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
                "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
                "nests deeper than 64 levels"},
        BadCase{"KeyWithASlash", R"({"objects": [{"name": "A", "a/b~": 1}]})", "/objects/0/a~1b~0",
                "unknown object entry"},
        BadCase{"KeyWithANewline", R"({"objects": [{"name": "A", "a\nb": 1}]})", "/objects/0/a\\nb",
                "unknown object entry \"a\\nb\""},
        BadCase{"WordWithAControlCharacter", R"({"objects": [{"name": "A", "components": [{"kind": "Body",
                "fields": {"motion": "fly\u0007"}}]}]})",
                "/objects/0/components/0/fields/motion", "found \"fly\\u0007\""},
        BadCase{"NotAnObject", "[1, 2]", "/", "one JSON object"},
        BadCase{"UnknownEntry", R"({"objekts": []})", "/objekts", "unknown entry \"objekts\""},
        BadCase{"UnknownKind", R"({"objects": [{"name": "A", "components": [{"kind": "Teleporter"}]}]})",
                "/objects/0/components/0/kind", "unknown component kind \"Teleporter\""},
        BadCase{"ComponentWithoutKind", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
                "/objects/0/components/0", "needs a \"kind\""},
        BadCase{"UnknownField", OBJ(R"({"sped": 3})"), "/objects/0/components/0/fields/sped",
                "\"TestProbe\" has no field \"sped\""},
        BadCase{"TextForANumber", OBJ(R"({"speed": "fast"})"), "/objects/0/components/0/fields/speed",
                "expected a number, found string"},
        BadCase{"FractionForAnInteger", OBJ(R"({"count": 2.5})"), "/objects/0/components/0/fields/count",
                "expected an integer"},
        BadCase{"IntegerTooLarge", OBJ(R"({"count": 3000000000})"), "/objects/0/components/0/fields/count",
                "does not fit in 32 bits"},
        BadCase{"HugeUnsignedInteger", OBJ(R"({"count": 18446744073709551615})"),
                "/objects/0/components/0/fields/count", "does not fit in 32 bits"},
        BadCase{"TextForAFlag", OBJ(R"({"flag": "yes"})"), "/objects/0/components/0/fields/flag",
                "expected a boolean, found string"},
        BadCase{"NullForAText", OBJ(R"({"label": null})"), "/objects/0/components/0/fields/label",
                "expected a text, found null"},
        BadCase{"ShortVector", OBJ(R"({"offset": [1, 2]})"), "/objects/0/components/0/fields/offset",
                "expected a vector [x, y, z]"},
        BadCase{"TextInAVector", OBJ(R"({"offset": [1, "a", 3]})"), "/objects/0/components/0/fields/offset/1",
                "expected a number"},
        BadCase{"NumberForAReference", OBJ(R"({"target": 5})"), "/objects/0/components/0/fields/target",
                "expected an object id"},
        BadCase{"ReferenceToNothing", OBJ(R"({"target": "nowhere"})"),
                "/objects/0/components/0/fields/target", "no object has the id \"nowhere\""},
        BadCase{"ListEntryToNothing", OBJ(R"({"targets": ["a", "b"]})"),
                "/objects/0/components/0/fields/targets/1", "no object has the id \"b\""},
        BadCase{"TextForAList", OBJ(R"({"targets": "a"})"), "/objects/0/components/0/fields/targets",
                "expected a list"},
        BadCase{"MaterialToNothing", OBJ(R"({"material": "paint"})"),
                "/objects/0/components/0/fields/material", "no material has the id \"paint\""},
        BadCase{
            "ComponentOfTheWrongKind",
            R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "TestProbe", "fields": {"partner": "b"}}]},
                                {"id": "b", "name": "B"}]})",
            "/objects/0/components/0/fields/partner", "carries no TestProbe"},
        BadCase{"PathLeavingTheResources", OBJ(R"({"picture": "../../etc/passwd"})"),
                "/objects/0/components/0/fields/picture", "would leave the resource folder"},
        BadCase{"ParentToNothing",
                R"({"objects": [{"id": "a", "name": "A"}, {"name": "B", "parent": "ghost"}]})",
                "/objects/1/parent", "no object has the id \"ghost\""},
        BadCase{"OwnParent", R"({"objects": [{"id": "a", "name": "A", "parent": "a"}]})", "/objects/0/parent",
                "cycle in the hierarchy"},
        BadCase{
            "CycleOfThree",
            R"({"objects": [{"id": "a", "name": "A", "parent": "c"}, {"id": "b", "name": "B", "parent": "a"},
                                {"id": "c", "name": "C", "parent": "b"}]})",
            "/objects/0/parent", "cycle in the hierarchy at \"A\""},
        BadCase{"TemplateUnderASceneObject",
                R"({"objects": [{"id": "a", "name": "A"}], "templates": [{"name": "T", "parent": "a"}]})",
                "/templates/0/parent", "cannot be parent and child"},
        BadCase{"IdUsedTwice", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
                "/objects/1/id", "used twice"},
        BadCase{"ObjectWithoutName", R"({"objects": [{"id": "a"}]})", "/objects/0", "needs a \"name\""},
        BadCase{"UnknownObjectEntry", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
                "/objects/0/positon", "unknown object entry \"positon\""},
        BadCase{"ActiveAsNumber", R"({"objects": [{"name": "A", "active": 1}]})", "/objects/0/active",
                "expected true or false"},
        BadCase{"MaterialWithoutId", R"({"materials": [{"colour": [1, 1, 1]}]})", "/materials/0",
                "needs an \"id\""}),
    [](const auto& info) { return std::string(info.param.name); });

#undef OBJ

// The JSON reader stops at a NUL as if the text ended there; the loader reads every byte.
TEST_F(SceneFile, BytesTheJsonReaderWouldSkipAreRefused) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes behind a NUL, where a string made from a plain literal would end
  // at it. Offsets count from 0: {"name":"ab"} is 13 bytes long, so the NUL after it is byte 13.
  // The last case has no NUL and checks that text after blank lines still gets the parser's own
  // message.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"name\":\"ab\"}\0garbage"s, "a NUL byte at byte 13"},
      {"{\"name\":\"a\0b\"}"s, "a NUL byte at byte 10"},
      {"\0"s, "a NUL byte at byte 0"},
      {"{\"name\":\"ab\"}\n\n}"s, "expected end of input"},
  };
  for (const auto& [text, what] : cases) {
    std::string error;
    EXPECT_FALSE(loadSceneText(text, "nul.json", h.rt->resources(), error));
    // The place is the top of the document in each case, even for the NUL inside the value of
    // "name".
    EXPECT_EQ(error.rfind("nul.json: /: malformed JSON: ", 0), 0u) << error;
    EXPECT_TRUE(test::contains(error, what)) << error;
  }
}

// Numbers that no JSON text can hold (a document built in the program) are refused as well,
// and whatever the JSON library would throw stays inside the loader.
TEST_F(SceneFile, ADocumentBuiltInTheProgramIsCheckedLikeAFile) {
  using nlohmann::json;
  // The error is the whole expected line, compared for equality and not just searched for a part.
  struct Case {
    json doc;
    std::string error;
  };
  // The library turns a braced list into an object when each entry is a pair that starts with a
  // text, and into an array otherwise. So {"name", "A"} becomes an entry, and the three numbers of
  // a position become a list.
  const Case cases[] = {
      {{{"objects", {{{"name", "A"}, {"position", {std::nan(""), 0, 0}}}}}},
       "made: /objects/0/position/0: the number nan is outside the range of a float"},
      {{{"objects", {{{"name", "A"}, {"scale", {1, -HUGE_VAL, 1}}}}}},
       "made: /objects/0/scale/1: the number -inf is outside the range of a float"},
      {{{"objects", {{{"name", "A"}, {"position", {0, 1e39, 0}}}}}},
       "made: /objects/0/position/1: the number 1e+39 is outside the range of a float"},
  };
  for (const auto& c : cases) {
    std::string error;
    // No text is parsed on this path, so the parser's own overflow check cannot help; the range
    // has to be checked where the numbers are turned into floats.
    EXPECT_FALSE(loadSceneJson(c.doc, "made", h.rt->resources(), error));
    EXPECT_EQ(error, c.error);
  }
}

// The content is well-formed JSON, so its size is the only thing that can be wrong with it.
TEST_F(SceneFile, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
  // A name of this process's own: suites of other checkouts may run beside this one.
  const std::string path = ::testing::TempDir() + "ostwick_big_scene_" + std::to_string(getpid()) + ".json";
  {
    // The stream lives in a block of its own, so it is flushed and closed before the loader looks
    // at the file.
    std::ofstream out(path, std::ios::binary);
    out << "{\"name\": \"";
    // With the 10 bytes written before and the 2 after, the file is 12 bytes over the limit.
    out << std::string(kMaxSceneBytes, 'a') << "\"}";
  }
  std::string error;
  EXPECT_FALSE(loadSceneFile(path, h.rt->resources(), error));
  EXPECT_EQ(error, path + ": /: the file is larger than " + std::to_string(kMaxSceneBytes) + " bytes");
  // The checks above are EXPECTs, which carry on after a failure, so the big file is removed then
  // too.
  std::filesystem::remove(path);
}

TEST_F(SceneFile, AFileThatCannotBeReadIsNamedWithTheReason) {
  // These errors have no file and place in front; the path stands inside the reason. The second
  // case is a directory, which some systems let a program open for reading, so a failed open alone
  // would not catch it.
  const std::pair<std::string, std::string> cases[] = {
      {kScenes + "missing.json", "no file at \"" + kScenes + "missing.json\""},
      {kScenes, "\"" + kScenes + "\" is not a regular file"},
  };
  for (const auto& [path, reason] : cases) {
    std::string error;
    EXPECT_FALSE(loadSceneFile(path, h.rt->resources(), error));
    EXPECT_EQ(error, reason);
  }
}

// Every cut-off or damaged version of a good file loads or fails cleanly; none crashes.
TEST_F(SceneFile, DamagedFilesNeverCrashTheLoader) {
  // The white space at the end is trimmed below, because a cut that lost nothing else would leave
  // a complete document. After that, each shorter version lacks at least the last closing brace.
  std::string good = readFile(kScenes + "station.json");
  while (!good.empty() && std::isspace(static_cast<unsigned char>(good.back()))) good.pop_back();
  // With an empty text the loop below would not run, and 0 failures would equal a size of 0 and
  // pass.
  ASSERT_FALSE(good.empty());
  std::size_t failures = 0;
  // Stops one short of the full length, so the undamaged text is never tried; the first round
  // gives the loader an empty text.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    if (!loadSceneText(good.substr(0, n), "cut.json", h.rt->resources(), error)) ++failures;
  }
  EXPECT_EQ(failures, good.size()) << "a cut-off file is never a scene";
  Random r;
  // A fixed seed gives the same damaged texts on each run, so a failure can be repeated.
  r.seed(2024);
  // Characters that mean something in JSON, so the damage tends to hit its structure. "0-9" is no
  // range here but the three characters 0, - and 9.
  const std::string noise = "{}[]\",:0-9.enull\\ ";
  for (int i = 0; i < 3000; ++i) {
    std::string damaged = good;
    for (int k = 0; k < 3; ++k) {
      // Both draws are used directly as indexes, so range has to stay below its second argument;
      // the text is known not to be empty.
      auto at = static_cast<std::size_t>(r.range(0, static_cast<std::int32_t>(damaged.size())));
      damaged[at] = noise[static_cast<std::size_t>(r.range(0, static_cast<std::int32_t>(noise.size())))];
    }
    std::string error;
    auto scene = loadSceneText(damaged, "damaged.json", h.rt->resources(), error);
    // Either outcome is allowed, since three changed characters may leave a valid scene, or even
    // the same text if each one hits its own like. A refusal must still name the file.
    EXPECT_TRUE(scene || test::contains(error, "damaged.json: ")) << error;
  }
  // Holds for the damaged texts that did load as well, as none of those scenes was given to the
  // runtime.
  EXPECT_TRUE(js.journal.events.empty());
}

// A bad file asked for while a scene runs: the running scene goes on, nothing of the bad one
// was created, and the error line names the file and the place.
TEST_F(SceneFile, ABadFileNeverLeavesHalfASceneRunning) {
  // The runtime calls this when a scene is asked for by file name. It captures the fixture, which
  // owns the runtime and so outlives the callback.
  h.rt->sceneSource = [this](const std::string& file, std::string& error) {
    return loadSceneFile(file, h.rt->resources(), error);
  };
  h.object("Menu").add<test::Probe>();
  h.load();
  // Drops what the running scene recorded while starting, so only the events of the frames below
  // remain.
  js.journal.clear();
  h.rt->loadSceneAsync(kScenes + "half_bad.json");
  // The bad file is dealt with somewhere in these frames, and the running scene must not miss one
  // of them.
  h.frames(3);
  EXPECT_EQ(h.rt->scene()->name(), "Test");
  // Exactly one event for each frame, and none from an object of the bad file, whose fault lies in
  // its second object.
  EXPECT_EQ(js.journal.events, (std::vector<std::string>{"Menu.frame", "Menu.frame", "Menu.frame"}));
  // The error is reported once and not again on each frame. ASSERT also protects the indexing
  // below.
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_TRUE(test::contains(h.errors()[0],
                             "half_bad.json: /objects/1/components/0/fields/target: no object has "
                             "the id \"nowhere\""))
      << h.errors()[0];
}

}  // namespace
}  // namespace ow
