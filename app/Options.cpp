/*
 * Turns the argument list into an Options and supplies the help text and the one-line error
 * writer. parseOptions looks each argument up in a table of flags, each tied to a bool member,
 * then in a table of options with a value, each tied to a reader that checks the next argument and
 * stores it. Readers share one signature and receive the option's name, so one function can serve
 * several options. The first refusal sets the error line and ends the parse, so a half-filled
 * Options is not returned.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "bot/Bot.h"
#include "platform/scene/DebugLog.h"

namespace ow {

namespace {

// The number must fill the whole string: "12x" stops at the x and is refused, as are an empty
// string, a leading space or plus sign, and a value beyond 32 bits. `out` may already be written
// when the answer is false.
bool toInt(const std::string& s, std::int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Accepts what stod does, "1e3" included, provided nothing is left over. stod also reads "inf" and
// "nan", which isfinite then refuses.
bool toNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    // stod throws for text without a number and for one out of range such as "1e999"; both become
    // a plain refusal.
    return false;
  }
}

}  // namespace

void printError(std::string_view text) {
  std::fprintf(stderr, "ostwick: %s\n", escapeControls(text).c_str());
}

const std::string& usageText() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string text = [] {
    std::string t = fmt::format(
        "usage: ostwick [options]\n"
        "  --headless            no window, no audio device, fixed frame time\n"
        "  --scene NAME|FILE     the scene to load (default: the game scene \"Ostwick\")\n"
        "  --fps F               frame rate for the fixed frame time, 0.1 to 1000 (default 60);\n"
        "                        a frame counts at most 1/3 s of game time\n"
        "  --seconds S           stop after S seconds of game time, 0.001 to 86400\n"
        "  --until-exit          stop when the exit trigger fires, with --seconds as the upper\n"
        "                        bound (default 3600); exit code {} if not reached\n"
        "  --seed N              the value used in place of the clock's millisecond for seeding\n"
        "  --rolls A,B,C         integers the generator's range calls return first, in order\n"
        "  --autoplay MODE       a bot plays: {}\n"
        "  --trace FILE          write every debug-log line as JSON, one per line (\"-\" for stdout)\n"
        "  --log FILE            write the whole debug log as text to FILE (at most 4 MiB), in\n"
        "                        place of the window's last-run.log\n"
        "  --screenshot FILE     render one frame offscreen at the end of the run and write a PNG\n"
        "  --width W --height H  window or screenshot size, 16 to 4096 pixels (default 1280x720)\n"
        "  --camera X,Y,Z,YAW,PITCH  take the screenshot from there instead of the player's eyes\n"
        "  --quiet               no debug-log text on stderr\n"
        "  --verbose             (window) every debug-log line on stderr, not only warnings and\n"
        "                        errors, and the whole log in last-run.log; without it neither\n"
        "                        holds a line that tells what a station holds\n"
        "  --language en|ko      the texts in English or in Korean, whatever the settings and the\n"
        "                        system prefer\n"
        "  --help, --version\n"
        "exit codes:\n",
        static_cast<int>(kExitNotFinished), Bot::modeNames(" | ", " | "));
    // Taken from the table in Options.h, so a code added there shows up in the help by itself.
    for (const ExitCodeMeaning& m : kExitCodeMeanings)
      t += fmt::format("  {}  {}\n", static_cast<int>(m.code), m.meaning);
    return t;
  }();
  return text;
}

namespace {

// The parts of `text` between its commas, each read by `read` and added to `out`; false at the
// first part refused (an empty one among them).
template <class T, class Read>
bool readCommaList(const std::string& text, std::vector<T>& out, Read read) {
  std::size_t start = 0;
  // `<=` lets a trailing comma count: "1,2," has size 4, and after the 2 start is 4, so an empty
  // last part is read and refused. For "1,2" start ends at 4, past size 3, and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    T part;
    // Parts read before the refused one stay in `out`.
    if (!read(text.substr(start, end - start), part)) return false;
    out.push_back(part);
    start = end + 1;
  }
  return true;
}

// The options that stand alone.
struct Flag {
  std::string_view name;
  // Which member to set, applied to the Options being filled.
  bool Options::*member;
};
constexpr Flag kFlags[] = {{"--headless", &Options::headless}, {"--until-exit", &Options::untilExit},
                           {"--help", &Options::help},         {"-h", &Options::help},
                           {"--version", &Options::version},   {"--quiet", &Options::quiet},
                           {"--verbose", &Options::verbose}};

// Each reader of an option's value: false, with `error` set, when the value is refused.
using Reader = bool (*)(const std::string& option, const std::string& value, Options& o, std::string& error);

// An empty trace, log or screenshot name means "not asked for" in Options, so an empty value is
// refused here instead of silently dropping the option. Names other than --scene, --trace and
// --log land in the screenshot, so another option using this reader needs its own branch.
bool readFileName(const std::string& option, const std::string& value, Options& o, std::string& error) {
  if (value.empty()) {
    error = option == "--log" ? "option --log needs a file name"
                              : "option " + option + " needs a file name, not an empty one";
    return false;
  }
  (option == "--scene"   ? o.scene
   : option == "--trace" ? o.trace
   : option == "--log"   ? o.log
                         : o.screenshot) = value;
  return true;
}

bool readLanguage(const std::string&, const std::string& value, Options& o, std::string& error) {
  if (value == "en")
    o.language = Language::English;
  else if (value == "ko")
    o.language = Language::Korean;
  else {
    error = "option --language takes en or ko, not \"" + value + "\"";
    return false;
  }
  return true;
}

// The mode is parsed only to check it; the name is what is stored, and Session parses it again to
// build the bot.
bool readAutoplay(const std::string&, const std::string& value, Options& o, std::string& error) {
  Bot::Mode mode;
  if (!Bot::parseMode(value, mode)) {
    error = "option --autoplay takes " + Bot::modeNames() + ", not \"" + value + "\"";
    return false;
  }
  o.autoplay = value;
  return true;
}

// --fps and --seconds.
bool readRate(const std::string& option, const std::string& value, Options& o, std::string& error) {
  const bool fps = option == "--fps";
  const double lo = fps ? kMinFps : kMinSeconds, hi = fps ? kMaxFps : kMaxSeconds;
  double d;
  // toNumber comes first, so d is not read unset. The lower bound also keeps out --fps 0, by which
  // the headless run would divide.
  if (!toNumber(value, d) || d < lo || d > hi) {
    error = fmt::format("option {} takes a number from {} to {}, not \"{}\"", option, lo, hi, value);
    return false;
  }
  (fps ? o.fps : o.seconds.emplace()) = d;
  return true;
}

bool readSeed(const std::string&, const std::string& value, Options& o, std::string& error) {
  std::int32_t n;
  if (!toInt(value, n)) {
    error = "option --seed takes an integer, not \"" + value + "\"";
    return false;
  }
  // Stored as an optional, so a seed of 0 differs from none given.
  o.seed = n;
  return true;
}

bool readRolls(const std::string&, const std::string& value, Options& o, std::string& error) {
  // Reads straight into o.rolls, so a repeated option adds to the queue: --rolls 1,2 then --rolls
  // 3 gives 1, 2, 3.
  if (!readCommaList(value, o.rolls, toInt)) {
    error = "option --rolls takes integers separated by commas, not \"" + value + "\"";
    return false;
  }
  return true;
}

bool readCamera(const std::string&, const std::string& value, Options& o, std::string& error) {
  // Within a float's range: converting a larger number to one is undefined.
  const auto toFloat = [](const std::string& s, float& out) {
    double d;
    if (!toNumber(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  };
  // A local list, so a repeated --camera replaces the earlier one instead of growing past five
  // numbers.
  std::vector<float> parts;
  if (!readCommaList(value, parts, toFloat) || parts.size() != 5) {
    error = "option --camera takes five numbers x,y,z,yaw,pitch, not \"" + value + "\"";
    return false;
  }
  o.camera = parts;
  return true;
}

// --width and --height.
bool readSize(const std::string& option, const std::string& value, Options& o, std::string& error) {
  std::int32_t n;
  // Each side is checked alone, and the one not given keeps its default: --width 640 by itself
  // means 640x720.
  if (!toInt(value, n) || n < kMinSize || n > kMaxSize) {
    error = fmt::format("option {} takes a size in pixels from {} to {}, not \"{}\"", option, kMinSize,
                        kMaxSize, value);
    return false;
  }
  (option == "--width" ? o.width : o.height) = n;
  return true;
}

// The options that take a value, the next argument.
struct ValueOption {
  std::string_view name;
  Reader read;
};
// A new option needs a row here and its own line in usageText, which is written by hand.
constexpr ValueOption kValueOptions[] = {
    {"--scene", readFileName}, {"--trace", readFileName},    {"--screenshot", readFileName},
    {"--log", readFileName},   {"--language", readLanguage}, {"--autoplay", readAutoplay},
    {"--fps", readRate},       {"--seconds", readRate},      {"--seed", readSeed},
    {"--rolls", readRolls},    {"--camera", readCamera},     {"--width", readSize},
    {"--height", readSize}};

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Starts at 0, so the caller must leave the program's name out of `args`.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto flag =
        std::find_if(std::begin(kFlags), std::end(kFlags), [&](const Flag& f) { return f.name == a; });
    if (flag != std::end(kFlags)) {
      // --help does not end the parse: a bad option after it is still refused.
      o.*flag->member = true;
      continue;
    }
    // Names match whole, so "--width=640" is an unknown option.
    const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                     [&](const ValueOption& v) { return v.name == a; });
    if (option == std::end(kValueOptions)) {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = "option " + a + " needs a value";
      return std::nullopt;
    }
    // The value is consumed unseen by the tables, so "--seed -5" works and "--trace --quiet" names
    // a file "--quiet". `a` still refers to the option after ++i.
    if (!option->read(a, args[++i], o, error)) return std::nullopt;
  }
  return o;
}

}  // namespace ow
