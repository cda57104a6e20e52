// The table of texts: how it reads, how a locale picks a language, and that the game's own table
// serves every text its scene names.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "game/GameTexts.h"
#include "platform/scene/Texts.h"

namespace ow {
namespace {

TEST(TextTable, ReadsKeysAndBothLanguagesAndSkipsCommentsAndBlankLines) {
  std::string error;
  auto t = TextTable::parse("# a comment\n\npause.title\tPaused\t일시 정지\r\nmenu.quit\tQuit\t종료", error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->entries().size(), 2u);
  EXPECT_EQ(t->find("pause.title")->in(Language::Korean), "일시 정지");
  EXPECT_EQ(t->find("menu.quit")->in(Language::English), "Quit");
  EXPECT_EQ(t->find("pause"), nullptr);
}

TEST(TextTable, ABadLineIsRefusedWithItsNumber) {
  const struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"a\tA\tㄱ\n\nb\tB\n", "line 3: a key, the English and the Korean, split by tabs"},
      {"a\tA\tㄱ\tmore\n", "line 1: a key, the English and the Korean, split by tabs"},
      {"a\t\tㄱ\n", "line 1: an empty cell"},
      {"a\tA\tㄱ\na\tB\tㄴ\n", "line 2: the key a a second time"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TextTable::parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(TextTable, SayFillsTheValuesInTheLanguageAndLeavesAStringThatIsNoKey) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  EXPECT_EQ(texts.say(Language::English, "summary.rides", {"9"}), "Rides 9");
  EXPECT_EQ(texts.say(Language::Korean, "summary.rides", {"9"}), "탑승 9회");
  EXPECT_EQ(texts.say(Language::Korean, "Continue"), "Continue");
  EXPECT_EQ(fillIn("{} of {}", {"3"}), "3 of ");
  EXPECT_EQ(fillIn("{", {"3"}), "{");
}

TEST(Locale, KoreanForEveryKoAndEnglishForTheRest) {
  const struct Case {
    const char* locale;
    Language language;
  } cases[] = {
      {"ko", Language::Korean},          {"ko_KR", Language::Korean}, {"ko-KR", Language::Korean},
      {"ko_KR.UTF-8", Language::Korean}, {"KO", Language::Korean},    {"ko@euro", Language::Korean},
      {"kok_IN", Language::English},  // Konkani, not Korean
      {"en_US", Language::English},      {"C", Language::English},    {"", Language::English},
      {"k", Language::English},
  };
  for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(languageOfLocales({}), Language::English);
  EXPECT_EQ(languageOfLocales({"ko_KR", "en_US"}), Language::Korean);
  EXPECT_EQ(languageOfLocales({"en_GB", "ko_KR"}), Language::English);
}

TEST(Locale, TheCommandLineGoesBeforeThePlayerAndThePlayerBeforeTheSystem) {
  Texts t;
  t.system = Language::Korean;
  EXPECT_EQ(t.pick(std::nullopt), Language::Korean);
  EXPECT_EQ(t.pick(Language::English), Language::English);
  t.forced = Language::English;
  EXPECT_EQ(t.pick(Language::Korean), Language::English);
}

// Every text of the game's table: in both languages, with the same values to fill.
TEST(GameTexts, EachTextHasBothLanguagesWithTheSameValues) {
  std::string error;
  auto table = TextTable::parse(gameTextsSource(), error);
  ASSERT_TRUE(table) << error;
  auto holes = [](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = s.find("{}"); at != std::string::npos; at = s.find("{}", at + 2)) ++n;
    return n;
  };
  for (const auto& e : table->entries()) {
    EXPECT_EQ(holes(e.english), holes(e.korean)) << e.key;
    // Nothing but the placeholder is written in braces.
    EXPECT_EQ(std::count(e.english.begin(), e.english.end(), '{'), long(holes(e.english))) << e.key;
  }
}

// The scene names what a player reads by key: every text, label and caption of the game scene is
// one the table has, so none is shown in one language only.
TEST(GameTexts, EveryTextOfTheGameSceneIsAKeyOfTheTable) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  std::ifstream in(OSTWICK_SOURCE_DIR "/assets/scenes/Ostwick.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const auto scene = nlohmann::json::parse(text.str());
  std::set<std::string> named;
  for (const auto& o : scene.at("objects"))
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      const auto& f = c.value("fields", nlohmann::json::object());
      for (const char* field : {"text", "label", "caption"})
        if (f.contains(field) && f.at(field).is_string() && !f.at(field).get<std::string>().empty())
          named.insert(f.at(field).get<std::string>());
    }
  EXPECT_GT(named.size(), 20u) << "the scene's texts were not found";
  for (const std::string& key : named) EXPECT_NE(texts.table.find(key), nullptr) << key;
}

// The web page's texts are rows of the table too: every key the page says is there, and what it
// writes into its status line is said, never written in the page.
TEST(GameTexts, TheWebPageSaysOnlyTextsOfTheTable) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  std::ifstream in(OSTWICK_SOURCE_DIR "/web/index.html");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  const std::regex said(R"(say\('([a-z.]+)')");
  std::size_t keys = 0;
  for (auto m = std::sregex_iterator(page.begin(), page.end(), said); m != std::sregex_iterator();
       ++m, ++keys)
    EXPECT_NE(texts.table.find((*m)[1].str()), nullptr) << (*m)[1].str();
  EXPECT_GT(keys, 0u);
  const std::regex written(R"((textContent|title) = ['"][^'"])");
  EXPECT_FALSE(std::regex_search(page, written)) << "a text written in the page";
}

}  // namespace
}  // namespace ow
