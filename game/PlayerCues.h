#pragma once
// The cues that tell the player what they did, around the rules and never in them: from the
// moment boarding counts, the car's floor lamps, a soft chime and a caption counting down to
// the doors; in the doorway, where it does not count yet, an amber sill and a caption saying
// so; on arrival after a ride, a caption and a sound for the answer (after a wrong one the
// station signs flicker too, and the caption says what the station left behind held). What the
// next station holds is never hinted: every cue follows the ride just taken, and the arrival's
// cue is the same whatever the new station rolled. The cues read the game's state and the run
// record's judgement (which must run its frame before this one); they change nothing the
// game's components read, and write nothing to the log.
#include <memory>
#include <string>
#include <vector>

#include "game/RunRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Widgets.h"

class metroManager;

namespace ow {

class PlayerCues : public FrameStage {
 public:
  // How long the answer's caption stays, and how long the signs flicker after a wrong one.
  static constexpr double kRightSeconds = 3.0, kWrongSeconds = 5.0, kFlickerSeconds = 1.6;

  explicit PlayerCues(std::shared_ptr<const RunRecorder> record) : record_(std::move(record)) {}

  void sceneLoaded(Runtime& rt, Scene& scene) override;
  void afterFrame(Runtime& rt) override;

  // What shows now, for tests and pictures.
  std::vector<std::string> caption() const;

 private:
  struct Train {
    Ref<metroManager> manager;
    Ref<SceneObject> aboardLamps, doorwayLamp;
    Vec3 doorway{};  // the doorway's middle, at floor height
    int number = 1;
  };
  void play(const char* clip);
  void say(std::string first, std::string second = {});

  std::shared_ptr<const RunRecorder> record_;
  std::vector<Train> trains_;
  Ref<SceneObject> player_, panel_;
  std::vector<Ref<Text>> lines_;  // the caption's two lines
  Ref<AudioSource> speaker_;
  std::vector<Ref<AudioClip>> clips_;
  std::vector<Ref<SceneObject>> signs_;
  int aboard_ = 0;  // the train the player is aboard, 0 for none
  bool riding_ = false;
  double answerUntil_ = -1, flickerUntil_ = -1;
  std::string answer_[2];
};

}  // namespace ow
