// ostwick: the game. See --help.
#include <cstdio>
#include <iostream>

#include "app/Options.h"
#include "app/Session.h"
#include "app/window/WindowRun.h"
#include "platform/kit/SettingsStore.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ow::parseOptions(args, error);
  if (!options) {
    std::cerr << "ostwick: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << ow::usageText();
    return 0;
  }
  if (options->version) {
    std::cout << "ostwick " << OSTWICK_VERSION << "\n";
    return 0;
  }
  try {
    ow::Session session(*options, ow::findGamePaths(argv[0]));
    if (!session.start()) return 1;
    if (!options->headless) {
      // A person plays: their settings come from, and go back to, their preference folder.
      if (auto folder = ow::preferenceFolder()) {
        ow::settingsFile() = *folder / "settings.json";
        ow::loadSettings(*ow::settingsFile(), ow::settings(), session.runtime().log());
      }
      return ow::runWindowed(session, *options);
    }
    int code = session.runHeadless();
    if (options->camera) session.placeCamera(*options->camera);
    if (!options->screenshot.empty() && !ow::writeRunScreenshot(session, *options) && code == 0) code = 1;
    return code;
  } catch (const std::exception& e) {
    std::cerr << "ostwick: " << e.what() << "\n";
    return 1;
  }
}
