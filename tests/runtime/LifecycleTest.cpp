// Lifecycle: creation in scene order, start-up before the first frame, components that arrive
// later, destruction when the scene is left, and handles that go absent with their targets.
#include <gtest/gtest.h>

#include "platform/ui/Widgets.h"
#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// B is a child of A, so scene order puts it between A and C. All creation hooks finish before the
// first start-up hook, which lets a start-up rely on every other component having been created.
TEST(Lifecycle, LoadCreatesEverythingInSceneOrderThenStartsEachBeforeTheFirstFrame) {
  test::JournalScope js;
  test::Harness h;
  auto& a = h.object("A");
  auto& b = h.object("B", &a);
  auto& c = h.object("C");
  auto& pa = a.add<test::Probe>();
  b.add<test::Probe>();
  c.add<test::Probe>();
  // Every object of the scene exists when the first creation hook runs.
  pa.create = [&](test::Probe& p) {
    if (h.scene->findAnyByName("C")->component<test::Probe>()) p.note("sees C");
  };
  h.load();
  EXPECT_EQ(js.journal.events,
            (Events{"A.create", "A.sees C", "B.create", "C.create", "A.startup", "B.startup", "C.startup"}));
  js.journal.clear();
  h.frames(2);
  EXPECT_EQ(js.journal.events, (Events{"A.frame", "B.frame", "C.frame", "A.frame", "B.frame", "C.frame"}));
}

// Creation does not wait for the object to be active, but start-up and frame hooks do. Once
// active, the component starts and gets its first frame hook within the same frame, and the second
// frame shows that it is not started again.
TEST(Lifecycle, ComponentsOfInactiveObjectsAreCreatedAtLoadAndStartedOnceActive) {
  test::JournalScope js;
  test::Harness h;
  auto& sleeper = h.object("Sleeper");
  sleeper.add<test::Probe>();
  sleeper.setActive(false);
  h.load();
  h.frame();
  EXPECT_EQ(js.journal.events, (Events{"Sleeper.create"}));
  sleeper.setActive(true);
  h.frames(2);
  EXPECT_EQ(js.journal.events,
            (Events{"Sleeper.create", "Sleeper.startup", "Sleeper.frame", "Sleeper.frame"}));
}

// A component added while the runtime runs is created at once and started before the frame
// hooks of the next frame, never run before that. One added by a physics report is one
// "created since the last frame" and so starts (and runs) in the same frame, after the report.
struct AddedCase {
  const char* name;
  // Arms the adder; `add` makes the new component.
  std::function<void(test::Probe& adder, std::function<void()> add, test::Harness& h)> arm;
  int framesUntilAdded;  // frames to run after the load for the addition to have happened
  bool runsInThatFrame;  // started and run in the frame that added it (physics reports only)
};

class AddedDuringFrame : public ::testing::TestWithParam<AddedCase> {};

// The addition is found in the journal by its note, and the event right after it must be the new
// component's creation. One more frame then shows when start-up and the first frame hook come.
TEST_P(AddedDuringFrame, IsCreatedAtOnceAndStartedBeforeItsFirstFrame) {
  const AddedCase& tc = GetParam();
  test::JournalScope js;
  test::Harness h;
  auto& adderObject = h.object("Adder");
  auto& adder = adderObject.add<test::Probe>();
  bool added = false;
  auto add = [&] {
    // Some adders, such as the frame hook, call this again in every later frame. The guard keeps
    // it to one new object, so the order of events stays easy to check.
    if (added) return;
    added = true;
    adder.note("adding");
    h.scene->createObject("New").add<test::Probe>();
  };
  tc.arm(adder, add, h);
  h.load();
  // Zero frames suit an addition made during the load itself. A frame of 0.05 s holds two physics
  // steps, so the contact case gets its report within one frame.
  h.frames(tc.framesUntilAdded, 0.05f);
  ASSERT_TRUE(added);
  // This is a reference to the journal's own list, so after the clear below it shows the events of
  // the next frame.
  Events& ev = js.journal.events;
  long at = js.journal.indexOf("Adder.adding");
  // These two checks guard the index at + 1 used below: the note must exist and something must
  // follow it.
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 1, static_cast<long>(ev.size()));
  EXPECT_EQ(ev[static_cast<std::size_t>(at) + 1], "New.create") << "created inside the call that added it";
  // Start-ups run after the physics steps but before hooks, delayed calls and routines. Only a
  // component added by a contact report is therefore in time for the start-ups of the same frame.
  EXPECT_EQ(js.journal.has("New.startup"), tc.runsInThatFrame);
  EXPECT_EQ(js.journal.has("New.frame"), tc.runsInThatFrame);

  js.journal.clear();
  h.frame(0.05f);
  if (tc.runsInThatFrame) {
    EXPECT_EQ(js.journal.indexOf("New.startup"), -1) << "started once";
  } else {
    EXPECT_EQ(ev.front(), "New.startup") << "started before the frame hooks of the next frame";
  }
  long adderFrame = js.journal.indexOf("Adder.frame");
  long newFrame = js.journal.indexOf("New.frame");
  ASSERT_GE(newFrame, 0);
  EXPECT_LT(adderFrame, newFrame) << "frame hooks run in creation order";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, AddedDuringFrame,
    ::testing::Values(AddedCase{"StartupHookAtLoad",
                                [](test::Probe& a, std::function<void()> add, test::Harness&) {
                                  // The hook takes its own copy of add, since the parameter is
                                  // gone by the time the hook runs.
                                  a.startup = [add](test::Probe&) { add(); };
                                },
                                0, false},
                      AddedCase{"FrameHook",
                                [](test::Probe& a, std::function<void()> add, test::Harness&) {
                                  a.frame = [add](test::Probe&) { add(); };
                                },
                                1, false},
                      AddedCase{"DelayedCall",
                                [](test::Probe& a, std::function<void()> add, test::Harness&) {
                                  // With no delay the call is due in the first frame, after that
                                  // frame's start-ups and frame hooks have run, so the new
                                  // component waits for the next frame.
                                  a.startup = [](test::Probe& p) { p.callLater("Ping", 0); };
                                  a.ping = [add](test::Probe&) { add(); };
                                },
                                1, false},
                      AddedCase{"RoutineStep",
                                [](test::Probe& a, std::function<void()> add, test::Harness&) {
                                  a.startup = [add](test::Probe& p) {
                                    // The function is passed as a parameter because a coroutine
                                    // keeps copies of its parameters but not of its lambda's
                                    // captures. The lambda is a temporary that is gone once this
                                    // statement ends, so a captured function would dangle when the
                                    // routine resumes.
                                    p.startRoutine([](std::function<void()> f) -> Routine {
                                      // Without this wait the addition would happen inside
                                      // startRoutine, during the load, and repeat the start-up
                                      // case.
                                      co_await nextFrame;
                                      f();
                                    }(add));
                                  };
                                },
                                1, false},
                      AddedCase{"ContactReport",
                                [](test::Probe& a, std::function<void()> add, test::Harness& h) {
                                  auto& mine = a.object().add<Collider>();
                                  auto& wall = h.object("Wall").add<Collider>();
                                  // The contact is set up before the load, so it begins in the
                                  // first physics step of the first frame.
                                  h.physics->touch(mine, wall);
                                  a.contactBegin = [add](test::Probe&, const Contact&) { add(); };
                                },
                                1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies of a template come into the scene whole: the creation hooks of the copy run inside
// the copying call, once the copy has all its children and stands where it was put.
TEST(Lifecycle, CopyOfATemplateIsCreatedWholeInPlaceAndStartedBeforeTheNextFrame) {
  // A template with one child is copied twice from a frame hook. The copies' creation hooks must
  // fall between "copying" and "copied", their start-up must wait for the next frame, and changes
  // to one copy must not reach the other or the template.
  test::JournalScope js;
  test::Harness h;
  SceneObject& can = h.scene->createTemplate("Can");
  can.setTag("Prop");
  SceneObject& label = h.scene->createTemplate("Label", &can);
  label.setLocalPosition({0, 1, 0});
  auto& canProbe = can.add<test::Probe>();
  // The speed and the creation hook are set on the template's probe and carried over to the
  // copies, where the hook first runs.
  canProbe.speed = 3;
  canProbe.create = [](test::Probe& p) {
    Vec3 at = p.object().position();
    p.note(fmt::format("at {} {} {} with {} child", at.x, at.y, at.z, p.object().children().size()));
  };
  label.add<test::Probe>();
  auto& adder = h.object("Machine").add<test::Probe>();
  Ref<SceneObject> first, second;
  adder.frame = [&](test::Probe& p) {
    // The handle is true once the first copy exists, so later frames copy nothing more.
    if (first) return;
    p.note("copying");
    first = h.scene->copyOf(can, {16.8f, -0.325f, 84.914f}, Quat::fromEulerDegrees({0, 90, 0}));
    second = h.scene->copyOf(can, {0, 0, 0}, Quat{});
    p.note("copied");
  };
  h.load();
  EXPECT_EQ(js.journal.events, (Events{"Machine.create", "Machine.startup"})) << "a template gets no hooks";
  h.frame();
  EXPECT_EQ(js.journal.events,
            (Events{"Machine.create", "Machine.startup", "Machine.frame", "Machine.copying", "Can.create",
                    "Can.at 16.8 -0.325 84.914 with 1 child", "Label.create", "Can.create",
                    "Can.at 0 0 0 with 1 child", "Label.create", "Machine.copied"}));
  js.journal.clear();
  // The four start-ups come first, in creation order. Machine leads the frame hooks because its
  // probe is older than the copies.
  h.frame();
  EXPECT_EQ(js.journal.events,
            (Events{"Can.startup", "Label.startup", "Can.startup", "Label.startup", "Machine.frame",
                    "Can.frame", "Label.frame", "Can.frame", "Label.frame"}));

  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->parent(), nullptr) << "copies stand at the top level";
  EXPECT_EQ(first->tag(), "Prop");
  ASSERT_EQ(first->children().size(), 1u);
  SceneObject& copiedLabel = *first->children()[0];
  EXPECT_NE(&copiedLabel, &label);
  EXPECT_EQ(copiedLabel.localPosition(), (Vec3{0, 1, 0}));
  // The label sits 1 above its parent, and a turn about the vertical axis leaves that offset
  // alone, so its height is -0.325 + 1 = 0.675. The comparison allows for rounding in the
  // transforms.
  Vec3 labelAt = copiedLabel.position();
  EXPECT_NEAR(labelAt.x, 16.8f, 1e-4f);
  EXPECT_NEAR(labelAt.y, 0.675f, 1e-4f);
  EXPECT_NEAR(labelAt.z, 84.914f, 1e-4f);

  // The copies are scene objects of their own; the template stays out of the scene.
  auto* firstProbe = first->find<test::Probe>();
  ASSERT_NE(firstProbe, nullptr);
  EXPECT_NE(firstProbe, &canProbe);
  EXPECT_EQ(firstProbe->speed, 3);
  firstProbe->speed = 9;
  EXPECT_EQ(second->find<test::Probe>()->speed, 3);
  EXPECT_EQ(canProbe.speed, 3);
  EXPECT_FALSE(canProbe.started());
  std::vector<Ref<SceneObject>> props;
  h.scene->allActiveWithTag("Prop", props);
  // The template carries the same tag, so a count of two also shows that the search does not find
  // templates.
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0], first);
  EXPECT_EQ(props[1], second);
}

// What becomes absent when something is destroyed, and what does not.
struct AbsentCase {
  const char* name;
  std::function<void(test::Harness& h, SceneObject& parent)> destroy;
  bool parentGone, childGone, siblingGone, materialGone;
};

class HandlesAfterDestruction : public ::testing::TestWithParam<AbsentCase> {};

// Each case takes handles to two objects in a family, an unrelated sibling and a material, then
// destroys something. Objects take their children with them, while a material stays until the
// scene is left.
TEST_P(HandlesAfterDestruction, AreAbsentAtOnceAndThrowWhenUsed) {
  const AbsentCase& tc = GetParam();
  test::JournalScope js;
  test::Harness h;
  auto& parent = h.object("Parent");
  auto& child = h.object("Child", &parent);
  auto& sibling = h.object("Sibling");
  parent.add<test::Probe>();
  child.add<test::Probe>();
  sibling.add<test::Probe>();
  Material& mat = h.scene->createMaterial("paint");
  h.load();
  h.frame();
  // The handles are taken while everything still exists. After the destruction the plain
  // references may dangle, so from there on the test asks only the handles.
  Ref<SceneObject> rParent(parent), rChild(child), rSibling(sibling);
  Ref<test::Probe> cParent = parent.component<test::Probe>(), cChild = child.component<test::Probe>();
  Ref<Material> rMat(mat);
  ASSERT_TRUE(rParent && rChild && rSibling && cParent && cChild && rMat);

  js.journal.clear();
  tc.destroy(h, parent);
  EXPECT_EQ(rParent.present(), !tc.parentGone);
  EXPECT_EQ(cParent.present(), !tc.parentGone);
  EXPECT_EQ(rChild.present(), !tc.childGone);
  EXPECT_EQ(cChild.present(), !tc.childGone);
  EXPECT_EQ(rSibling.present(), !tc.siblingGone);
  EXPECT_EQ(rMat.present(), !tc.materialGone);
  if (tc.parentGone) {
    // The journal was cleared just before and no frame has run since, so the destruction hook must
    // have run inside the destroying call.
    EXPECT_TRUE(js.journal.has("Parent.destroy"));
    EXPECT_THROW((void)rParent->name(), MissingReference);
    EXPECT_THROW((void)cParent->speed, MissingReference);
  }
  if (tc.childGone) {
    EXPECT_TRUE(js.journal.has("Child.destroy"));
  }
  EXPECT_EQ(js.journal.has("Sibling.destroy"), tc.siblingGone);

  // The destroyed ones run no more; the rest go on.
  js.journal.clear();
  // After the scene is left there is none to run a frame in, and the two checks below then expect
  // no frame events at all.
  if (h.rt->scene()) h.frame();
  EXPECT_EQ(js.journal.has("Parent.frame"), !tc.parentGone && h.rt->scene());
  EXPECT_EQ(js.journal.has("Child.frame"), !tc.childGone && h.rt->scene());
  EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandlesAfterDestruction,
    ::testing::Values(
        AbsentCase{"ObjectWithChildren", [](test::Harness& h, SceneObject& p) { h.scene->destroy(p); }, true,
                   true, false, false},
        AbsentCase{"ChildOnly",
                   [](test::Harness& h, SceneObject& p) { h.scene->destroy(*p.children().at(0)); }, false,
                   true, false, false},
        AbsentCase{"SceneLeft", [](test::Harness& h, SceneObject&) { h.rt->unloadScene(); }, true, true, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is that in which the components were added, not the order of the objects: B's probe is
// added before the one on its parent A, so B comes first.
TEST(Lifecycle, LeavingTheSceneRunsEachDestructionHookOnceInCreationOrder) {
  test::JournalScope js;
  test::Harness h;
  auto& a = h.object("A");
  h.object("B", &a).add<test::Probe>();
  a.add<test::Probe>();
  h.object("C").add<test::Probe>();
  h.load();
  h.frame();
  js.journal.clear();
  h.rt->unloadScene();
  EXPECT_EQ(js.journal.events, (Events{"B.destroy", "A.destroy", "C.destroy"}));
  // A second unload finds no scene and runs no hook, so the journal stays at three events.
  h.rt->unloadScene();
  EXPECT_EQ(js.journal.events.size(), 3u);
}

}  // namespace
}  // namespace ow
