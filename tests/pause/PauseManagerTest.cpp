// The kit's pause manager: the global accessor, the paused state with its two events, the
// pause-input switch, and leaving the paused state when it goes away.
#include <gtest/gtest.h>

#include <tuple>

#include "pause/PauseFixture.h"
#include "support/Harness.h"

namespace ow {
namespace {

using Events = std::vector<std::string>;

// Tests the alive flag because a destroyed object can still stand in the scene's list; only the
// living ones count.
std::size_t liveObjectsNamed(Scene& s, const std::string& name) {
  std::size_t n = 0;
  for (auto& o : s.objects())
    if (o->alive() && o->name() == name) ++n;
  return n;
}

// Early's object is made before the kit's, so its creation hook asks for the manager while the
// manager's own hook is still to come. The accessor must find it in the scene rather than rely on
// that hook.
TEST(PauseManagerAccess, YieldsTheScenesManagerEvenBeforeItsOwnCreationHook) {
  test::Harness h;
  auto& early = h.object("Early").add<test::Hooked>();
  auto& pm = h.object("Kit").add<PauseManager>();
  PauseManager* seen = nullptr;
  early.create = [&](test::Hooked&) { seen = test::pauseManager(*h.rt); };
  h.load();
  EXPECT_EQ(seen, &pm);
  EXPECT_EQ(test::pauseManager(*h.rt), &pm);
  // The scene's own manager sits on an object named "Kit", so a living object named "PauseManager"
  // could only be one the accessor had added.
  EXPECT_EQ(liveObjectsNamed(*h.rt->scene(), "PauseManager"), 0u) << "no second manager was made";
}

TEST(PauseManagerAccess, MakesOneOnItsOwnObjectWhenTheSceneHasNoneAndKeepsYieldingIt) {
  test::Harness h;
  h.object("Something");
  h.load();
  PauseManager* pm = test::pauseManager(*h.rt);
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->object().name(), "PauseManager");
  EXPECT_EQ(test::pauseManager(*h.rt), pm);
  EXPECT_EQ(liveObjectsNamed(*h.rt->scene(), "PauseManager"), 1u);
  EXPECT_TRUE(pm->pauseInputEnabled);
  EXPECT_FALSE(pm->paused());

  // Once it is gone, the next call makes a new one rather than yielding the dead one.
  h.rt->scene()->destroy(pm->object());
  // Destroying marks the old manager dead at once, with no frame in between, so this call already
  // has to yield a new one.
  Ref<PauseManager> next(test::pauseManager(*h.rt));
  ASSERT_TRUE(next.present());
  EXPECT_TRUE(next->object().alive());
  // A frame later the count is still one: the replacement stays and no further manager has
  // appeared.
  h.frame();
  EXPECT_EQ(liveObjectsNamed(*h.rt->scene(), "PauseManager"), 1u);
}

// Both managers sit on objects named "Kit", so only the address tells them apart. A manager
// remembered from the first scene would fail the last check.
TEST(PauseManagerAccess, YieldsTheNewScenesManagerAfterASceneChange) {
  test::Harness h;
  auto& first = h.object("Kit").add<PauseManager>();
  h.load();
  ASSERT_EQ(test::pauseManager(*h.rt), &first);
  auto next = std::make_unique<Scene>("Next");
  PauseManager& second = next->createObject("Kit").add<PauseManager>();
  h.rt->loadScene(std::move(next));
  EXPECT_EQ(test::pauseManager(*h.rt), &second);
}

TEST(PauseManagerAccess, NoneWithoutASceneAndNoneMadeForASceneOnItsWayOut) {
  test::Harness h;  // nothing loaded yet
  EXPECT_EQ(test::pauseManager(*h.rt), nullptr);
  // With no scene there is no manager to pause, so the request passes without effect and the time
  // scale stays at 1.
  test::setPaused(*h.rt, true);
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);

  auto& leaving = h.object("Leaving").add<test::Hooked>();
  // Tells a hook that was given null from a hook that never ran, since both leave seen at nullptr.
  bool asked = false;
  PauseManager* seen = nullptr;
  leaving.destroy = [&](test::Hooked&) {
    asked = true;
    seen = test::pauseManager(*h.rt);
  };
  h.load();
  h.rt->unloadScene();
  ASSERT_TRUE(asked);
  EXPECT_EQ(seen, nullptr);
  EXPECT_TRUE(h.errors().empty());
}

// Records each event with the time scale it saw. Declare it before the harness: leaving the
// scene while paused raises the continue event.
struct Recorder {
  Events events;
  void listen(PauseManager& pm, Component& owner) {
    // The callbacks hold this recorder and the owner by reference, so neither may be moved or
    // freed while the events can still be raised.
    pm.pauseEvent.addListener(owner, "OnPause",
                              [this, &owner] { events.push_back("pause " + scale(owner)); });
    pm.continueEvent.addListener(owner, "OnContinue",
                                 [this, &owner] { events.push_back("continue " + scale(owner)); });
  }
  // Formats the scale at the moment of the event: 0 gives "pause 0" and 1 gives "continue 1". One
  // string thus checks both which event came and whether time had already changed.
  static std::string scale(const Component& c) { return fmt::format("{}", test::timeScale(c.runtime())); }
};

// A loaded scene with a pause manager whose two events a recorder listens to.
struct Listening {
  // Members are destroyed in reverse order, so the recorder outlives the harness and can still
  // take a continue event raised while the harness goes down. The harness in turn comes before pm
  // and owner, whose initialisers create objects in it.
  Recorder r;
  test::Harness h;
  PauseManager& pm = h.object("Kit").add<PauseManager>();
  test::Hooked& owner = h.object("Owner").add<test::Hooked>();
  Listening() {
    h.load();
    r.listen(pm, owner);
  }
  // The tuple holds references, so unpacking it with auto copies none of the three; the Listening
  // object must outlive the unpacked names.
  std::tuple<Recorder&, test::Harness&, PauseManager&> parts() { return {r, h, pm}; }
};

TEST(PauseManagerState, PauseEventComesAfterTimeStopsAndContinueAfterItRunsAgain) {
  Listening t;
  auto [r, h, pm] = t.parts();

  test::setPaused(*h.rt, true);
  EXPECT_EQ(r.events, (Events{"pause 0"}));
  EXPECT_TRUE(pm.paused());
  test::setPaused(*h.rt, true);
  EXPECT_EQ(r.events, (Events{"pause 0"})) << "already paused: nothing is entered";

  // Pausing came straight after the load, before any frame, so game time is still exactly 0 and
  // must stay there through these three frames.
  h.frames(3);
  EXPECT_DOUBLE_EQ(h.rt->time().gameTime, 0.0) << "scaled time stands still while paused";

  test::setPaused(*h.rt, false);
  EXPECT_EQ(r.events, (Events{"pause 0", "continue 1"}));
  EXPECT_FALSE(pm.paused());
  test::setPaused(*h.rt, false);
  EXPECT_EQ(r.events, (Events{"pause 0", "continue 1"}));
}

// Leaving resets the scale to 1 only from the paused state; otherwise a call with false would wipe
// out the 0.5 set here.
TEST(PauseManagerState, LeavingWhileNotPausedLeavesTheTimeScaleAlone) {
  Listening t;
  auto [r, h, pm] = t.parts();
  h.rt->time().timeScale = 0.5f;  // slowed by something else
  test::setPaused(*h.rt, false);
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 0.5f);
  EXPECT_TRUE(r.events.empty());
}

// A script of pause-input presses and switch changes, and the events it must raise.
struct InputCase {
  const char* name;
  std::vector<std::string> steps;  // "press", "off", "on"
  Events events;
  bool pausedAfter;
};

class PauseInput : public ::testing::TestWithParam<InputCase> {};

// Changing the switch raises no event and does not alter the paused state. For "press, off, press,
// press" the first press pauses and the other two are ignored, leaving one "pause 0" and the scale
// at 0.
TEST_P(PauseInput, TogglesOnlyWhileTheSwitchIsOn) {
  const InputCase& tc = GetParam();
  Listening t;
  auto [r, h, pm] = t.parts();
  for (auto& s : tc.steps) {
    if (s == "press") pm.onPauseInput();
    if (s == "off") pm.pauseInputEnabled = false;
    if (s == "on") pm.pauseInputEnabled = true;
  }
  EXPECT_EQ(r.events, tc.events);
  EXPECT_EQ(pm.paused(), tc.pausedAfter);
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), tc.pausedAfter ? 0.0f : 1.0f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, PauseInput,
    ::testing::Values(
        InputCase{"PressPauses", {"press"}, {"pause 0"}, true},
        InputCase{"SecondPressContinues", {"press", "press"}, {"pause 0", "continue 1"}, false},
        InputCase{
            "ThirdPressPausesAgain", {"press", "press", "press"}, {"pause 0", "continue 1", "pause 0"}, true},
        InputCase{"SwitchedOffBeforehand", {"off", "press", "press"}, {}, false},
        InputCase{"SwitchedOffWhilePaused", {"press", "off", "press", "press"}, {"pause 0"}, true},
        InputCase{
            "SwitchedBackOn", {"press", "off", "press", "on", "press"}, {"pause 0", "continue 1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs between the destruction and the checks, so the state is left within the destroy
// call itself. The listener's owner is on another object and still alive, so it hears the continue
// event.
TEST(PauseManagerRemoval, DestroyedWhilePausedLeavesThePausedStateLikeSetPausedFalse) {
  Listening t;
  auto [r, h, pm] = t.parts();
  test::setPaused(*h.rt, true);
  h.rt->scene()->destroy(pm.object());
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);
  EXPECT_EQ(r.events, (Events{"pause 0", "continue 1"}));
}

TEST(PauseManagerRemoval, DestroyedWhileRunningRaisesNothing) {
  Listening t;
  auto [r, h, pm] = t.parts();
  h.rt->scene()->destroy(pm.object());
  EXPECT_TRUE(r.events.empty());
}

TEST(PauseManagerRemoval, LeavingTheSceneWhilePausedRestoresTime) {
  test::Harness h;
  h.object("Kit").add<PauseManager>();
  h.load();
  test::setPaused(*h.rt, true);
  ASSERT_FLOAT_EQ(test::timeScale(*h.rt), 0.0f);
  // The next scene has no pause manager, so the restored scale can only come from the old one
  // leaving.
  h.rt->loadScene(std::make_unique<Scene>("Next"));
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);
  EXPECT_TRUE(h.errors().empty());
}

// A listener is identified by owner and name together: taking off A's "X" leaves A's "Y" and B's
// "X" in place. A second removal reports false, by name as by token.
TEST(EventListeners, RemovingByOwnerAndNameTakesOffExactlyThatListener) {
  test::Harness h;
  auto& a = h.object("A").add<test::Hooked>();
  auto& b = h.object("B").add<test::Hooked>();
  h.load();
  Event e;
  Events called;
  e.addListener(a, "X", [&] { called.push_back("A.X"); });
  e.addListener(a, "Y", [&] { called.push_back("A.Y"); });
  Event::Token bx = e.addListener(b, "X", [&] { called.push_back("B.X"); });
  EXPECT_TRUE(e.removeListener(a, "X"));
  EXPECT_FALSE(e.removeListener(a, "X"));
  e.raise();
  EXPECT_EQ(called, (Events{"A.Y", "B.X"}));
  EXPECT_TRUE(e.removeListener(bx));
  EXPECT_FALSE(e.removeListener(bx));
  called.clear();
  e.raise();
  EXPECT_EQ(called, (Events{"A.Y"}));
}

TEST(EventListeners, AFailingListenerWritesOneErrorLineAndTheOthersStillRun) {
  test::Harness h;
  auto& a = h.object("A").add<test::Hooked>();
  auto& b = h.object("B").add<test::Hooked>();
  h.load();
  Event e;
  Events called;
  e.addListener(a, "OnPauseGame", [&] {
    called.push_back("A before");
    // Using an empty handle fails here, so "A after" is never recorded. The failure ends this
    // listener only, and its error line names the component kind, the object and the listener.
    Ref<SceneObject> none;
    none->setActive(true);
    called.push_back("A after");
  });
  e.addListener(b, "OnPauseGame", [&] { called.push_back("B"); });
  e.raise();
  EXPECT_EQ(called, (Events{"A before", "B"}));
  auto errors = h.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("TestHooked on \"A\", OnPauseGame"), std::string::npos) << errors[0];
}

TEST(EventListeners, ListenersOfDestroyedComponentsAreSkippedAndNewOnesWaitForTheNextRaise) {
  test::Harness h;
  auto& a = h.object("A").add<test::Hooked>();
  auto& b = h.object("B").add<test::Hooked>();
  h.load();
  Event e;
  Events called;
  e.addListener(a, "X", [&] { called.push_back("A"); });
  e.addListener(b, "X", [&] {
    called.push_back("B");
    // Adds a listener while the event is being raised. The first raise gives only "B"; the second
    // gives "B" and one "B late", as the listener added during that raise has to wait again.
    e.addListener(b, "Late", [&] { called.push_back("B late"); });
  });
  // A's listener is not removed from the event by hand; the raise itself has to pass over it
  // because its owner is gone.
  h.rt->scene()->destroy(a.object());
  e.raise();
  EXPECT_EQ(called, (Events{"B"}));
  called.clear();
  e.raise();
  EXPECT_EQ(called, (Events{"B", "B late"}));
}

}  // namespace
}  // namespace ow
