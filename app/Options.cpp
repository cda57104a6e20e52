#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "platform/scene/DebugLog.h"

namespace ow {

namespace {

bool toInt(const std::string& s, std::int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool toNumber(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

void printError(std::string_view text) {
  std::fprintf(stderr, "ostwick: %s\n", escapeControls(text).c_str());
}

const char* usageText() {
  return "usage: ostwick [options]\n"
         "  --headless            no window, no audio device, fixed frame time\n"
         "  --scene NAME|FILE     the scene to load (default: the game scene \"Ostwick\")\n"
         "  --fps F               frame rate for the fixed frame time, 0.1 to 1000 (default 60);\n"
         "                        a frame counts at most 1/3 s of game time\n"
         "  --seconds S           stop after S seconds of game time, 0.001 to 86400\n"
         "  --until-exit          stop when the exit trigger fires, with --seconds as the upper\n"
         "                        bound (default 3600); exit code 3 if not reached\n"
         "  --seed N              the value used in place of the clock's millisecond for seeding\n"
         "  --rolls A,B,C         integers the generator's range calls return first, in order\n"
         "  --autoplay MODE       a bot plays: perfect | train1 | train2 | random | idle\n"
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
         "exit codes:\n"
         "  0  the run ended as asked\n"
         "  1  the game could not start (the scene cannot be loaded, no window)\n"
         "  2  a bad option, named in one line on stderr\n"
         "  3  --until-exit: the run was not finished within the time allowed\n"
         "  4  output lost: the trace or the picture could not be written whole\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--until-exit")
      o.untilExit = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--quiet")
      o.quiet = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--scene" || a == "--trace" || a == "--screenshot") {
      std::string& file = a == "--scene" ? o.scene : a == "--trace" ? o.trace : o.screenshot;
      if (!value(file)) return std::nullopt;
      if (file.empty()) {
        error = "option " + a + " needs a file name, not an empty one";
        return std::nullopt;
      }
    } else if (a == "--log") {
      if (!value(o.log)) return std::nullopt;
      if (o.log.empty()) {
        error = "option --log needs a file name";
        return std::nullopt;
      }
    } else if (a == "--language") {
      if (!value(v)) return std::nullopt;
      if (v == "en")
        o.language = Language::English;
      else if (v == "ko")
        o.language = Language::Korean;
      else {
        error = "option --language takes en or ko, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) return std::nullopt;
      if (o.autoplay != "perfect" && o.autoplay != "train1" && o.autoplay != "train2" &&
          o.autoplay != "random" && o.autoplay != "idle") {
        error = "option --autoplay takes perfect, train1, train2, random or idle, not \"" + o.autoplay + "\"";
        return std::nullopt;
      }
    } else if (a == "--fps" || a == "--seconds") {
      const bool fps = a == "--fps";
      const double lo = fps ? kMinFps : kMinSeconds, hi = fps ? kMaxFps : kMaxSeconds;
      double d;
      if (!value(v)) return std::nullopt;
      if (!toNumber(v, d) || d < lo || d > hi) {
        error = fmt::format("option {} takes a number from {} to {}, not \"{}\"", a, lo, hi, v);
        return std::nullopt;
      }
      (fps ? o.fps : o.seconds.emplace()) = d;
    } else if (a == "--seed") {
      std::int32_t n;
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n)) {
        error = "option --seed takes an integer, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--rolls") {
      if (!value(v)) return std::nullopt;
      std::size_t start = 0;
      while (start <= v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        std::int32_t n;
        if (!toInt(v.substr(start, end - start), n)) {
          error = "option --rolls takes integers separated by commas, not \"" + v + "\"";
          return std::nullopt;
        }
        o.rolls.push_back(n);
        start = end + 1;
      }
    } else if (a == "--camera") {
      if (!value(v)) return std::nullopt;
      std::vector<float> parts;
      std::size_t start = 0;
      while (start <= v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        double d;
        // Within a float's range: converting a larger number to one is undefined.
        if (!toNumber(v.substr(start, end - start), d) || std::fabs(d) > std::numeric_limits<float>::max())
          break;
        parts.push_back(static_cast<float>(d));
        start = end + 1;
      }
      if (parts.size() != 5) {
        error = "option --camera takes five numbers x,y,z,yaw,pitch, not \"" + v + "\"";
        return std::nullopt;
      }
      o.camera = parts;
    } else if (a == "--width" || a == "--height") {
      std::int32_t n;
      if (!value(v)) return std::nullopt;
      if (!toInt(v, n) || n < kMinSize || n > kMaxSize) {
        error = fmt::format("option {} takes a size in pixels from {} to {}, not \"{}\"", a, kMinSize,
                            kMaxSize, v);
        return std::nullopt;
      }
      (a == "--width" ? o.width : o.height) = n;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace ow
