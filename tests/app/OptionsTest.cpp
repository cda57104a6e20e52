// The command line: every option read as documented, and each bad one refused with one line
// that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Options.h"

namespace ow {
namespace {

// Test cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds PrintTo through the argument's own namespace, so it has to stay in the one that
// holds the case types. The constraint leaves types without a `name` to the library's usual
// printing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Lets a case write its arguments as a braced list. An empty result is a refusal, with the reason
// left in `error`.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
  return parseOptions(args, error);
}

TEST(Options, DefaultsAndEveryOption) {
  std::string error;
  auto none = parse({}, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless);
  EXPECT_EQ(none->scene, "Ostwick");
  EXPECT_EQ(none->fps, 60);
  EXPECT_FALSE(none->seconds);
  EXPECT_EQ(none->width, 1280);
  EXPECT_EQ(none->height, 720);

  // One sequence of arguments, so an option and its value may stand on different rows. The flags
  // --headless, --until-exit, --quiet and --verbose take no value, and `-17` and `-` must be read
  // as values although they begin with a dash.
  auto all = parse({"--headless", "--scene",      "tests/data/scenes/warnings.json",
                    "--fps",      "30",           "--seconds",
                    "2.5",        "--until-exit", "--seed",
                    "-17",        "--rolls",      "1,0,11",
                    "--autoplay", "train2",       "--trace",
                    "-",          "--screenshot", "shot.png",
                    "--width",    "640",          "--height",
                    "360",        "--quiet",      "--verbose",
                    "--log",      "run.log",      "--language",
                    "ko"},
                   error);
  ASSERT_TRUE(all) << error;
  EXPECT_TRUE(all->headless);
  EXPECT_EQ(all->scene, "tests/data/scenes/warnings.json");
  EXPECT_EQ(all->fps, 30);
  EXPECT_EQ(all->seconds, 2.5);
  EXPECT_TRUE(all->untilExit);
  EXPECT_EQ(all->seed, -17);
  EXPECT_EQ(all->rolls, (std::vector<std::int32_t>{1, 0, 11}));
  EXPECT_EQ(all->autoplay, "train2");
  EXPECT_EQ(all->trace, "-");
  EXPECT_EQ(all->screenshot, "shot.png");
  EXPECT_EQ(all->width, 640);
  EXPECT_EQ(all->height, 360);
  EXPECT_TRUE(all->quiet);
  EXPECT_TRUE(all->verbose);
  EXPECT_FALSE(none->verbose);
  EXPECT_EQ(all->language, Language::Korean);
  EXPECT_FALSE(none->language);
  EXPECT_EQ(parse({"--language", "en"}, error)->language, Language::English);
  EXPECT_EQ(all->log, "run.log");
  EXPECT_EQ(none->log, "");
  EXPECT_EQ(parse({"--camera", "1,2.5,-3,90,-10"}, error)->camera,
            (std::vector<float>{1, 2.5f, -3, 90, -10}));
}

// Both ends of each documented range are taken.
TEST(Options, TheEndsOfEachRangeAreAccepted) {
  // The checks below read the values by position, at 1, 3 and 5, so the options must keep this
  // order. The height is not compared, but one refused as out of range would already fail the
  // parse.
  const std::vector<std::string> args[] = {
      {"--fps", "0.1", "--seconds", "0.001", "--width", "16", "--height", "16"},
      {"--fps", "1000", "--seconds", "86400", "--width", "4096", "--height", "4096"}};
  for (const auto& a : args) {
    std::string error;
    auto o = parse(a, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->fps, std::stod(a[1]));
    EXPECT_EQ(o->seconds, std::stod(a[3]));
    EXPECT_EQ(o->width, std::stoi(a[5]));
  }
}

// The exit codes are a contract with the scripts that run the game: --help and the table of
// docs/command-line.md give each of them, and no other.
TEST(Options, HelpAndTheDocsGiveEveryExitCode) {
  std::ifstream in(std::filesystem::path(OSTWICK_SOURCE_DIR) / "docs" / "command-line.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string docs = text.str();
  // An unreadable file leaves `docs` empty, so this search finds nothing and the next check stops
  // the test with its message.
  const std::size_t table = docs.find("## Exit codes");
  ASSERT_NE(table, std::string::npos) << "docs/command-line.md has no table of exit codes";
  std::vector<int> documented;
  // Cuts out the section from its heading to the next one of the same level: with the heading at
  // 100 and the next at 400, that is 300 characters. When no heading follows, find gives npos, the
  // count runs past the text, and substr stops at the end. A `### ` heading does not match and
  // stays inside.
  std::istringstream rows(docs.substr(table, docs.find("\n## ", table + 1) - table));
  std::smatch row;
  // regex_match needs the whole line to fit, so `| 3 | text` gives 3, while a title row or a row
  // of dashes has no number in its first cell and is passed over.
  for (std::string line; std::getline(rows, line);)
    if (std::regex_match(line, row, std::regex(R"(\| (\d+) \|.*)"))) documented.push_back(std::stoi(row[1]));
  std::vector<int> codes;
  const std::string help = usageText();
  for (const ExitCodeMeaning& m : kExitCodeMeanings) {
    codes.push_back(m.code);
    // The newlines at both ends make this a whole line of the help, so a code with a changed or
    // longer meaning fails.
    EXPECT_NE(help.find("\n  " + std::to_string(m.code) + "  " + m.meaning + "\n"), std::string::npos)
        << m.code;
  }
  // Comparing lists in order also catches a code given twice, one out of place, or one that only
  // the docs have.
  EXPECT_EQ(documented, codes);
}

struct BadOption {
  const char* name;
  std::vector<std::string> args;
  const char* named;  // what the error line must name
};

class BadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, AreRefusedWithOneLineNamingThem) {
  std::string error;
  EXPECT_FALSE(parse(GetParam().args, error));
  EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// The lambda at the end makes `name` the suffix of the test's name, so names must be unique and
// made of letters, digits and underscores. Several values lie just past an edge: 4097 against a
// highest height of 4096, `3s` with text after a valid number, `1,` with an empty last roll, and a
// sixth number for --camera, which takes five.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(BadOption{"Unknown", {"--bogus"}, "--bogus"},
                      BadOption{"Positional", {"--headless", "Ostwick"}, "\"Ostwick\""},
                      BadOption{"MissingValue", {"--headless", "--scene"}, "--scene"},
                      BadOption{"LogEmpty", {"--log", ""}, "--log"},
                      BadOption{"FpsNotANumber", {"--fps", "fast"}, "--fps"},
                      BadOption{"FpsZero", {"--fps", "0"}, "--fps"},
                      BadOption{"SecondsNegative", {"--seconds", "-1"}, "--seconds"},
                      BadOption{"SecondsInfinite", {"--seconds", "inf"}, "--seconds"},
                      BadOption{"SecondsTrailingText", {"--seconds", "3s"}, "--seconds"},
                      BadOption{"SeedNotAnInteger", {"--seed", "1.5"}, "--seed"},
                      BadOption{"SeedTooLarge", {"--seed", "99999999999"}, "--seed"},
                      BadOption{"RollsEmptyEntry", {"--rolls", "1,,2"}, "--rolls"},
                      BadOption{"RollsTrailingComma", {"--rolls", "1,"}, "--rolls"},
                      BadOption{"AutoplayUnknown", {"--autoplay", "sleepy"}, "--autoplay"},
                      BadOption{"FpsTooHigh", {"--fps", "1e9"}, "--fps"},
                      BadOption{"FpsHuge", {"--fps", "1e308"}, "--fps"},
                      BadOption{"FpsTooLow", {"--fps", "1e-300"}, "--fps"},
                      BadOption{"SecondsTooLong", {"--seconds", "1e20"}, "--seconds"},
                      BadOption{"SecondsZero", {"--seconds", "0"}, "--seconds"},
                      BadOption{"WidthTooLarge", {"--width", "16384"}, "--width"},
                      BadOption{"HeightJustTooLarge", {"--height", "4097"}, "--height"},
                      BadOption{"WidthTooSmall", {"--width", "4"}, "--width"},
                      BadOption{"HeightNotANumber", {"--height", "tall"}, "--height"},
                      BadOption{"LanguageUnknown", {"--language", "fr"}, "--language"},
                      BadOption{"LanguageLocale", {"--language", "ko_KR"}, "--language"},
                      BadOption{"LanguageMissing", {"--language"}, "--language"},
                      BadOption{"CameraFourNumbers", {"--camera", "1,2,3,4"}, "--camera"},
                      BadOption{"CameraTextAfterFive", {"--camera", "1,2,3,4,5,x"}, "--camera"},
                      BadOption{"CameraSixNumbers", {"--camera", "1,2,3,4,5,6"}, "--camera"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ow
