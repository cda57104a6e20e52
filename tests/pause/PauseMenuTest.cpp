// The pause menu: what Setup wires, the walk through playing, paused and settings, the cursor
// modes, and what a scene without some of the menu's parts still does.
#include <gtest/gtest.h>

#include <optional>

#include "pause/PauseFixture.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Holds a harness and a menu built into its scene, not yet loaded. Tests can thus change fields or
// screens first and then call h.load(), which runs the menu's setup.
struct MenuHarness {
  // The harness is declared before the menu and so is constructed first, which buildMenu needs
  // because it fills the harness's scene. Swapping the two members would break this.
  explicit MenuHarness(test::MenuParts parts = {}) : m(test::buildMenu(*h.scene, parts)) {}
  test::Harness h;
  test::Menu m;
  Cursor& cursor() { return h.rt->cursor(); }
  void setCursor(bool visible, bool locked) { cursor() = Cursor{visible, locked}; }
  // This and settingsShown go straight through the handle, so call them only when the menu was
  // built with that part.
  bool screenShown() const { return m.pauseScreen->activeSelf(); }
  bool settingsShown() const { return m.settings->object().activeSelf(); }
};

// Lives in the unnamed namespace, so it does not clash at link time with the same helper in
// another test source.
std::size_t liveObjectsNamed(Scene& s, const std::string& name) {
  std::size_t n = 0;
  for (auto& o : s.objects())
    if (o->alive() && o->name() == name) ++n;
  return n;
}

// The parameter says whether the manager's object comes before the menu's in scene order; setup
// must reach the same result either way.
class MenuSetup : public ::testing::TestWithParam<bool> {};

TEST_P(MenuSetup, HidesBothScreensAndWiresEveryPartToTheScenesOneManager) {
  test::MenuParts parts;
  parts.managerFirst = GetParam();
  MenuHarness t(parts);
  // Both screens are switched on before the load, so finding them hidden afterwards shows that
  // setup hid them.
  t.m.pauseScreen->setActive(true);
  t.m.settings->object().setActive(true);
  t.h.load();
  EXPECT_FALSE(t.screenShown());
  EXPECT_FALSE(t.settingsShown());
  // Exactly one listener per button: none would leave the button dead, and two would run its
  // action twice on a click.
  for (auto* b : {&t.m.continueButton, &t.m.settingsButton, &t.m.mainMenuButton, &t.m.exitGameButton})
    EXPECT_EQ((*b)->clickEvent.listenerCount(), 1u);
  Veld_UIPause& menu = *t.m.menu;
  EXPECT_EQ(menu.PauseManager(), t.m.manager.get()) << "the scene's manager, even before its own creation";
  EXPECT_TRUE(t.m.manager->pauseEvent.hasListener(menu, "OnPauseGame"));
  EXPECT_TRUE(t.m.manager->continueEvent.hasListener(menu, "OnContinueGame"));
  EXPECT_TRUE(t.m.settings->closeEvent.hasListener(menu, "OnCloseSettingsScreen"));
  // The fixture's manager is on an object called Kit, so an object named PauseManager would mean
  // that a second manager had been made.
  EXPECT_EQ(liveObjectsNamed(*t.h.rt->scene(), "PauseManager"), 0u);
  EXPECT_TRUE(t.h.lines().empty()) << "the menu writes nothing";
}

INSTANTIATE_TEST_SUITE_P(ManagerOrder, MenuSetup, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ManagerFirst" : "MenuFirst"; });

// One step of the walk and what must show right after it, and still after a frame.
struct Step {
  // An action is matched by its exact text in the walk's loop. "frame" matches no branch there, so
  // that step only checks the state and lets frames pass.
  const char* action;  // "pause input", "continue", "settings", "close settings", "frame"
  // The expected state, in the order the rows list it. The last flag is the manager's switch for
  // the pause input, not whether a press took place; it is off only while the settings screen is
  // open.
  bool screen, settings, paused, visible, locked, pauseInput;
};

TEST(MenuStates, WalkThroughPlayingPausedAndSettings) {
  MenuHarness t;
  Veld_UIPause& menu = *t.m.menu;
  menu.CursorVisibilityOnPause = Veld_UIPause::Show;
  menu.CursorControlOnPause = Veld_UIPause::Free;
  menu.CursorVisibilityOnContinue = Veld_UIPause::Hide;
  menu.CursorControlOnContinue = Veld_UIPause::Lock;
  t.h.load();
  t.setCursor(false, true);  // as the player controller keeps it while playing

  const std::vector<Step> walk = {
      {"frame", false, false, false, false, true, true},
      {"pause input", true, false, true, true, false, true},
      {"pause input", false, false, false, false, true, true},
      {"pause input", true, false, true, true, false, true},
      {"continue", false, false, false, false, true, true},
      {"pause input", true, false, true, true, false, true},
      {"settings", false, true, true, true, false, false},
      {"pause input", false, true, true, true, false, false},
      {"close settings", true, false, true, true, false, true},
      {"close settings", true, false, true, true, false, true},  // already closed: nothing
      {"pause input", false, false, false, false, true, true},
      {"pause input", true, false, true, true, false, true},
      {"continue", false, false, false, false, true, true},
  };
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const Step& s = walk[i];
    SCOPED_TRACE(fmt::format("step {}: {}", i, s.action));
    std::string a = s.action;
    if (a == "pause input") test::pressPause(*t.h.rt);
    if (a == "continue") t.m.continueButton->click();
    if (a == "settings") t.m.settingsButton->click();
    if (a == "close settings") t.m.settings->close();
    for (int after = 0; after < 2; ++after) {
      SCOPED_TRACE(after == 0 ? "at once" : "after a frame");
      EXPECT_EQ(t.screenShown(), s.screen);
      EXPECT_EQ(t.settingsShown(), s.settings);
      EXPECT_EQ(test::paused(*t.h.rt), s.paused);
      EXPECT_FLOAT_EQ(test::timeScale(*t.h.rt), s.paused ? 0.0f : 1.0f);
      EXPECT_EQ(t.cursor().visible, s.visible);
      EXPECT_EQ(t.cursor().locked, s.locked);
      EXPECT_EQ(t.m.manager->pauseInputEnabled, s.pauseInput);
      t.h.frame();
    }
  }
  EXPECT_TRUE(t.h.lines().empty());
}

TEST(MenuStates, ContinueButtonWhileNotPausedChangesNothing) {
  int events = 0;
  MenuHarness t;
  auto& listener = t.h.object("Listener").add<test::Hooked>();
  t.h.load();
  t.m.manager->pauseEvent.addListener(listener, "count", [&] { ++events; });
  t.m.manager->continueEvent.addListener(listener, "count", [&] { ++events; });
  t.m.pauseScreen->setActive(true);  // shown by something else
  t.setCursor(false, true);          // the continue mode would make it visible and free
  t.m.continueButton->click();
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(t.screenShown());
  EXPECT_FALSE(t.cursor().visible);
  EXPECT_TRUE(t.cursor().locked);
  EXPECT_FLOAT_EQ(test::timeScale(*t.h.rt), 1.0f);
}

TEST(MenuStates, ExitButtonQuits) {
  MenuHarness t;
  t.h.load();
  test::pressPause(*t.h.rt);
  ASSERT_FALSE(t.h.rt->quitRequested());
  t.m.exitGameButton->click();
  EXPECT_TRUE(t.h.rt->quitRequested());
  EXPECT_TRUE(t.screenShown());
}

// The scene sets the cursor fields through the field table, as a scene file does; values
// outside the enumerations leave their half of the cursor as it was.
struct CursorCase {
  const char* name;
  std::int32_t visibility, control;
  // An empty value makes the check fall back to whatever the cursor was before the action.
  std::optional<bool> visible, locked;  // none: unchanged
};

class CursorModes : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorModes, OnPauseAndOnContinue) {
  const CursorCase& tc = GetParam();
  MenuHarness t;
  const ComponentKind& kind = kindOf<Veld_UIPause>();
  for (const char* f : {"CursorVisibilityOnPause", "CursorVisibilityOnContinue"})
    ASSERT_TRUE(kind.field(f)->write(*t.m.menu, FieldValue{tc.visibility}));
  for (const char* f : {"CursorControlOnPause", "CursorControlOnContinue"})
    ASSERT_TRUE(kind.field(f)->write(*t.m.menu, FieldValue{tc.control}));
  t.h.load();
  for (bool start : {true, false}) {
    SCOPED_TRACE(start ? "cursor visible and locked before" : "cursor hidden and free before");
    const Cursor before{start, start};
    auto expectMode = [&] {
      EXPECT_EQ(t.cursor().visible, tc.visible.value_or(before.visible));
      EXPECT_EQ(t.cursor().locked, tc.locked.value_or(before.locked));
    };
    t.cursor() = before;
    test::pressPause(*t.h.rt);
    {
      SCOPED_TRACE("on pause");
      expectMode();
    }
    t.cursor() = before;
    t.m.continueButton->click();
    {
      SCOPED_TRACE("on continue");
      expectMode();
    }
  }
}

// In the visibility column 0 shows and 1 hides; in the control column 0 frees and 1 locks. Take
// VisibilityTwo, which is 2 and 0: a visible, locked cursor ends visible and free, while a hidden,
// free one stays as it is.
INSTANTIATE_TEST_SUITE_P(Values, CursorModes,
                         ::testing::Values(CursorCase{"Defaults", 0, 0, true, false},
                                           CursorCase{"HideLock", 1, 1, false, true},
                                           CursorCase{"ShowLock", 0, 1, true, true},
                                           CursorCase{"HideFree", 1, 0, false, false},
                                           CursorCase{"VisibilityTwo", 2, 0, std::nullopt, false},
                                           CursorCase{"ControlTwo", 1, 2, false, std::nullopt},
                                           CursorCase{"BothTwo", 2, 2, std::nullopt, std::nullopt},
                                           CursorCase{"NegativeVisibility", -1, 1, std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields the game scene sets and what they hold: tests/sceneio/ShippedSceneTest.cpp.
TEST(MenuFieldTable, KindsAreRegisteredAndTheCursorFieldsStartShownAndFree) {
  MenuHarness t;  // constructing one registers every kind
  EXPECT_EQ(ComponentKinds::find("Veld_UIPause"), &kindOf<Veld_UIPause>());
  EXPECT_EQ(ComponentKinds::find("PauseManager"), &kindOf<PauseManager>());
  EXPECT_EQ(ComponentKinds::find("SettingsScreen"), &kindOf<SettingsScreen>());
  Veld_UIPause fresh;
  EXPECT_EQ(fresh.CursorVisibilityOnPause, Veld_UIPause::Show);
  EXPECT_EQ(fresh.CursorControlOnPause, Veld_UIPause::Free);
  EXPECT_EQ(fresh.CursorVisibilityOnContinue, Veld_UIPause::Show);
  EXPECT_EQ(fresh.CursorControlOnContinue, Veld_UIPause::Free);
}

// A scene without one of the menu's parts: what the menu still does, step by step. Each step
// checks only what it names (the part that is missing cannot be looked at).
struct WithoutStep {
  const char* action;  // "pause input", "continue", "settings", "close settings",
                       // "cursor hidden and locked", "cursor shown and free", "kit's manager"
  std::optional<bool> screen = {}, settings = {}, paused = {}, visible = {}, locked = {}, pauseInput = {};
};

struct WithoutCase {
  const char* name;
  bool test::MenuParts::*missing;
  std::vector<WithoutStep> walk;
  const char* error;  // part of the one error line the walk leaves, or none: no line at all
};

void PrintTo(const WithoutCase& c, std::ostream* os) { *os << c.name; }

class MenuWithout : public ::testing::TestWithParam<WithoutCase> {};

TEST_P(MenuWithout, StillDoesWhatItsOtherPartsAllow) {
  const WithoutCase& tc = GetParam();
  test::MenuParts parts;
  parts.*tc.missing = false;
  MenuHarness t(parts);
  t.h.load();
  for (std::size_t i = 0; i < tc.walk.size(); ++i) {
    const WithoutStep& s = tc.walk[i];
    SCOPED_TRACE(fmt::format("step {}: {}", i, s.action));
    const std::string a = s.action;
    if (a == "pause input") test::pressPause(*t.h.rt);
    if (a == "continue") t.m.continueButton->click();
    if (a == "settings") t.m.settingsButton->click();
    if (a == "close settings") t.m.settings->close();
    if (a == "cursor hidden and locked") t.setCursor(false, true);
    if (a == "cursor shown and free") t.setCursor(true, false);
    if (a == "kit's manager") {
      // The menu's accessor has the kit make one, and the menu follows that one.
      PauseManager* pm = test::pauseManager(*t.h.rt);
      ASSERT_NE(pm, nullptr);
      EXPECT_EQ(pm->object().name(), "PauseManager");
      EXPECT_TRUE(pm->pauseEvent.hasListener(*t.m.menu, "OnPauseGame"));
    }
    // Looked at only when the step names it: the missing part's state cannot be read.
    auto expect = [](const char* what, const std::optional<bool>& want, auto seen) {
      if (want) {
        EXPECT_EQ(seen(), *want) << what;
      }
    };
    expect("pause screen shown", s.screen, [&] { return t.screenShown(); });
    expect("settings screen shown", s.settings, [&] { return t.settingsShown(); });
    expect("paused", s.paused, [&] { return test::paused(*t.h.rt); });
    if (s.paused) {
      EXPECT_FLOAT_EQ(test::timeScale(*t.h.rt), *s.paused ? 0.0f : 1.0f);
    }
    expect("cursor visible", s.visible, [&] { return t.cursor().visible; });
    expect("cursor locked", s.locked, [&] { return t.cursor().locked; });
    expect("pause input on", s.pauseInput, [&] { return t.m.manager->pauseInputEnabled; });
  }
  if (!tc.error) {
    EXPECT_TRUE(t.h.lines().empty());
    return;
  }
  auto errors = t.h.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(tc.error), std::string::npos) << errors[0];
}

using MP = test::MenuParts;
const auto on = std::optional<bool>(true);
const auto off = std::optional<bool>(false);
const auto any = std::optional<bool>();

INSTANTIATE_TEST_SUITE_P(
    Parts, MenuWithout,
    ::testing::Values(
        // Pauses all the same, but shows nothing and leaves the cursor as it was.
        WithoutCase{"PauseScreenPausesButLeavesTheCursor",
                    &MP::pauseScreen,
                    {{"cursor hidden and locked"},
                     {"pause input", any, any, on, off, on},
                     {"cursor shown and free"},
                     {"continue", any, any, off, on, off}},
                    nullptr},
        // Closing the settings screen is the one reaction that does not test for the pause
        // screen: it fails after the pause input is back on, the settings screen already hidden.
        WithoutCase{"PauseScreenClosingSettingsFailsAfterThePauseInputIsBackOn",
                    &MP::pauseScreen,
                    {{"pause input"},
                     {"settings", any, on, any, any, any, off},
                     {"close settings", any, off, on, any, any, on}},
                    "Veld_UIPause on \"PauseMenu\", OnCloseSettingsScreen"},
        WithoutCase{"SettingsScreenStillHidesThePauseScreenAndTurnsThePauseInputOff",
                    &MP::settingsScreen,
                    {{"pause input"}, {"settings", off, any, on, any, any, off}},
                    nullptr},
        WithoutCase{"ButtonsSetsUpAndStillFollowsThePauseInput",
                    &MP::buttons,
                    {{"pause input", on}, {"pause input", off}},
                    nullptr},
        WithoutCase{"PauseManagerFollowsTheManagerTheKitMakes",
                    &MP::pauseManager,
                    {{"kit's manager"}, {"pause input", on}, {"continue", off}},
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuRemoval, UnsetupTakesOffOnlyTheMenusOwnPauseAndContinueListeners) {
  int events = 0;
  MenuHarness t;
  auto& listener = t.h.object("Listener").add<test::Hooked>();
  t.h.load();
  t.m.manager->pauseEvent.addListener(listener, "count", [&] { ++events; });
  t.m.manager->continueEvent.addListener(listener, "count", [&] { ++events; });
  Veld_UIPause* menu = t.m.menu.get();
  t.h.rt->scene()->destroy(*t.m.menuObject);
  EXPECT_FALSE(t.m.manager->pauseEvent.hasListener(*menu, "OnPauseGame"));
  EXPECT_FALSE(t.m.manager->continueEvent.hasListener(*menu, "OnContinueGame"));
  EXPECT_EQ(t.m.manager->pauseEvent.listenerCount(), 1u);
  EXPECT_EQ(t.m.manager->continueEvent.listenerCount(), 1u);
  test::pressPause(*t.h.rt);
  test::pressPause(*t.h.rt);
  EXPECT_EQ(events, 2);
  // The settings screen keeps its close listener; with its owner gone it is passed over.
  t.m.settings->object().setActive(true);
  t.m.settings->close();
  EXPECT_TRUE(t.h.lines().empty());
}

class MenuLeavingScene : public ::testing::TestWithParam<bool> {};

TEST_P(MenuLeavingScene, WhilePausedEndsWithTimeRunningAndNoError) {
  test::MenuParts parts;
  parts.managerFirst = GetParam();
  MenuHarness t(parts);
  t.h.load();
  test::pressPause(*t.h.rt);
  t.h.rt->loadScene(std::make_unique<Scene>("Empty"));
  EXPECT_FLOAT_EQ(test::timeScale(*t.h.rt), 1.0f);
  EXPECT_TRUE(t.h.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(ManagerOrder, MenuLeavingScene, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ManagerFirst" : "MenuFirst"; });

}  // namespace
}  // namespace ow
