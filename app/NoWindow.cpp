// A build without the window (OSTWICK_WINDOW off) runs headless only: a windowed run or a
// picture is refused with one line saying so, never started half-way.
#include <cstdlib>
#include <iostream>

#include "app/WindowRun.h"
#include "platform/scene/AssetReader.h"

namespace ow {

// Plain files.
std::shared_ptr<const AssetReader> buildAssetReader() { return std::make_shared<FileAssetReader>(); }

// As the C library reads the language from the environment.
std::vector<std::string> preferredLocales() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return {v};
  return {};
}

int runWindowed(Session&, const Options&, const WindowHooks&) {
  std::cerr << "ostwick: this build has no window; run it with --headless\n";
  return kExitBadOption;
}

bool writeRunScreenshot(Session&, const Options&) {
  std::cerr << "ostwick: this build has no window and cannot draw a picture\n";
  return false;
}

}  // namespace ow
