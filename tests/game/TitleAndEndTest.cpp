// The title screen and the end screen in the real game scene: what a person meets first and
// last. The title holds the game as the pause does until Start; the end screen keeps the pause
// shut and starts a new run, straight into play, or quits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Script/ScenarioManager.h"
#include "game/BestRun.h"
#include "game/GameRun.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualPad.h"
#include "platform/kit/EndScreen.h"
#include "platform/kit/Host.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/TitleScreen.h"

namespace ow {
namespace {

using test::bot;
using test::GameRun;

template <class T>
T* componentOn(Runtime& rt, const std::string& objectName) {
  Ref<SceneObject> o = rt.scene()->findAnyByName(objectName);
  return o ? o->find<T>() : nullptr;
}

PauseManager* pauseManager(Runtime& rt) { return PauseManager::in(*rt.scene()); }

void pressPause(Runtime& rt) { InputStage::of(rt)->pad().press(VirtualPad::Button::Pause); }

// Frames of real time: under the title game time stands still, so runs are counted in frames.
void frames(GameRun& g, int n) {
  for (int i = 0; i < n; ++i) g.session->frame(1.0 / 60);
}

bool shows(Runtime& rt, const std::string& name) {
  Ref<SceneObject> o = rt.scene()->findAnyByName(name);
  return o && o->activeInHierarchy();
}

TEST(TitleTest, EachChoiceShowsOrSkipsTheTitleAsAPersonOrAScriptNeeds) {
  const struct Case {
    const char* name;
    TitleShowing showing;
    bool titleShows, timeRuns, mouseTaken;
  } cases[] = {
      {"headless, bots, tests", TitleShowing::Never, false, true, false},
      {"a person at the window", TitleShowing::Show, true, false, false},
      {"the window, timed or a bot", TitleShowing::PlayAtOnce, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun g(Options{});
    g.session->host().titleShowing = c.showing;
    ASSERT_TRUE(g.start());
    frames(g, 30);
    Runtime& rt = g.rt();
    EXPECT_EQ(shows(rt, "TitleScreen"), c.titleShows);
    EXPECT_EQ(rt.time().gameTime > 0.4, c.timeRuns);
    EXPECT_EQ(rt.cursor().locked, c.mouseTaken);
    EXPECT_EQ(rt.cursor().visible, !c.mouseTaken);
    // Under the title the pause input does nothing; elsewhere it pauses.
    pressPause(rt);
    g.session->frame(1.0 / 60);
    EXPECT_EQ(pauseManager(rt)->paused(), !c.titleShows);
    EXPECT_EQ(ScenarioManager::instance->station_num, 0);
    EXPECT_EQ(g.errors(), std::vector<std::string>{});
  }
}

TEST(TitleTest, StartLetsTheGameGoAndTheTitlesSettingsComeBackToIt) {
  GameRun g(Options{});
  g.session->host().titleShowing = TitleShowing::Show;
  ASSERT_TRUE(g.start());
  Runtime& rt = g.rt();
  g.session->frame(1.0 / 60);
  auto* title = componentOn<TitleScreen>(rt, "TitleMenu");
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(TitleScreen::holdingNow(g.session->host()), title);

  // Settings: the title's own screen opens in its place, and closing it shows the title again.
  title->settingsButton->click();
  EXPECT_FALSE(shows(rt, "TitleScreen"));
  EXPECT_TRUE(title->settingsScreen->open());
  EXPECT_FALSE(shows(rt, "SettingsScreen")) << "the pause menu's settings stay shut";
  title->settingsScreen->close();
  EXPECT_TRUE(shows(rt, "TitleScreen"));
  EXPECT_FALSE(shows(rt, "PauseScreen")) << "closing the title's settings opens no pause screen";
  frames(g, 60);
  EXPECT_EQ(rt.time().gameTime, 0.0) << "held all along";

  title->startButton->click();
  EXPECT_EQ(TitleScreen::holdingNow(g.session->host()), nullptr);
  EXPECT_FALSE(shows(rt, "TitleScreen"));
  EXPECT_TRUE(rt.cursor().locked);
  EXPECT_FALSE(rt.cursor().visible);
  g.run(0.5);
  EXPECT_GT(rt.time().gameTime, 0.4);
  pressPause(rt);
  g.session->frame(1.0 / 60);
  EXPECT_TRUE(pauseManager(rt)->paused());
  EXPECT_TRUE(shows(rt, "PauseScreen"));
  EXPECT_FALSE(rt.cursor().locked) << "the pause screen lets the mouse go";

  // The pause screen's main menu comes back to the title, holding the fresh scene.
  componentOn<Button>(rt, "MainMenuButton")->click();
  frames(g, 8);
  ASSERT_NE(TitleScreen::holdingNow(g.session->host()), nullptr);
  EXPECT_NE(TitleScreen::holdingNow(g.session->host()), title);
  EXPECT_TRUE(shows(rt, "TitleScreen"));
  EXPECT_FALSE(pauseManager(rt)->paused());
  EXPECT_EQ(rt.time().timeScale, 0.0f);
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
}

std::string titleBestRunLine(Runtime& rt) {
  std::string line;
  for (const auto& c : rt.scene()->findAnyByName("TitleScreen")->components())
    if (auto* t = dynamic_cast<Text*>(c.get())) line = Host::of(rt).texts.say(t->text, t->values);
  return line;
}

TEST(TitleTest, TheEndScreenKeepsThePauseShutAndPlayAgainGoesStraightIntoANewRun) {
  GameRun g(bot("perfect", 7));
  g.session->host().titleShowing = TitleShowing::Show;
  const auto file = std::filesystem::temp_directory_path() / ("ostwick_best_" + std::to_string(::getpid())) /
                    "best-run.json";
  auto keeper = std::make_shared<BestRunKeeper>(file, file.parent_path() / "found.json", g.rt().log(),
                                                g.session->runRecord());
  g.rt().addStage(keeper);
  ASSERT_TRUE(g.start());
  Runtime& rt = g.rt();
  EXPECT_EQ(titleBestRunLine(rt), "No run finished yet.");
  // A bot plays at once in the window: the title would hold it, so Start is pressed.
  componentOn<TitleScreen>(rt, "TitleMenu")->start();
  g.run(3600, 1.0 / 60, [&] { return !rt.runFinished(); });
  ASSERT_TRUE(rt.runFinished());
  g.run(0.5);
  ASSERT_TRUE(shows(rt, "ExitCanvas"));
  // The finished run is the best so far, kept at once (the system may end the app any time).
  const BestRun saved = loadBestRun(file, rt.log());
  ASSERT_TRUE(saved.fastestSeconds);
  EXPECT_NEAR(*saved.fastestSeconds, rt.time().gameTime - 0.5, 0.6);
  EXPECT_EQ(saved.fewestRides, 8);
  EXPECT_EQ(titleBestRunLine(rt), bestRunLine(Host::of(rt).texts, saved));
  std::filesystem::remove_all(file.parent_path());
  EXPECT_TRUE(rt.cursor().visible);
  EXPECT_FALSE(rt.cursor().locked);
  pressPause(rt);
  g.run(0.5);
  EXPECT_FALSE(pauseManager(rt)->paused()) << "no pause screen hidden under the exit panel";
  EXPECT_FALSE(shows(rt, "PauseScreen"));
  EXPECT_FALSE(pauseManager(rt)->pauseIfPlaying()) << "nor when the app goes to the background";

  componentOn<Button>(rt, "PlayAgainButton")->click();
  g.session->frame(1.0 / 60);
  g.session->frame(1.0 / 60);
  ASSERT_FALSE(shows(rt, "ExitCanvas"));
  EXPECT_FALSE(rt.runFinished()) << "a new run";
  EXPECT_EQ(ScenarioManager::instance->station_num, 0);
  EXPECT_FALSE(shows(rt, "TitleScreen")) << "Play again plays at once";
  EXPECT_TRUE(rt.cursor().locked);
  const double before = rt.time().gameTime;
  g.run(0.5);
  EXPECT_GT(rt.time().gameTime, before);
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
}

TEST(TitleTest, QuitOnTheTitleAndOnTheEndScreenEndsTheApp) {
  for (const char* button : {"TitleQuitButton", "QuitButton"}) {
    SCOPED_TRACE(button);
    GameRun g(Options{});
    g.session->host().titleShowing = TitleShowing::Show;
    ASSERT_TRUE(g.start());
    componentOn<Button>(g.rt(), button)->click();
    EXPECT_TRUE(g.rt().quitRequested());
  }
}

// A program that cannot end itself (a browser's page) offers no Quit: the title's, the exit
// panel's and the pause menu's rows are gone, and the rest of each menu stays.
TEST(TitleTest, WhereTheProgramCannotEndItselfNoMenuOffersQuit) {
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "Quit offered" : "no Quit");
    GameRun g(Options{});
    g.session->host().titleShowing = TitleShowing::Show;
    g.session->host().quitOffered = offered;
    ASSERT_TRUE(g.start());
    const std::pair<const char*, bool> rows[] = {{"TitleQuitButton", offered}, {"QuitButton", offered},
                                                 {"ExitGameButton", offered},  {"StartButton", true},
                                                 {"PlayAgainButton", true},    {"MainMenuButton", true}};
    for (const auto& [name, shown] : rows) {
      Ref<SceneObject> o = g.rt().scene()->findAnyByName(name);
      ASSERT_TRUE(o) << name;
      EXPECT_EQ(o->activeSelf(), shown) << name;
    }
  }
}

}  // namespace
}  // namespace ow
