/*
 * Counts by comparing each frame with the one before: sceneLoaded takes the starting state and
 * afterFrame looks for changes against it.
 */
#include "app/RunRecorder.h"

#include "Script/ScenarioManager.h"
#include "platform/ui/RunSummary.h"

namespace ow {

void RunRecorder::sceneLoaded(Runtime& rt, Scene&) {
  RunSummary& s = runSummary();
  s.clear();
  s.rides = 0;
  s.wrongAnswers = 0;
  s.anomaliesMet = 0;
  riding_ = false;
  station_ = 0;
  startedAt_ = rt.time().gameTime;
  finished_ = false;
  if (ScenarioManager* sm = ScenarioManager::instance.get()) {
    station_ = sm->station_num;
    // The first station is not reached by a ride, so afterFrame would miss its anomaly.
    if (sm->abnormalStation) ++*s.anomaliesMet;
  }
}

void RunRecorder::afterFrame(Runtime& rt) {
  ScenarioManager* sm = ScenarioManager::instance.get();
  if (!sm) return;
  RunSummary& s = runSummary();
  const bool riding = sm->departure_metro1 || sm->departure_metro2;
  if (riding && !riding_) ++*s.rides;
  if (sm->station_num != station_) {
    if (sm->station_num == 1 && station_ != 0) ++*s.wrongAnswers;
    station_ = sm->station_num;
  }
  // A ride ends with a new station prepared; count it when it carries an anomaly.
  if (riding_ && !riding && sm->abnormalStation) ++*s.anomaliesMet;
  // Updated only after both ride tests, which need the previous frame's value.
  riding_ = riding;
  // The flag keeps the first finishing time while later frames still run.
  if (rt.runFinished() && !finished_) {
    finished_ = true;
    s.seconds = rt.time().gameTime - startedAt_;
  }
}

}  // namespace ow
