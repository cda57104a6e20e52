/*
 * Keeps the record of one run and words it for the exit panel. sceneLoaded starts a fresh record
 * and adds the text widgets; from then on afterFrame compares the scenario's departure flags with
 * those of the frame before, updates the record where a ride starts or ends, and hands over to
 * writeLines. That fills the widgets through summaryPhrases and reviewLines, which keep no state
 * of their own.
 */
#include "game/RunRecord.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Script/ExitManager.h"
#include "Script/ScenarioManager.h"
#include "game/PlayerTexts.h"
#include "platform/kit/Host.h"

namespace ow {

namespace {
// As many widgets as summaryPhrases can return phrases; one more figure there needs one more here,
// or the last line finds no widget.
constexpr std::size_t kSummaryLines = 4;
}

std::string clockText(double seconds) {
  // Nothing shown runs for centuries; the cap keeps the rounding within a long long.
  const long long total = std::isnan(seconds) ? 0 : std::llround(std::clamp(seconds, 0.0, 1e12));
  // 3723 seconds give h = 1, m = 62 % 60 = 2 and s = 3, so "1:02:03".
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", m, s);
}

std::vector<Phrase> summaryPhrases(const RunSummary& summary) {
  std::vector<Phrase> lines;
  // A run still under way has no time yet, and the figures after it then move up a line.
  if (summary.seconds && std::isfinite(*summary.seconds) && *summary.seconds >= 0)
    lines.push_back({"summary.time", {clockText(*summary.seconds)}});
  if (summary.rides) lines.push_back({"summary.rides", {std::to_string(*summary.rides)}});
  if (summary.wrongAnswers) lines.push_back({"summary.wrong", {std::to_string(*summary.wrongAnswers)}});
  if (summary.anomaliesMet) lines.push_back({"summary.anomalies", {std::to_string(*summary.anomaliesMet)}});
  return lines;
}

std::vector<std::string> summaryLines(const Texts& texts, const RunSummary& summary) {
  std::vector<std::string> lines;
  for (const Phrase& p : summaryPhrases(summary)) lines.push_back(texts.say(p.key, p.values));
  return lines;
}

std::vector<std::string> reviewLines(const Texts& texts, const std::vector<StationVisit>& visits,
                                     std::size_t lines) {
  std::vector<std::string> out;
  // A heading needs at least one row under it, and with fewer than two lines rows could be 0, a
  // division by zero below.
  if (visits.empty() || lines < 2) return out;
  out.push_back(tell::reviewHeading(texts));
  // Up to two stations to a line; beyond that the first ones give way to the last ones.
  const std::size_t rows = lines - 1;
  // Rounded up: 12 visits in 9 rows give (12 + 8) / 9 = 2 to a line.
  const std::size_t perLine = std::min<std::size_t>(2, (visits.size() + rows - 1) / rows);
  std::size_t from = 0;
  if (visits.size() > rows * perLine) {
    // One row goes to the note. With 20 visits in 9 rows of two, from is 20 - 8 * 2 = 4: four are
    // left out and 16 fill the other eight rows.
    from = visits.size() - (rows - 1) * perLine;
    out.push_back(tell::visitsLeftOut(texts, from));
  }
  for (std::size_t i = from; i < visits.size(); i += perLine) {
    std::string line;
    for (std::size_t j = i; j < std::min(visits.size(), i + perLine); ++j)
      line += (j > i ? "    " : "") + tell::visitEntry(texts, visits[j]);
    out.push_back(line);
  }
  return out;
}

void RunRecorder::sceneLoaded(Runtime& rt, Scene& scene) {
  summary_ = RunSummary{};
  // Zero rather than empty, because afterFrame increments through these optionals; seconds stays
  // empty until the run is finished.
  summary_.rides = 0;
  summary_.wrongAnswers = 0;
  summary_.anomaliesMet = 0;
  visits_.clear();
  riding_ = false;
  startedAt_ = rt.time().gameTime;
  finished_ = false;
  if (ScenarioManager* sm = ScenarioManager::instance.get()) {
    // The first station follows no ride, so afterFrame would not count its anomaly.
    if (sm->abnormalStation) ++*summary_.anomaliesMet;
  }
  // The lines follow the panel's own texts; an empty line is not drawn.
  shown_.reset();
  Ref<SceneObject> panel = scene.findAnyByName(ExitManager::kPanelName);
  auto addLines = [&](std::vector<Ref<Text>>& to, std::size_t count, float size, Rgba colour) {
    to.clear();
    // Without a panel no widget is added, and writeLines then has nothing to fill.
    for (std::size_t i = 0; panel && i < count; ++i) {
      Text& line = panel->add<Text>();
      line.size = size;
      line.colour = colour;
      to.emplace_back(&line);
    }
  };
  addLines(lines_, kSummaryLines, kLineSize, kLineColour);
  addLines(review_, kReviewLines, kReviewSize, kReviewColour);
  writeLines(Host::of(rt).texts);
}

void RunRecorder::afterFrame(Runtime& rt) {
  ScenarioManager* sm = ScenarioManager::instance.get();
  if (!sm) return;
  const bool riding = sm->departure_metro1 || sm->departure_metro2;
  // Only the change counts: the flags may stay set for many frames of one ride.
  if (riding && !riding_) {
    ++*summary_.rides;
    // The game judges the ride by the right train's flag first, as here.
    StationVisit v;
    v.station = sm->station_num;
    v.abnormal = sm->abnormalStation;
    v.kind = sm->abnormalStation ? sm->abnormalNum : -1;
    v.right = sm->abnormalStation ? sm->departure_metro2 : sm->departure_metro1;
    // A wrong train is the other one: at an abnormal station without departure_metro2 it is 1.
    // With both flags set, the right train is taken.
    v.train = v.right ? (sm->abnormalStation ? 2 : 1) : (sm->departure_metro1 ? 1 : 2);
    if (!v.right) ++*summary_.wrongAnswers;
    visits_.push_back(v);
  }
  // A ride ends with a new station prepared; count it when it carries an anomaly.
  if (riding_ && !riding && sm->abnormalStation) ++*summary_.anomaliesMet;
  // Updated only after both tests above have used the previous frame's value.
  riding_ = riding;
  // Later frames leave the time as it was first taken.
  if (rt.runFinished() && !finished_) {
    finished_ = true;
    summary_.seconds = rt.time().gameTime - startedAt_;
  }
  writeLines(Host::of(rt).texts);
}

void RunRecorder::writeLines(const Texts& texts) {
  // Comparing the number of visits is enough, as the list only grows until sceneLoaded empties it
  // and resets shown_.
  if (shown_ == summary_ && shownVisits_ == visits_.size() && shownIn_ == texts.language) return;
  shown_ = summary_;
  shownVisits_ = visits_.size();
  shownIn_ = texts.language;
  const std::vector<Phrase> lines = summaryPhrases(summary_);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (Text* t = lines_[i].get()) {
      // The figures go in as key and values, the review below as finished text, which is why a
      // change of language must write it again.
      t->text = i < lines.size() ? lines[i].key : std::string();
      t->values = i < lines.size() ? lines[i].values : std::vector<std::string>{};
    }
  const std::vector<std::string> review = reviewLines(texts, visits_, review_.size());
  for (std::size_t i = 0; i < review_.size(); ++i)
    if (Text* t = review_[i].get()) {
      t->text = i < review.size() ? review[i] : std::string();
      t->colour = i == 0 ? kLineColour : kReviewColour;
    }
}

}  // namespace ow
