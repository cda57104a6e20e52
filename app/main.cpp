// ostwick: the game. See --help.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/Memory.h"
#include "app/Options.h"
#include "app/RunFiles.h"
#include "app/Session.h"
#include "app/WindowRun.h"
#include "game/BestRun.h"
#include "platform/kit/Host.h"
#include "platform/kit/SettingsStore.h"
#include "platform/scene/AssetReader.h"

#ifdef __ANDROID__
// SDL's activity loads the game as libmain.so and calls SDL_main, which this header makes of main.
#include <SDL_main.h>
#endif

namespace {
// A standard stream the caller closed is held open on /dev/null, so no file the game opens
// takes its number (and a trace meant for standard output never lands in a picture). True
// when standard output was closed.
bool holdClosedStreams() {
  bool stdoutClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) stdoutClosed = true;
    int held = ::open("/dev/null", O_RDWR);
    if (held >= 0 && held != fd) ::close(held);
  }
  return stdoutClosed;
}
}  // namespace

int main(int argc, char** argv) {
  ow::setUpTheHeap();
  const bool stdoutClosed = holdClosedStreams();
  // A pipe whose reader went away fails the write (and the output is reported lost) rather than
  // ending the game on the spot.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ow::parseOptions(args, error);
  if (!options) {
    ow::printError(error);
    return ow::kExitBadOption;
  }
  if (options->help) {
    std::cout << ow::usageText();
    return ow::kExitDone;
  }
  if (options->version) {
    std::cout << "ostwick " << OSTWICK_VERSION << "\n";
    return ow::kExitDone;
  }
  if (options->trace == "-" && stdoutClosed) {
    std::cerr << "ostwick: cannot write the trace to standard output: it is closed\n";
    return ow::kExitOutputLost;
  }
  const ow::GamePaths paths = ow::findGamePaths(argv[0]);
  const auto folder = options->headless ? std::nullopt : ow::preferenceFolder();
  if (const auto clash = ow::sameFileClash(ow::runFiles(*options, paths, folder))) {
    ow::printError(*clash);
    return ow::kExitBadOption;
  }
  try {
#ifdef OSTWICK_IN_PAGE
    // In the page the game goes on in the frames the browser calls once main has been left
    // (runWindowed), and the way out of main runs the destructors of its frame: the session
    // lasts as long as the page.
    ow::Session& session = *new ow::Session(*options, paths);
#else
    ow::Session session(*options, paths);
#endif
    // The texts follow the command line, else the player's choice, else the system's language.
    ow::Texts& texts = session.host().texts;
    texts.system = ow::languageOfLocales(ow::preferredLocales());
    texts.forced = options->language;
    // Every file the game ships is read through one reader, from the scene on.
    session.runtime().resources().setReader(ow::buildAssetReader());
    int code = ow::kExitDone;
    // --log names a file for the whole debug log, in a window or not.
    if (!options->log.empty() && !session.keepLogInFile(options->log, true, ow::OutputKind::Named)) {
      ow::printError("cannot write the log " + options->log + ": " + session.logProblem());
      return ow::kExitOutputLost;
    }
    if (!options->headless) {
      // A person plays: the last run's debug log (the whole of it with --verbose; otherwise
      // nothing in it tells what a station holds), their settings, their best run and the
      // anomalies they found are kept in their preference folder. A bot's run is shown the
      // records and counts for none of them.
      if (folder) {
        if (options->log.empty()) session.keepLogInFile(*folder / ow::kLogFileName, options->verbose);
        ow::Host& host = session.host();
        host.settingsFile = *folder / ow::kSettingsFileName;
        ow::loadSettings(*host.settingsFile, host.settings, session.runtime().log());
        session.runtime().addStage(std::make_shared<ow::BestRunKeeper>(
            *folder / ow::kBestRunFileName, *folder / ow::kFoundFileName, session.runtime().log(),
            session.runRecord(), options->autoplay.empty()));
      }
      // The title screen opens the game, unless a bot plays, a picture is taken or the run is
      // timed: those start playing at once.
      const bool automated = !options->autoplay.empty() || !options->screenshot.empty() || options->seconds ||
                             options->untilExit;
      session.host().titleShowing = automated ? ow::TitleShowing::PlayAtOnce : ow::TitleShowing::Show;
      code = ow::runWindowed(session, *options);
    } else {
      if (!session.start()) return ow::kExitCannotStart;
      code = session.runHeadless();
      if (options->camera) session.placeCamera(*options->camera);
      if (!options->screenshot.empty() && !ow::writeRunScreenshot(session, *options))
        code = ow::kExitOutputLost;
    }
    // Output that was asked for and lost outweighs how the run went.
    if (!session.closeTrace()) code = ow::kExitOutputLost;
    return code;
  } catch (const ow::OutputLost& e) {
    ow::printError(e.what());
    return ow::kExitOutputLost;
  } catch (const std::exception& e) {
    ow::printError(e.what());
    return ow::kExitCannotStart;
  }
}
