#pragma once
// What the exit panel tells about the run: how long it took, how many rides, how many wrong
// answers, how many anomalies were met. Whoever knows a figure fills it in; the panel shows the
// figures that are there and leaves out the rest.
#include <cstdint>
#include <optional>

namespace ow {

struct RunSummary {
  std::optional<double> seconds;  // time from the start of the run to the exit
  std::optional<std::int32_t> rides;
  std::optional<std::int32_t> wrongAnswers;
  std::optional<std::int32_t> anomaliesMet;
  void clear() { *this = RunSummary{}; }
};

// The current run's summary (a fresh run clears it).
inline RunSummary& runSummary() {
  static RunSummary s;
  return s;
}

}  // namespace ow
