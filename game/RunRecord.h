#pragma once
// The run record: how long the run took to the exit, how many rides, how many wrong answers and
// how many anomalies were met. It watches the scenario from outside (rides are departures, a
// wrong answer sends the counter back to 1 from a station other than 0, an anomaly is met when
// an abnormal station is prepared) and writes the figures as lines of text into the exit panel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"
#include "platform/ui/Widgets.h"

namespace ow {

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
std::vector<std::string> summaryLines(const RunSummary& summary);

class RunRecorder : public FrameStage {
 public:
  // The summary's lines on the exit panel: under its heading, smaller and a little dimmer.
  static constexpr float kLineSize = 28.0f;
  static constexpr Rgba kLineColour{0.78f, 0.77f, 0.74f, 1};

  void sceneLoaded(Runtime&, Scene&) override;
  void afterFrame(Runtime& rt) override;

  const RunSummary& summary() const { return summary_; }

 private:
  void writeLines();

  RunSummary summary_;
  // One text widget per line, added to the exit panel when the scene loads, and the summary
  // they show: the lines are written again only when a figure changes.
  std::vector<Ref<Text>> lines_;
  std::optional<RunSummary> shown_;
  bool riding_ = false;
  int station_ = 0;
  double startedAt_ = 0;
  bool finished_ = false;
};

}  // namespace ow
