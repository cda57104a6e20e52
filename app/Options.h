#pragma once
// The command line of `ostwick`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Texts.h"

namespace ow {

// The process's exit codes, a contract with the scripts that run the game.
enum ExitCode : int {
  kExitDone = 0,
  kExitCannotStart = 1,
  kExitBadOption = 2,
  kExitNotFinished = 3,
  kExitOutputLost = 4,
};

// What each exit code means, as --help words it (docs/command-line.md tells each at length).
struct ExitCodeMeaning {
  ExitCode code;
  const char* meaning;
};
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitDone, "the run ended as asked"},
    {kExitCannotStart, "the game could not start (the scene cannot be loaded, no window)"},
    {kExitBadOption, "a bad option, named in one line on stderr"},
    {kExitNotFinished, "--until-exit: the run was not finished within the time allowed"},
    {kExitOutputLost, "output lost: the trace or the picture could not be written whole"},
};

// The ranges the numeric options take (both ends included).
inline constexpr double kMinFps = 0.1, kMaxFps = 1000;
inline constexpr double kMinSeconds = 0.001, kMaxSeconds = 86400;
inline constexpr int kMinSize = 16, kMaxSize = 4096;
// A debug log kept in a file (last-run.log, or --log) stops at this size with a line saying so.
inline constexpr std::uintmax_t kLogFileLimit = 4u << 20;

struct Options {
  bool headless = false;
  std::string scene = "Ostwick";
  double fps = 60;
  std::optional<double> seconds;
  bool untilExit = false;
  std::optional<std::int32_t> seed;
  std::vector<std::int32_t> rolls;
  std::string autoplay;  // a bot's mode by name (Bot::parseMode), or none
  std::string trace;     // file, or "-" for stdout
  std::string log;       // the whole debug log as text into this file, in place of last-run.log
  std::string screenshot;
  int width = 1280, height = 720;
  // Where the screenshot is taken from instead of the player's eyes: x, y, z, yaw, pitch.
  std::optional<std::vector<float>> camera;
  bool help = false, version = false;
  bool quiet = false;
  // The window: every debug-log line on stderr, not only warnings and errors, and the whole log
  // in last-run.log, the lines that tell what a station holds among them.
  bool verbose = false;
  // The language of every text, before the player's choice and the system's.
  std::optional<Language> language;
};

// Parses argv; on a bad option returns nothing and sets `error` to one line naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// What --help prints.
const std::string& usageText();

// Writes "ostwick: TEXT" as one line on stderr, its control characters escaped (TEXT may hold
// names from outside).
void printError(std::string_view text);

}  // namespace ow
