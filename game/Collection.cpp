/*
 * Holds the anomaly kinds found as a sorted list without duplicates and keeps it in a JSON file.
 * add() guards both rules, and loading passes each stored kind through it, so a file is held to
 * the same rules as play.
 */
#include "game/Collection.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/AnomalyKinds.h"
#include "platform/scene/Files.h"

namespace ow {

bool Collection::add(std::int32_t kind) {
  if (!anomalyKind(kind) || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return false;
  // Inserting at the upper bound keeps the order: 3 goes between 1 and 5.
  kinds.insert(std::upper_bound(kinds.begin(), kinds.end(), kind), kind);
  return true;
}

namespace {
// What the file holds, or why it cannot be taken.
bool parseCollection(const std::string& bytes, Collection& out, std::string& cause) {
  const auto j = nlohmann::json::parse(bytes, nullptr, false);
  // The parser takes a NUL byte for the end of its input, so text after one would go unnoticed.
  if (j.is_discarded() || bytes.find('\0') != std::string::npos) {
    cause = "it is not JSON";
    return false;
  }
  const auto found = j.is_object() ? j.find("found") : j.end();
  if (!j.is_object() || j.size() != 1 || found == j.end() || !found->is_array()) {
    cause = "it holds something else than the kinds found";
    return false;
  }
  for (const auto& k : *found) {
    // Clamping before the cast stops a huge number from wrapping into a real kind: 4294967299
    // becomes kAnomalyKinds, which add() refuses, instead of 3.
    if (!k.is_number_integer() || !out.add(static_cast<std::int32_t>(
                                      std::clamp<std::int64_t>(k.get<std::int64_t>(), -1, kAnomalyKinds)))) {
      cause = "it holds a kind twice or one that does not exist";
      return false;
    }
  }
  return true;
}
}  // namespace

Collection loadCollection(const std::filesystem::path& file, DebugLog& log) {
  std::string bytes, cause;
  const ReadOutcome read = readRegularFile(file, kCollectionFileLimit, bytes, cause);
  if (read == ReadOutcome::Missing) return {};
  Collection found;
  if (read != ReadOutcome::Read || !parseCollection(bytes, found, cause)) {
    log.warning("The anomalies found, kept at " + file.string() + ", cannot be read (" + cause +
                "); starting afresh");
    // A fresh collection, because found may already hold the kinds that came before the bad one.
    return {};
  }
  return found;
}

bool saveCollection(const std::filesystem::path& file, const Collection& found, std::string& error) {
  nlohmann::json j = {{"found", found.kinds}};
  std::string cause;
  if (writeFileWhole(file, j.dump() + "\n", OutputKind::Kept, true, cause)) return true;
  error = file.string() + ": " + cause;
  return false;
}

}  // namespace ow
