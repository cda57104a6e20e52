#pragma once
// The best run so far: the fastest time out and the fewest rides of any finished run (each on
// its own: the fastest run need not be the one with the fewest rides). The window keeps it in
// the player's preference folder beside the settings and shows it on the title screen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/Collection.h"
#include "game/RunRecord.h"
#include "platform/scene/Runtime.h"

namespace ow {

struct BestRun {
  std::optional<double> fastestSeconds;
  std::optional<std::int32_t> fewestRides;
  // Counts a finished run; true when it set either record. A time beyond a day counts no record.
  bool take(double seconds, std::int32_t rides);
};

// A best run file is a few dozen bytes; anything near this is not one.
inline constexpr std::size_t kMaxBestRunBytes = 64 * 1024;
// No run out takes a day: a longer time is no record (and would not fit the title's clock).
inline constexpr double kMaxBestRunSeconds = 86400;

// Missing: no run yet (the first start), quietly. Unreadable (not a regular file, larger than
// kMaxBestRunBytes, corrupt): no run yet, one warning line with the reason. Values that make no
// sense (negative, not numbers) are left out, a time beyond a day with a warning.
BestRun loadBestRun(const std::filesystem::path& file, DebugLog& log);
// The same for the text of a best run file; `label` names it in warnings.
BestRun readBestRun(const std::string& text, const std::string& label, DebugLog& log);
bool saveBestRun(const std::filesystem::path& file, const BestRun& best, std::string& error);

// The title screen's line: the best time and the fewest rides, or that there is none yet.
Phrase bestRunPhrase(const BestRun& best);
// The same in the language of `texts`: "Best run: out in 4:07, fewest rides 9".
std::string bestRunLine(const Texts& texts, const BestRun& best);

// Keeps the best run and the collection for the window: shows them on each scene's title
// screen (the best run in the last text of the panel named "TitleScreen", the collection in
// the empty texts just before it, up to kCollectionLines), and counts the player's run from the run record
// (which must run its frame before this one): each anomaly answered right joins the collection, saved at
// once, and a finished run is counted for the best run, saved at once. A run a bot plays (`counts` false) is
// shown the records and changes none of them.
class BestRunKeeper : public FrameStage {
 public:
  static constexpr std::size_t kCollectionLines = 3;

  BestRunKeeper(std::filesystem::path file, std::filesystem::path collectionFile, DebugLog& log,
                std::shared_ptr<const RunRecorder> record, bool counts = true);
  const BestRun& best() const { return best_; }
  const Collection& collection() const { return found_; }
  void sceneLoaded(Runtime& rt, Scene& scene) override;
  void afterFrame(Runtime& rt) override;

 private:
  void show(const Texts& texts);
  std::filesystem::path file_, collectionFile_;
  std::shared_ptr<const RunRecorder> record_;
  bool counts_;
  BestRun best_;
  Collection found_;
  bool counted_ = false;        // this scene's run
  std::size_t visitsSeen_ = 0;  // this scene's stations looked at for the collection
  Ref<Text> bestLine_;
  std::vector<Ref<Text>> collectionLines_;
  Language shownIn_ = Language::English;
};

}  // namespace ow
