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
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  FontRanges kept;
  const ImFont* font =
      loadOverlayFont(FileAssetReader{}, findGamePaths(OSTWICK_BINARY).resources, texts.table, kept);
  ASSERT_NE(font, nullptr);
  for (const TextTable::Entry& e : texts.table.entries())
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
    ui = std::make_unique<OverlayImGui>(settings, game->texts());
    ui->makeCurrent();
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  }
  void TearDown() override {
    ui.reset();
    game.reset();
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
        EXPECT_EQ(game->texts().language, l.language);
        expectShownTextsFit(s);
      }
  }
  // Every text the last frame drew keeps inside its room, and its room inside the screen.
  void expectShownTextsFit(const Shape& s) {
    EXPECT_FALSE(ui->shownTexts().empty());
    for (const auto& t : ui->shownTexts()) {
      EXPECT_TRUE(t.fits()) << "\"" << t.text << "\" is " << t.width << "x" << t.height << " in " << t.room.w
                            << "x" << t.room.h;
      EXPECT_GE(t.room.x, -0.5f) << t.text;
      EXPECT_LE(t.room.x + t.room.w, float(s.width) + 0.5f) << t.text;
      EXPECT_EQ(game->texts().table.find(t.text), nullptr) << "a key shown as it is: " << t.text;
    }
  }
  // A finger on the overlay at (x, y): down for a frame, then up.
  void tapAt(float x, float y) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    ui->frame(game->rt());
    io.MouseDown[0] = true;
    ui->frame(game->rt());
    io.MouseDown[0] = false;
    ui->frame(game->rt());
    ui->frame(game->rt());
  }
  const OverlayImGui::ShownText* shownText(const std::string& text) {
    for (const auto& t : ui->shownTexts())
      if (t.text == text) return &t;
    return nullptr;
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

// Opened, the language choice lists its options each as tall as a settings row, so a finger finds
// them as easily as the rows, with their names inside and on the screen; a tap low on one, where
// a line of text alone would not reach, chooses it.
TEST_F(TextsFit, TheLanguageChoiceOpenHasOptionsAsTallAsTheRows) {
  for (const char* name : {"TitleScreen", "PauseScreen", "SettingsScreen", "ExitCanvas", "CueCaption"})
    object(name).setActive(std::string(name) == "SettingsScreen");
  const SettingField& field = settingField("language");
  for (const LanguageCase& l : kLanguages)
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(testing::Message() << languageCode(l.language) << " at " << s.width << "x" << s.height);
      settings.language = l.choice;
      ui->makeCurrent();
      ImGui::GetIO().DisplaySize = ImVec2(float(s.width), float(s.height));
      ui->frame(game->rt());
      ui->frame(game->rt());
      const OverlayImGui::ShownText* row = shownText(game->texts().say(field.label));
      const OverlayImGui::ShownText* choice =
          shownText(game->texts().say(field.optionLabels[static_cast<std::size_t>(field.choice(settings))]));
      ASSERT_TRUE(row && choice);
      // Kept by value: each frame the overlay records its texts anew, so the pointers do not last.
      const float rowHeight = row->room.h;
      const Box choiceRoom = choice->room;
      tapAt(choiceRoom.centreX(), choiceRoom.centreY());
      std::vector<Box> options;
      for (const char* label : field.optionLabels)
        for (const auto& b : ui->shownButtons())
          if (b.text == game->texts().say(label)) options.push_back(b.box);
      ASSERT_EQ(options.size(), field.options.size()) << "the choice is open, its options shown";
      for (const Box& b : options) {
        EXPECT_GE(b.h, rowHeight - 0.5f);
        EXPECT_GE(b.y, -0.5f);
        EXPECT_LE(b.y + b.h, float(s.height) + 0.5f);
      }
      expectShownTextsFit(s);
      // The other language, tapped near the bottom of its option.
      const std::size_t other = l.choice == LanguageChoice::Korean ? 1 : 2;
      ASSERT_EQ(field.options[other], l.choice == LanguageChoice::Korean ? std::string("en") : "ko");
      tapAt(options[other].centreX(), options[other].y + options[other].h * 0.9f);
      EXPECT_EQ(field.choice(settings), static_cast<int>(other));
    }
}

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
      for (const TextTable::Entry& e : game->texts().table.entries()) {
        if (e.key.rfind("caption.", 0) != 0) continue;
        const std::string& text = e.in(l.language);
        const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str());
        EXPECT_LE(size.x, box.w) << text << " at " << s.width << "x" << s.height;
      }
    }
}

}  // namespace
}  // namespace ow
