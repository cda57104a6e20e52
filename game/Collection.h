#pragma once
// The collection: the anomaly kinds a player has met and answered right, over all their runs.
// The window keeps it beside the best run and shows it on the title screen.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/DebugLog.h"

namespace ow {

struct Collection {
  std::vector<std::int32_t> kinds;  // found, in the order 0..11
  // Adds a kind found; true when it is new (and 0..11).
  bool add(std::int32_t kind);
};

// The file is read only when it is a regular file of at most this many bytes.
inline constexpr std::size_t kCollectionFileLimit = 16 * 1024;

// Missing: nothing found yet, quietly. A file that is not a regular file, too large, not JSON
// or holds anything else than {"found": [distinct kinds 0..11]}: nothing found, one warning.
Collection loadCollection(const std::filesystem::path& file, DebugLog& log);
bool saveCollection(const std::filesystem::path& file, const Collection& found, std::string& error);

}  // namespace ow
