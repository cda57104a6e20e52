#pragma once
// Keeps the run's summary for the exit panel by watching the scenario from outside: rides
// (departures), wrong answers (judgements that sent the counter back to 1 from a station other
// than 0), anomalies met (abnormal stations prepared) and the time until the exit.
#include "platform/scene/Runtime.h"

namespace ow {

class RunRecorder : public FrameStage {
 public:
  void sceneLoaded(Runtime&, Scene&) override;
  void afterFrame(Runtime& rt) override;

 private:
  bool riding_ = false;
  int station_ = 0;
  double startedAt_ = 0;
  bool finished_ = false;
};

}  // namespace ow
