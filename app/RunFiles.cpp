/*
 * Lists the files a run touches and finds the first pair, at least one of them an output, that is
 * the same file. runFiles gathers roles and paths from the options, the environment and the
 * player's folder; sameFileClash compares them in pairs, asking the file system first and falling
 * back on normalised paths.
 */
#include "app/RunFiles.h"

#include <sys/stat.h>

#include <cstdlib>

namespace ow {

namespace {
// weakly_canonical copes with a path whose end does not exist yet, as with a new output; if it
// fails, the path is normalised by text alone.
std::filesystem::path normalPath(const std::filesystem::path& p) {
  std::error_code ec;
  auto full = std::filesystem::weakly_canonical(p, ec);
  if (ec) full = std::filesystem::absolute(p, ec).lexically_normal();
  return full;
}

bool sameFile(const RunFile& a, const RunFile& b) {
  struct stat sa {
  }, sb{};
  const bool bothExist = ::stat(a.path.c_str(), &sa) == 0 && ::stat(b.path.c_str(), &sb) == 0;
  // Must precede the inode test, which would call /dev/null given twice a clash.
  if (bothExist && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return false;
  if (bothExist && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  return normalPath(a.path) == normalPath(b.path);
}
}  // namespace

std::vector<RunFile> runFiles(const Options& o, const GamePaths& paths,
                              const std::optional<std::filesystem::path>& folder) {
  std::vector<RunFile> files;
  // A refused scene name adds no entry; Session::makeScene reports it.
  if (auto scene = sceneFileFor(o.scene, paths)) files.push_back({"--scene", *scene, false});
  if (!o.trace.empty() && o.trace != "-") files.push_back({"--trace", o.trace, true});
  if (!o.log.empty()) files.push_back({"--log", o.log, true});
  if (!o.screenshot.empty()) files.push_back({"--screenshot", o.screenshot, true});
  if (o.headless) return files;
  if (const char* frameLog = std::getenv("OSTWICK_FRAME_LOG"); frameLog && *frameLog)
    files.push_back({"OSTWICK_FRAME_LOG", frameLog, true});
  if (folder) {
    files.push_back({"the settings", *folder / kSettingsFileName, false});
    files.push_back({"the best run", *folder / kBestRunFileName, false});
    files.push_back({"the debug log", *folder / kLogFileName, false});
    files.push_back({"the anomalies found", *folder / kFoundFileName, false});
  }
  return files;
}

std::optional<std::string> sameFileClash(const std::vector<RunFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const RunFile &a = files[i], &b = files[j];
      if ((a.output || b.output) && sameFile(a, b))
        return a.role + " and " + b.role + " name the same file \"" + a.path.string() + "\"";
    }
  return std::nullopt;
}

}  // namespace ow
