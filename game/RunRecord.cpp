#include "game/RunRecord.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Script/ExitManager.h"
#include "Script/ScenarioManager.h"

namespace ow {

namespace {
constexpr std::size_t kSummaryLines = 4;
}

std::string clockText(double seconds) {
  // Nothing shown runs for centuries; the cap keeps the rounding within a long long.
  const long long total = std::isnan(seconds) ? 0 : std::llround(std::clamp(seconds, 0.0, 1e12));
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", m, s);
}

std::vector<Phrase> summaryPhrases(const RunSummary& summary) {
  std::vector<Phrase> lines;
  if (summary.seconds && std::isfinite(*summary.seconds) && *summary.seconds >= 0)
    lines.push_back({"summary.time", {clockText(*summary.seconds)}});
  if (summary.rides) lines.push_back({"summary.rides", {std::to_string(*summary.rides)}});
  if (summary.wrongAnswers) lines.push_back({"summary.wrong", {std::to_string(*summary.wrongAnswers)}});
  if (summary.anomaliesMet) lines.push_back({"summary.anomalies", {std::to_string(*summary.anomaliesMet)}});
  return lines;
}

std::vector<std::string> summaryLines(const RunSummary& summary) {
  std::vector<std::string> lines;
  for (const Phrase& p : summaryPhrases(summary)) lines.push_back(say(p.key, p.values));
  return lines;
}

void RunRecorder::sceneLoaded(Runtime& rt, Scene& scene) {
  summary_ = RunSummary{};
  summary_.rides = 0;
  summary_.wrongAnswers = 0;
  summary_.anomaliesMet = 0;
  riding_ = false;
  station_ = 0;
  startedAt_ = rt.time().gameTime;
  finished_ = false;
  if (ScenarioManager* sm = ScenarioManager::instance.get()) {
    station_ = sm->station_num;
    if (sm->abnormalStation) ++*summary_.anomaliesMet;
  }
  // The lines follow the panel's own texts; an empty line is not drawn.
  lines_.clear();
  shown_.reset();
  if (Ref<SceneObject> panel = scene.findAnyByName(ExitManager::kPanelName))
    for (std::size_t i = 0; i < kSummaryLines; ++i) {
      Text& line = panel->add<Text>();
      line.size = kLineSize;
      line.colour = kLineColour;
      lines_.emplace_back(&line);
    }
  writeLines();
}

void RunRecorder::afterFrame(Runtime& rt) {
  ScenarioManager* sm = ScenarioManager::instance.get();
  if (!sm) return;
  const bool riding = sm->departure_metro1 || sm->departure_metro2;
  if (riding && !riding_) ++*summary_.rides;
  if (sm->station_num != station_) {
    if (sm->station_num == 1 && station_ != 0) ++*summary_.wrongAnswers;
    station_ = sm->station_num;
  }
  // A ride ends with a new station prepared; count it when it carries an anomaly.
  if (riding_ && !riding && sm->abnormalStation) ++*summary_.anomaliesMet;
  riding_ = riding;
  if (rt.runFinished() && !finished_) {
    finished_ = true;
    summary_.seconds = rt.time().gameTime - startedAt_;
  }
  writeLines();
}

void RunRecorder::writeLines() {
  if (shown_ == summary_) return;
  shown_ = summary_;
  const std::vector<Phrase> lines = summaryPhrases(summary_);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (Text* t = lines_[i].get()) {
      t->text = i < lines.size() ? lines[i].key : std::string();
      t->values = i < lines.size() ? lines[i].values : std::vector<std::string>{};
    }
}

}  // namespace ow
