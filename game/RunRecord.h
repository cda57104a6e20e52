#pragma once
// The run record: how long the run took to the exit, how many rides, how many wrong answers and
// how many anomalies were met, and each station answered: its number, what it held, the train
// taken and whether that was right. It watches the scenario from outside (a ride is a
// departure, judged as the game judges it: train 2 is right at an abnormal station, train 1 at
// a normal one; an anomaly is met when an abnormal station is prepared) and writes the figures
// and the stations as lines of text into the exit panel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/scene/Texts.h"
#include "platform/ui/Widgets.h"

namespace ow {

// One station answered: the number its signs showed, what it held, the train that left it.
struct StationVisit {
  std::int32_t station = 0;
  bool abnormal = false;
  std::int32_t kind = -1;  // the anomaly kind, when abnormal
  int train = 1;
  bool right = false;

  bool operator==(const StationVisit&) const = default;
};

struct RunSummary {
  std::optional<double> seconds;  // time from the start of the run to the exit
  std::optional<std::int32_t> rides;
  std::optional<std::int32_t> wrongAnswers;
  std::optional<std::int32_t> anomaliesMet;

  bool operator==(const RunSummary&) const = default;
};

// "4:07", or "1:02:03" past an hour.
std::string clockText(double seconds);

// The lines of the figures that are there: time, rides, wrong answers, anomalies met.
std::vector<Phrase> summaryPhrases(const RunSummary& summary);
// The same in the current language: "Time 4:07", "Rides 9", "Wrong answers 2", "Anomalies met 5".
std::vector<std::string> summaryLines(const Texts& texts, const RunSummary& summary);

// The review's lines: a heading, then the stations in order, several to a line when there are
// many, and when even that is too many the first ones left out (saying so). At most `lines`.
std::vector<std::string> reviewLines(const Texts& texts, const std::vector<StationVisit>& visits,
                                     std::size_t lines);

class RunRecorder : public FrameStage {
 public:
  // The summary's lines on the exit panel: under its heading, smaller and a little dimmer.
  static constexpr float kLineSize = 28.0f;
  static constexpr Rgba kLineColour{0.78f, 0.77f, 0.74f, 1};
  // The review under them: smaller again, its heading a little brighter.
  static constexpr std::size_t kReviewLines = 10;
  static constexpr float kReviewSize = 18.0f;
  static constexpr Rgba kReviewColour{0.70f, 0.70f, 0.68f, 1};

  void sceneLoaded(Runtime&, Scene&) override;
  void afterFrame(Runtime& rt) override;

  const RunSummary& summary() const { return summary_; }
  // The stations answered so far, in order.
  const std::vector<StationVisit>& visits() const { return visits_; }

 private:
  void writeLines(const Texts& texts);

  RunSummary summary_;
  // One text widget per line, added to the exit panel when the scene loads, and the summary
  // they show: the lines are written again only when a figure changes.
  std::vector<Ref<Text>> lines_;
  std::vector<Ref<Text>> review_;
  std::vector<StationVisit> visits_;
  std::optional<RunSummary> shown_;
  std::size_t shownVisits_ = 0;
  Language shownIn_ = Language::English;  // the review is worded in the language of its writing
  bool riding_ = false;
  double startedAt_ = 0;
  bool finished_ = false;
};

}  // namespace ow
