/*
 * Keeps the player's records in a small JSON file and puts them on the title screen. The keeper
 * loads the best run and the collection when it is built; sceneLoaded then finds the texts to
 * write in, and afterFrame feeds new visits and the finished run from the recorder into the
 * collection and take(). Whatever improved is saved in the same frame, before show() rewrites the
 * screen. A failed save is logged and the values in memory stay.
 */
#include "game/BestRun.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/PlayerTexts.h"
#include "platform/kit/Host.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Files.h"
#include "platform/ui/Widgets.h"

namespace ow {

// The two records are tested apart: with 250 s and 9 rides held, take(240, 11) changes the time
// alone and still returns true. A tie is no improvement.
bool BestRun::take(double seconds, std::int32_t rides) {
  bool better = false;
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxBestRunSeconds &&
      (!fastestSeconds || seconds < *fastestSeconds)) {
    fastestSeconds = seconds;
    better = true;
  }
  if (rides >= 0 && (!fewestRides || rides < *fewestRides)) {
    fewestRides = rides;
    better = true;
  }
  return better;
}

BestRun readBestRun(const std::string& text, const std::string& label, DebugLog& log) {
  BestRun best;
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.warning("The best run at " + label + " cannot be read; starting afresh");
    return best;
  }
  if (auto s = j.find("fastestSeconds"); s != j.end() && s->is_number()) {
    const double v = s->get<double>();
    if (v > kMaxBestRunSeconds)
      log.warning(fmt::format("The best run at {} has a time of more than a day ({} s), left out", label, v));
    else if (std::isfinite(v) && v >= 0)
      best.fastestSeconds = v;
  }
  if (auto r = j.find("fewestRides"); r != j.end() && r->is_number_integer()) {
    // Read in 64 bits and range-checked before narrowing: 4294967305 would otherwise be cut down
    // to 9 rides.
    const auto v = r->get<std::int64_t>();
    if (v >= 0 && v <= INT32_MAX) best.fewestRides = static_cast<std::int32_t>(v);
  }
  return best;
}

BestRun loadBestRun(const std::filesystem::path& file, DebugLog& log) {
  std::string text, cause;
  switch (readRegularFile(file, kMaxBestRunBytes, text, cause)) {
    case ReadOutcome::Read:
      return readBestRun(text, file.string(), log);
    case ReadOutcome::Missing:
      return {};
    default:
      log.warning("The best run at " + file.string() + " cannot be read (" + cause + "); starting afresh");
      return {};
  }
}

bool saveBestRun(const std::filesystem::path& file, const BestRun& best, std::string& error) {
  // A record not yet set gets no key, so reading the file back leaves it unset; with neither set
  // the file holds an empty object.
  nlohmann::json j = nlohmann::json::object();
  if (best.fastestSeconds) j["fastestSeconds"] = *best.fastestSeconds;
  if (best.fewestRides) j["fewestRides"] = *best.fewestRides;
  std::string cause;
  if (writeFileWhole(file, j.dump(2) + "\n", OutputKind::Kept, true, cause)) return true;
  error = file.string() + ": " + cause;
  return false;
}

Phrase bestRunPhrase(const BestRun& best) {
  if (best.fastestSeconds && best.fewestRides)
    return {"best.both", {clockText(*best.fastestSeconds), std::to_string(*best.fewestRides)}};
  if (best.fastestSeconds) return {"best.time", {clockText(*best.fastestSeconds)}};
  if (best.fewestRides) return {"best.rides", {std::to_string(*best.fewestRides)}};
  return {"best.none", {}};
}

std::string bestRunLine(const Texts& texts, const BestRun& best) {
  const Phrase p = bestRunPhrase(best);
  return texts.say(p.key, p.values);
}

// The loads read the members, since the parameters have been moved from by then; this relies on
// both paths being declared before best_ and found_.
BestRunKeeper::BestRunKeeper(std::filesystem::path file, std::filesystem::path collectionFile, DebugLog& log,
                             std::shared_ptr<const RunRecorder> record, bool counts)
    : file_(std::move(file)),
      collectionFile_(std::move(collectionFile)),
      record_(std::move(record)),
      counts_(counts),
      best_(loadBestRun(file_, log)),
      found_(loadCollection(collectionFile_, log)) {}

void BestRunKeeper::show(const Texts& texts) {
  shownIn_ = texts.language;
  if (Text* t = bestLine_.get()) {
    const Phrase p = bestRunPhrase(best_);
    t->text = p.key;
    t->values = p.values;
  }
  // These lines get finished words, while the best line above gets a key and its values. Slots
  // without a line are blanked, and lines beyond the slots are dropped.
  const std::vector<std::string> lines = tell::collectionLines(texts, found_.kinds);
  for (std::size_t i = 0; i < collectionLines_.size(); ++i)
    if (Text* t = collectionLines_[i].get()) t->text = i < lines.size() ? lines[i] : std::string();
}

void BestRunKeeper::sceneLoaded(Runtime& rt, Scene& scene) {
  counted_ = false;
  visitsSeen_ = 0;
  bestLine_ = {};
  collectionLines_.clear();
  if (SceneObject* panel = scene.findAnyByName("TitleScreen").get()) {
    std::vector<Ref<Text>> texts;
    for (const auto& c : panel->components())
      if (auto* t = dynamic_cast<Text*>(c.get())) texts.emplace_back(t);
    if (!texts.empty()) {
      bestLine_ = texts.back();
      texts.pop_back();
    }
    // The empty texts just before it are the collection's.
    auto first = texts.end();
    // Walks back from the end over empty texts, at most kCollectionLines of them: after two filled
    // texts and two empty ones, it stops at the first empty one.
    while (first != texts.begin() && std::prev(first)->get()->text.empty() &&
           texts.end() - first < static_cast<std::ptrdiff_t>(kCollectionLines))
      --first;
    collectionLines_.assign(first, texts.end());
  }
  show(Host::of(rt).texts);
}

void BestRunKeeper::afterFrame(Runtime& rt) {
  const Texts& texts = Host::of(rt).texts;
  if (!counts_ || !record_) {
    if (shownIn_ != texts.language && rt.scene()) show(texts);
    return;
  }
  const RunSummary& summary = record_->summary();
  bool foundMore = false;
  // visitsSeen_ carries over between frames, so each visit is looked at once. add() comes last in
  // the test because it changes the collection.
  for (; visitsSeen_ < record_->visits().size(); ++visitsSeen_) {
    const StationVisit& v = record_->visits()[visitsSeen_];
    if (v.abnormal && v.right && found_.add(v.kind)) foundMore = true;
  }
  std::string error;
  if (foundMore && !saveCollection(collectionFile_, found_, error))
    rt.log().warning("The anomalies found could not be saved: " + error);
  bool better = false;
  // Until the summary has a time, counted_ stays false and the next frame tries again; after that
  // the run is not counted twice.
  if (!counted_ && rt.runFinished() && summary.seconds) {
    counted_ = true;
    // An unknown number of rides goes in as -1, which take() ignores while still judging the time.
    better = best_.take(*summary.seconds, summary.rides.value_or(-1));
    if (better && !saveBestRun(file_, best_, error))
      rt.log().warning("The best run could not be saved: " + error);
  }
  // The collection is worded in the language of its writing: again when the player changes it.
  if ((foundMore || better || shownIn_ != texts.language) && rt.scene()) show(texts);
}

}  // namespace ow
