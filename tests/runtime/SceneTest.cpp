// Scene services: re-parenting that keeps world placement, tag look-ups, and loading a scene
// asynchronously (also while paused), with the scenario-style singleton registering anew.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>

#include "platform/scene/KindIndex.h"
#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

struct Placement {
  Vec3 position{};
  float yaw = 0;
  Vec3 scale{1, 1, 1};
};

struct ReparentCase {
  const char* name;
  std::optional<Placement> from;  // the old parent, or the top level
  Placement child;                // local to the old parent
  std::optional<Placement> to;    // the new parent, or the top level
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

void place(SceneObject& o, const Placement& p) {
  o.setLocalPosition(p.position);
  o.setLocalEulerDegrees({0, p.yaw, 0});
  o.setLocalScale(p.scale);
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_P(Reparent, KeepsWorldPositionRotationAndScale) {
  const ReparentCase& tc = GetParam();
  test::Harness h;
  SceneObject* from = tc.from ? &h.object("From") : nullptr;
  SceneObject* to = tc.to ? &h.object("To") : nullptr;
  if (from) place(*from, *tc.from);
  if (to) place(*to, *tc.to);
  SceneObject& child = h.object("Player", from);
  place(child, tc.child);
  h.load();
  const Vec3 pos = child.position();
  const Quat rot = child.rotation();
  const Vec3 scale = child.lossyScale();

  child.setParent(to);
  EXPECT_EQ(child.parent(), to);
  if (to) {
    EXPECT_EQ(to->children().back(), &child);
  }
  if (from) {
    EXPECT_TRUE(from->children().empty());
  }
  expectNear(child.position(), pos, "position");
  EXPECT_TRUE(sameRotation(child.rotation(), rot, 1e-4f));
  expectNear(child.lossyScale(), scale, "scale");

  // Placed under the new parent: it follows it from now on.
  if (to) {
    to->setPosition(to->position() + Vec3{0, 0, 10});
    expectNear(child.position(), pos + Vec3{0, 0, 10}, "follows the new parent");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reparent,
    ::testing::Values(
        ReparentCase{"OntoATranslatedParent", std::nullopt, {{1, 2, 3}, 0, {1, 1, 1}}, Placement{{10, 0, 0}}},
        ReparentCase{"OntoATurnedParent", std::nullopt, {{1, 0, 0}, 30, {1, 1, 1}}, Placement{{0, 0, 5}, 90}},
        ReparentCase{
            "OntoAScaledParent", std::nullopt, {{2, 2, 2}, 0, {1, 3, 1}}, Placement{{1, 1, 1}, 0, {2, 2, 2}}},
        ReparentCase{"FromOneTrainToAnother",
                     Placement{{0, -1, -10}, 30},
                     {{2, 0, 0}, 45, {1, 2, 1}},
                     Placement{{5, 5, 5}, -60, {0.5f, 0.5f, 0.5f}}},
        ReparentCase{
            "ToTheTopLevel", Placement{{3, 0, 0}, 90, {2, 2, 2}}, {{1, 0, 0}, 10, {1, 1, 1}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The world placement is kept between changes; whatever changes above an object, what it
// gives is what working it out afresh from the local placements gives, to the last bit.
TEST(Scene, AWorldPlacementFollowsEveryChangeAboveIt) {
  test::Harness h;
  SceneObject& root = h.object("Root");
  SceneObject& other = h.object("Other");
  SceneObject& middle = h.object("Middle", &root);
  SceneObject& leaf = h.object("Leaf", &middle);
  place(root, {{1, 2, 3}, 20, {1, 1, 1}});
  place(other, {{-4, 0, 9}, -70, {2, 2, 2}});
  place(middle, {{0, 1, 0}, 45, {1, 2, 1}});
  place(leaf, {{0.5f, 0, 2}, 10, {1, 1, 1}});
  h.load();
  const std::function<Affine(const SceneObject&)> afresh = [&](const SceneObject& o) {
    const Affine local = Affine::trs(o.localPosition(), o.localRotation(), o.localScale());
    return o.parent() ? afresh(*o.parent()) * local : local;
  };
  auto same = [&](const char* after) {
    const Affine got = leaf.worldMatrix(), want = afresh(leaf);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(got.m[r][c], want.m[r][c]) << after;
    EXPECT_EQ(got.t.x, want.t.x) << after;
    EXPECT_EQ(got.t.y, want.t.y) << after;
    EXPECT_EQ(got.t.z, want.t.z) << after;
    EXPECT_EQ(leaf.position().z, leaf.parent()->worldMatrix().point(leaf.localPosition()).z) << after;
  };
  same("nothing");
  const std::function<void()> changes[] = {
      [&] { root.setLocalPosition({1, 2, 4}); }, [&] { middle.setLocalEulerDegrees({0, 50, 0}); },
      [&] { middle.setLocalScale({1, 3, 1}); },  [&] { root.setPosition({7, 7, 7}); },
      [&] { middle.setParent(&other, false); },  [&] { other.setLocalEulerDegrees({10, 0, 0}); },
      [&] { leaf.setLocalPosition({0, 0, 1}); }, [&] { leaf.setParent(&root); },
  };
  const char* names[] = {"root moved",   "middle turned",   "middle scaled", "root put elsewhere",
                         "middle moved", "new root turned", "leaf moved",    "leaf reparented"};
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    changes[i]();
    same(names[i]);
  }
}

TEST(Scene, ReparentingOntoADescendantIsRefused) {
  test::Harness h;
  auto& a = h.object("A");
  auto& b = h.object("B", &a);
  h.load();
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

// What a backend that follows placements is told: each moved object once per round, in the
// order of first change, a parent's move without its children's, never a destroyed object;
// and which subtrees had something below them move.
TEST(Scene, MovedObjectsAreListedOncePerRoundAndDestroyedOnesDropped) {
  test::Harness h;
  auto& a = h.object("A");
  auto& b = h.object("B", &a);
  auto& c = h.object("C");
  h.load();
  std::vector<SceneObject*> moved;
  h.scene->takeMoved(moved);
  const std::uint64_t below = a.belowStamp();

  c.setPosition({1, 0, 0});
  a.setPosition({0, 1, 0});
  c.setPosition({2, 0, 0});
  h.scene->takeMoved(moved);
  EXPECT_EQ(moved, (std::vector<SceneObject*>{&c, &a}));
  EXPECT_EQ(a.belowStamp(), below) << "A itself moved, nothing below it";

  b.setLocalPosition({0, 0, 1});
  EXPECT_GT(a.belowStamp(), below);
  h.scene->destroy(c);
  c.setPosition({3, 0, 0});
  h.frame(0.02f);  // destroyed objects go at the end of the frame
  h.scene->takeMoved(moved);
  EXPECT_EQ(moved, (std::vector<SceneObject*>{&b}));
  h.scene->takeMoved(moved);
  EXPECT_TRUE(moved.empty());
}

// Caches keyed on a scene and its structure (the renderer's list of what to draw) must not take
// a new scene made where an old one stood in memory, built the same way, for the old one.
TEST(Scene, ANewSceneInAnOldOnesPlaceNeverRepeatsItsSerialOrStructureEpoch) {
  std::optional<Scene> scene;
  auto build = [&] {
    scene.emplace("Room");
    scene->createObject("Lamp");
    scene->createObject("Crate");
    return std::make_pair(scene->structureEpoch(), scene->serial());
  };
  const auto first = build();
  const Scene* where = &*scene;
  scene.reset();
  const auto second = build();
  ASSERT_EQ(&*scene, where);
  EXPECT_NE(second.first, first.first);
  EXPECT_NE(second.second, first.second);
}

// The index of one kind serves a question asked at every step: it must follow components that
// come and go, and never hand out one that was destroyed.
TEST(Scene, AKindsIndexFollowsItsComponentsComingAndGoing) {
  test::Harness h;
  test::Probe& first = h.object("First").add<test::Probe>();
  h.object("Plain");
  test::Probe& second = h.object("Second").add<test::Probe>();
  h.load();
  KindIndex<test::Probe> index;
  EXPECT_EQ(index.in(*h.scene), (std::vector<const test::Probe*>{&first, &second}));
  test::Probe& third = h.object("Third").add<test::Probe>();
  EXPECT_EQ(index.in(*h.scene), (std::vector<const test::Probe*>{&first, &second, &third}));
  h.scene->destroy(first.object());
  EXPECT_EQ(index.in(*h.scene), (std::vector<const test::Probe*>{&second, &third}));
  h.frame();  // the destroyed object and its probe go
  EXPECT_EQ(index.in(*h.scene), (std::vector<const test::Probe*>{&second, &third}));
  test::Harness other;
  test::Probe& elsewhere = other.object("Elsewhere").add<test::Probe>();
  other.load();
  EXPECT_EQ(index.in(*other.scene), (std::vector<const test::Probe*>{&elsewhere}));
}

TEST(Scene, TagLookUpsSeeActiveObjectsOnlyInSceneOrder) {
  test::Harness h;
  auto tagged = [&](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
    SceneObject& o = h.object(name, parent);
    o.setTag("Light");
    return o;
  };
  tagged("Off").setActive(false);
  SceneObject& holder = h.object("Holder");
  holder.setActive(false);
  tagged("UnderOff", &holder);
  tagged("On1");
  SceneObject& doomed = tagged("Doomed");
  tagged("On2");
  h.scene->createTemplate("Template").setTag("Light");
  h.object("Plain");
  h.load();
  h.scene->destroy(doomed);

  auto names = [&] {
    std::vector<Ref<SceneObject>> found{Ref<SceneObject>(holder)};  // the look-up starts afresh
    h.scene->allActiveWithTag("Light", found);
    std::vector<std::string> out;
    for (auto& r : found) out.push_back(r->name());
    return out;
  };
  EXPECT_EQ(h.scene->firstActiveWithTag("Light")->name(), "On1");
  EXPECT_EQ(names(), (Events{"On1", "On2"}));
  EXPECT_FALSE(h.scene->mainCamera());
  EXPECT_FALSE(h.scene->findActiveByName("Off"));
  EXPECT_TRUE(h.scene->findAnyByName("Off"));

  holder.setActive(true);
  EXPECT_EQ(h.scene->firstActiveWithTag("Light")->name(), "UnderOff");
  EXPECT_EQ(names(), (Events{"UnderOff", "On1", "On2"}));
}

// A component that registers itself as the one instance while none is registered, as the
// game's scenario does.
class Hub : public Component {
 public:
  static constexpr std::string_view kKind = "TestHub";
  static inline Ref<Hub> instance;
  void onCreate() override {
    if (!instance) instance = Ref<Hub>(this);
  }
};

std::unique_ptr<Scene> freshScene(const std::string& name) {
  auto s = std::make_unique<Scene>(name);
  s->createObject("NewHub").add<Hub>();
  auto& p = s->createObject("Newcomer").add<test::Probe>();
  p.startup = [](test::Probe& self) { self.startRoutine(test::countingRoutine(self, "new", -1)); };
  return s;
}

struct LoadCase {
  const char* name;
  bool fromAFrame;   // asked inside a frame hook, or between frames (a test's click)
  int framesToLoad;  // frames that run before the new scene is in place
};

class AsyncLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(AsyncLoad, ReplacesTheSceneAtTheEndOfTheNextFrameEvenWhilePaused) {
  const LoadCase& tc = GetParam();
  test::JournalScope js;
  test::Harness h;
  h.rt->sceneSource = [](const std::string& name, std::string&) { return freshScene(name); };
  h.object("OldHub").add<Hub>();
  h.object("OldHub2").add<Hub>();
  auto& old = h.object("Menu").add<test::Probe>();
  old.startup = [](test::Probe& self) { self.startRoutine(test::countingRoutine(self, "old", -1)); };
  h.load();
  Ref<Hub> oldHub = Hub::instance;
  ASSERT_TRUE(oldHub);
  EXPECT_EQ(oldHub->object().name(), "OldHub") << "the first one created registers";
  h.frame();
  h.rt->time().timeScale = 0;  // the pause menu's button is pressed while paused
  if (tc.fromAFrame) {
    old.frame = [](test::Probe& self) {
      if (!self.flag) self.loadSceneAsync("Ostwick");
      self.flag = true;
    };
  } else {
    h.rt->loadSceneAsync("Ostwick");
  }
  Ref<test::Probe> oldRef(old);
  for (int i = 0; i < tc.framesToLoad; ++i) {
    ASSERT_EQ(h.rt->scene()->name(), "Test") << "still the old scene before frame " << i;
    js.journal.clear();
    h.frame();
  }
  // The old scene ran its whole last frame, routines too, then left.
  EXPECT_TRUE(js.journal.has("Menu.frame"));
  long lastOldStep = js.journal.indexOf("Menu.routine old " + std::to_string(tc.framesToLoad + 1));
  EXPECT_GE(lastOldStep, 0) << "routines resume while paused";
  EXPECT_GT(js.journal.indexOf("Menu.destroy"), lastOldStep);
  EXPECT_GT(js.journal.indexOf("Newcomer.create"), js.journal.indexOf("Menu.destroy"));
  EXPECT_TRUE(js.journal.has("Newcomer.startup")) << "started before the next frame";
  EXPECT_TRUE(js.journal.has("Newcomer.routine new 0"));
  ASSERT_NE(h.rt->scene(), nullptr);
  EXPECT_EQ(h.rt->scene()->name(), "Ostwick");
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldHub);
  ASSERT_TRUE(Hub::instance);
  EXPECT_EQ(Hub::instance->object().name(), "NewHub") << "the singleton registers again in the new scene";
  EXPECT_FALSE(h.rt->loadPending());

  js.journal.clear();
  h.frame();
  EXPECT_EQ(js.journal.events, (Events{"Newcomer.frame", "Newcomer.routine new 1"}));
  EXPECT_TRUE(h.errors().empty());
  Hub::instance.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, AsyncLoad,
                         ::testing::Values(LoadCase{"AskedInAFrameHook", true, 2},
                                           LoadCase{"AskedBetweenFrames", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncLoad, ASceneThatCannotBeMadeLeavesTheCurrentOneRunningWithOneErrorLine) {
  test::JournalScope js;
  test::Harness h;
  h.rt->sceneSource = [](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
    error = "no scene is called \"" + name + "\"";
    return nullptr;
  };
  h.object("Menu").add<test::Probe>();
  h.load();
  h.rt->loadSceneAsync("Nowhere");
  h.frames(3);
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_TRUE(test::contains(h.errors()[0], "\"Nowhere\"")) << h.errors()[0];
  EXPECT_EQ(h.rt->scene()->name(), "Test");
  EXPECT_EQ(js.journal.except(".create").size(), 4u) << "start-up and three frames";
  EXPECT_FALSE(js.journal.has("Menu.destroy"));
}

}  // namespace
}  // namespace ow
