// The overlay driven through ImGui with no window and no GPU: taps, the pad, and what ends up
// in which draw list.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "UiScene.h"
#include "game/RunRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/sceneio/SceneFile.h"
#include "platform/ui/imgui/OverlayImGui.h"
#include "support/PauseControl.h"

namespace ow::test {
namespace {

class OverlayFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = std::make_unique<OverlayImGui>(settings, h.texts());
    ui->makeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
  }
  void TearDown() override {
    ui.reset();
    h.rt.reset();
  }
  // A game frame, then the overlay, as the window runs them.
  void show(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      h.frame();
      ui->frame(*h.rt);
    }
  }
  const Box* shown(const std::string& text) {
    for (auto& b : ui->shownButtons())
      if (b.text == text) return &b.box;
    return nullptr;
  }
  void tapAt(float x, float y) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    show();
    io.MouseDown[0] = true;
    show();
    io.MouseDown[0] = false;
    show();  // the press runs at the end of this frame
    show();  // and the next one shows what it did
  }
  void tap(const std::string& text) {
    const Box* b = shown(text);
    ASSERT_NE(b, nullptr) << text << " is not shown";
    tapAt(b->centreX(), b->centreY());
  }
  void pad(ImGuiNavInput input) {
    ImGui::GetIO().NavInputs[input] = 1.0f;  // held for one frame, then let go
    show(2);
  }
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (auto& b : ui->shownButtons()) out.push_back(b.text);
    return out;
  }
  int foregroundVertices() { return ImGui::GetForegroundDrawList()->VtxBuffer.Size; }
  int backgroundVertices() { return ImGui::GetBackgroundDrawList()->VtxBuffer.Size; }

  Harness h;
  Settings settings;
  std::unique_ptr<OverlayImGui> ui;
};

TEST_F(OverlayFrames, ATapOnAButtonRunsItsListenersOnce) {
  UiScene u = buildUiScene(h);
  Hooked& owner = h.object("Listener").add<Hooked>();
  h.load();
  std::vector<std::string> pressed;
  for (auto* b : {&u.continueButton, &u.settingsButton, &u.mainMenuButton, &u.exitGameButton})
    (*b)->clickEvent.addListener(owner, "click", [&pressed, b] { pressed.push_back((*b)->label); });
  show();
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));
  tap("Main menu");
  EXPECT_EQ(pressed, (std::vector<std::string>{"Main menu"}));
  tapAt(40, 40);  // beside the menu
  tapAt(shown("Exit game")->centreX(), shown("Exit game")->y + shown("Exit game")->h + 30);  // under it
  EXPECT_EQ(pressed, (std::vector<std::string>{"Main menu"}));
}

TEST_F(OverlayFrames, ThePauseMenuWorksByTouchThroughSettingsAndBack) {
  UiScene u = buildUiScene(h, true);
  h.load();
  show();
  EXPECT_TRUE(ui->shownButtons().empty());  // playing: the menu hid its screens
  test::setPaused(*h.rt, true);
  show();
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));
  show();
  // The menu has the focus, yet the keys stay the game's: the pause key must still continue.
  EXPECT_TRUE(ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow));
  EXPECT_FALSE(ImGui::GetIO().WantCaptureKeyboard);

  tap("Settings");
  EXPECT_TRUE(ui->content().settingsScreen.present());
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Back"}));
  EXPECT_EQ(h.rt->time().timeScale, 0.0f);  // still paused

  tap("Back");
  EXPECT_FALSE(u.settingsObject->activeSelf());
  EXPECT_TRUE(u.pauseScreen->activeSelf());
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));

  tap("Continue");
  EXPECT_FALSE(u.pauseScreen->activeSelf());
  EXPECT_EQ(h.rt->time().timeScale, 1.0f);
  EXPECT_TRUE(ui->shownButtons().empty());
  EXPECT_TRUE(h.errors().empty());
}

// The first start's brightness calibration: a corner of its own beside the menu, its line
// fitting its room, and the keys left with the menu; showing it chooses nothing.
TEST_F(OverlayFrames, TheCalibrationKeepsBesideTheMenuAndLeavesTheKeysToIt) {
  UiScene u = buildUiScene(h, true);
  h.load();
  test::setPaused(*h.rt, true);
  ui->calibration = true;
  show(3);
  const auto& texts = ui->shownTexts();
  const auto hint = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
    return t.text == "Set the brightness until the sign is barely visible";
  });
  ASSERT_NE(hint, texts.end()) << "no calibration line";
  EXPECT_TRUE(hint->fits());
  ASSERT_EQ(shownTexts(), (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));
  for (const auto& b : ui->shownButtons()) {
    const bool apart = hint->room.x >= b.box.x + b.box.w || hint->room.x + hint->room.w <= b.box.x ||
                       hint->room.y >= b.box.y + b.box.h || hint->room.y + hint->room.h <= b.box.y;
    EXPECT_TRUE(apart) << b.text;
  }
  EXPECT_FALSE(settings.brightnessChosen);
  pad(ImGuiNavInput_DpadDown);
  pad(ImGuiNavInput_Activate);
  EXPECT_TRUE(u.settingsObject->activeSelf()) << "the pad still moves through the menu and presses";
  tap("Back");
  ui->calibration = false;
  show();
  EXPECT_EQ(std::count_if(ui->shownTexts().begin(), ui->shownTexts().end(),
                          [](const auto& t) { return t.text.rfind("Set the brightness", 0) == 0; }),
            0);
}

TEST_F(OverlayFrames, ThePadMovesThroughTheMenuAndPressesTheButton) {
  UiScene u = buildUiScene(h, true);
  h.load();
  test::setPaused(*h.rt, true);
  show(2);
  pad(ImGuiNavInput_DpadDown);
  pad(ImGuiNavInput_Activate);
  EXPECT_TRUE(u.settingsObject->activeSelf()) << "the pad should have pressed the second button";
  EXPECT_FALSE(u.pauseScreen->activeSelf());
  // The settings window takes the pad at once: one row down is the look inversion.
  show();
  pad(ImGuiNavInput_DpadDown);
  pad(ImGuiNavInput_Activate);
  EXPECT_TRUE(settings.invertLook);
  // Down past the other rows of the table to Back, which closes the screen.
  for (std::size_t i = 2; i <= settingFields().size(); ++i) pad(ImGuiNavInput_DpadDown);
  pad(ImGuiNavInput_Activate);
  EXPECT_FALSE(u.settingsObject->activeSelf());
  EXPECT_TRUE(u.pauseScreen->activeSelf());
}

TEST_F(OverlayFrames, AFadeAboveTheMenusCoversTheirButtonsAndOneBelowDoesNot) {
  UiScene u = buildUiScene(h);
  h.load();
  u.fade->colour = {0, 0, 0, 1};
  show();
  EXPECT_GT(foregroundVertices(), 0);  // order 100: over the menu
  u.fade->order = 10;
  show();
  EXPECT_EQ(foregroundVertices(), 0);
  // With no menu up, everything lies under whatever window there is.
  u.pauseScreen->setActive(false);
  u.fade->order = 100;
  show();
  EXPECT_EQ(foregroundVertices(), 0);
  EXPECT_GT(backgroundVertices(), 0);
}

TEST_F(OverlayFrames, TouchControlsShowWhileNoMenuIsUpAndCaptionsWhenAsked) {
  UiScene u = buildUiScene(h);
  AudioSource& chime = h.object("Scenario").add<AudioSource>();
  chime.caption = "[station chime]";
  AudioClip clip("Audio/chime");
  clip.seconds = 1;
  h.load();
  u.pauseScreen->setActive(false);
  show();
  EXPECT_EQ(backgroundVertices(), 0);
  ui->touchControls = true;
  show();
  EXPECT_GT(backgroundVertices(), 0);
  u.pauseScreen->setActive(true);
  show();
  const int withMenu = backgroundVertices();
  ui->touchControls = false;
  show();
  EXPECT_EQ(backgroundVertices(), withMenu);  // the menu hides the touch controls

  chime.playOneShot(Ref<AudioClip>(clip));
  show();
  EXPECT_TRUE(ui->content().captions.empty());
  settings.captions = true;
  show();
  EXPECT_EQ(ui->content().captions, (std::vector<std::string>{"[station chime]"}));
  EXPECT_GT(foregroundVertices(), 0);
}

TEST_F(OverlayFrames, NoScreenOrNoSceneDrawsNothingAndBreaksNothing) {
  buildUiScene(h);
  h.load();
  ImGui::GetIO().DisplaySize = ImVec2(0, 0);  // a minimised window
  show();
  EXPECT_TRUE(ui->shownButtons().empty());
  ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
  show();
  EXPECT_EQ(ui->shownButtons().size(), 4u);
  h.rt->unloadScene();
  ui->frame(*h.rt);
  EXPECT_TRUE(ui->shownButtons().empty());
}

TEST_F(OverlayFrames, AListenerMayTakeTheMenuAwayWithItsPress) {
  UiScene u = buildUiScene(h);
  Hooked& owner = h.object("Listener").add<Hooked>();
  h.load();
  u.continueButton->clickEvent.addListener(owner, "click", [&] { h.scene->destroy(u.pauseMenu.require()); });
  show();
  tap("Continue");
  show(2);
  EXPECT_TRUE(ui->shownButtons().empty());
  EXPECT_TRUE(h.errors().empty());
}

// The game scene itself: its pause menu shows its four buttons, and the exit panel the run's
// summary under its heading.
TEST_F(OverlayFrames, TheGameScenesMenusAndExitPanelShow) {
  h.rt->addStage(std::make_shared<RunRecorder>());
  std::string error;
  auto scene = loadSceneFile(OSTWICK_SOURCE_DIR "/assets/scenes/Ostwick.json", h.rt->resources(), error);
  ASSERT_TRUE(scene) << error;
  h.rt->loadScene(std::move(scene));
  show(3);
  EXPECT_TRUE(ui->shownButtons().empty());
  EXPECT_FALSE(ui->content().menuShown());
  test::setPaused(*h.rt, true);
  show();
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Continue", "Settings", "Main menu", "Exit game"}));
  tap("Continue");
  EXPECT_TRUE(ui->shownButtons().empty());
  EXPECT_EQ(h.rt->time().timeScale, 1.0f);

  Ref<SceneObject> exitCanvas = h.rt->scene()->findAnyByName("ExitCanvas");
  ASSERT_TRUE(exitCanvas);
  exitCanvas->setActive(true);
  show();
  bool found = false;
  for (const OverlayLayer& l : ui->content().layers)
    if (l.object->name() == "ExitCanvas") {
      found = true;
      ASSERT_EQ(l.texts.size(), 4u);
      EXPECT_EQ(l.texts[0].text, "You made it out of Ostwick.");
      EXPECT_EQ(l.texts[1].text, "Rides 0");
      EXPECT_EQ(l.texts[2].text, "Wrong answers 0");
      EXPECT_EQ(l.texts[3].text.rfind("Anomalies met ", 0), 0u);
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow::test
