#pragma once
// The files one run reads and writes, and the check that no output lands on another file of the
// run: two outputs naming one file leave neither whole, and an output over an input destroys it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"

namespace ow {

struct RunFile {
  std::string role;  // how the line names it: "--trace", "the settings"
  std::filesystem::path path;
  // Written by this run as named (the trace, the picture, the frame log). The files kept in the
  // player's folder are written too, but always as a new file renamed over the name, so they
  // count as inputs here: none of them can spoil another.
  bool output = false;
};

// The files kept in the player's preference folder by a windowed run.
inline constexpr const char* kSettingsFileName = "settings.json";
inline constexpr const char* kBestRunFileName = "best-run.json";
inline constexpr const char* kLogFileName = "last-run.log";
inline constexpr const char* kFoundFileName = "found.json";

// The files a run with `options` touches: the scene, the trace, the log and the picture named, the frame
// log named in OSTWICK_FRAME_LOG (windowed), and those kept in `folder` (windowed, when there is
// one).
std::vector<RunFile> runFiles(const Options& options, const GamePaths& paths,
                              const std::optional<std::filesystem::path>& folder);

// One line naming both roles when an output is the same file as another of `files`: the same
// path once made absolute and normal (links in the folders resolved), or, where both exist, the
// same device and inode. A character device (/dev/null) may take several outputs.
std::optional<std::string> sameFileClash(const std::vector<RunFile>& files);

}  // namespace ow
