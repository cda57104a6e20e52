// The texts as the window shows them: every glyph of the table is in the fonts the game ships,
// and on each screen, in each language and each screen shape, every text keeps inside its
// panel, button or row, measured from the overlay's own layout.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <memory>

#include "game/GameRun.h"
#include "game/GameTexts.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/scene/Texts.h"
#include "platform/ui/imgui/OverlayImGui.h"
#include "platform/ui/imgui/OverlayStyle.h"

namespace ow {
namespace {

using test::GameRun;

struct LanguageCase {
  Language language;
  LanguageChoice choice;
};
const LanguageCase kLanguages[] = {{Language::English, LanguageChoice::English},
                                   {Language::Korean, LanguageChoice::Korean}};

TEST(ShippedFont, HasAGlyphForEveryCharacterOfEveryText) {
  ASSERT_TRUE(useGameTexts());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  const ImFont* font = loadOverlayFont(findGamePaths(OSTWICK_BINARY).resources);
  ASSERT_NE(font, nullptr);
  for (const TextTable::Entry& e : texts().table.entries())
    for (const LanguageCase& l : kLanguages) {
      const std::string& text = e.in(l.language);
      for (const char* at = text.c_str(); *at;) {
        unsigned int c = 0;
        at += ImTextCharFromUtf8(&c, at, nullptr);
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << e.key << " (" << languageCode(l.language) << "): no glyph for U+" << std::hex << c;
      }
    }
  ImGui::DestroyContext(context);
  ImGui::SetCurrentContext(previous);
}

struct Shape {
  int width, height;
};
const Shape kShapes[] = {{1280, 720}, {2400, 1080}, {1600, 720}};

class TextsFit : public testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameRun>(Options{});
    ASSERT_TRUE(game->start());
    game->run(0.1);
    ui = std::make_unique<OverlayImGui>(settings);
    ui->makeCurrent();
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  }
  void TearDown() override {
    ui.reset();
    game.reset();
    texts().language = Language::English;
  }
  SceneObject& object(const std::string& name) {
    Ref<SceneObject> o = game->rt().scene()->findAnyByName(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }
  // Shows only `panel` and checks what the overlay drew of it in each language and shape.
  void check(const std::string& panel) {
    for (const char* name : {"TitleScreen", "PauseScreen", "SettingsScreen", "ExitCanvas", "CueCaption"})
      object(name).setActive(name == panel);
    for (const LanguageCase& l : kLanguages)
      for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message()
                     << panel << " in " << languageCode(l.language) << " at " << s.width << "x" << s.height);
        settings.language = l.choice;
        ui->makeCurrent();
        ImGui::GetIO().DisplaySize = ImVec2(float(s.width), float(s.height));
        ui->frame(game->rt());
        ui->frame(game->rt());  // the settings window sizes itself to its rows on its first frame
        EXPECT_EQ(texts().language, l.language);
        EXPECT_FALSE(ui->shownTexts().empty());
        for (const auto& t : ui->shownTexts()) {
          EXPECT_TRUE(t.fits()) << "\"" << t.text << "\" is " << t.width << "x" << t.height << " in "
                                << t.room.w << "x" << t.room.h;
          EXPECT_GE(t.room.x, -0.5f) << t.text;
          EXPECT_LE(t.room.x + t.room.w, float(s.width) + 0.5f) << t.text;
          EXPECT_EQ(texts().table.find(t.text), nullptr) << "a key shown as it is: " << t.text;
        }
      }
  }

  std::unique_ptr<GameRun> game;
  Settings settings;
  std::unique_ptr<OverlayImGui> ui;
};

TEST_F(TextsFit, TheTitleWithTheLongestBestRun) {
  for (const auto& c : object("TitleScreen").components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && t->text.empty()) {
      t->text = "best.both";
      t->values = {"10:59:59", "999"};
    }
  check("TitleScreen");
}

TEST_F(TextsFit, ThePauseScreen) { check("PauseScreen"); }

TEST_F(TextsFit, TheSettingsScreen) { check("SettingsScreen"); }

TEST_F(TextsFit, TheExitPanelWithItsReview) {
  for (const auto& c : object("ExitCanvas").components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && t->text.rfind("summary.", 0) == 0)
      t->values = {"10:59:59"};
  check("ExitCanvas");
}

// What the game tells the player as they play, its longest lines together.
TEST_F(TextsFit, TheCuesWhileBoarding) {
  std::vector<Text*> lines;
  for (const auto& c : object("CueCaption").components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && t->text != " ") lines.push_back(t);
  ASSERT_GE(lines.size(), 2u);
  lines[0]->text = "cue.doorway";
  lines[1]->text = "cue.aboard";
  lines[1]->values = {"2", "10"};
  check("CueCaption");
}

// Captions come and go with the sounds: each is measured in the box the captions are drawn in.
TEST_F(TextsFit, EveryCaption) {
  ui->makeCurrent();
  ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
  ui->frame(game->rt());
  const ImFont* font = ImGui::GetFont();
  for (const LanguageCase& l : kLanguages)
    for (const Shape& s : kShapes) {
      const float pixels = 30 * uiScale(float(s.height));
      const Box box = captionBox(float(s.width), float(s.height), 1);
      for (const TextTable::Entry& e : texts().table.entries()) {
        if (e.key.rfind("caption.", 0) != 0) continue;
        const std::string& text = e.in(l.language);
        const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str());
        EXPECT_LE(size.x, box.w) << text << " at " << s.width << "x" << s.height;
      }
    }
}

}  // namespace
}  // namespace ow
