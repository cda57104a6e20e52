#pragma once
// The autoplay bot: reads the game's state and drives the player through the same input actions
// a person would produce. It walks by physics like a player; it never moves the player itself.
//   perfect  visits the vending machine and the underway at every station, then boards the right train
//   train1   always boards train 1;  train2  always boards train 2
//   random   boards a train chosen at random;  idle  stands still
// At station 8 every mode but idle walks out through the exit.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Random.h"
#include "platform/scene/Runtime.h"

namespace ow {

class Bot : public FrameStage {
 public:
  enum class Mode { Perfect, Train1, Train2, Random, Idle };
  // The modes by the names --autoplay takes; modeNames lists them, `between` between two and
  // `last` before the last ("perfect, train1, ... or idle").
  static bool parseMode(std::string_view text, Mode& out);
  static std::string modeNames(std::string_view between = ", ", std::string_view last = " or ");

  // `deliver` receives the actions for this frame, before the per-frame hooks run.
  Bot(Mode mode, std::int32_t seed, std::function<void(const InputActions&)> deliver);

  void sceneLoaded(Runtime&, Scene&) override;
  void beforeFrame(Runtime& rt) override;

 private:
  struct Waypoint {
    float x, z;
    float dwell = 0;  // seconds to keep pushing toward it once reached
  };
  enum class Phase { Explore, Board, Ride, Leave, Exit, Done };
  void readMarkers(Runtime& rt, Scene& scene);
  Waypoint at(const std::string& marker, float dwell = 0) const;
  void plan(Runtime& rt);
  void planStation(bool abnormal, int station);
  InputActions steer(Runtime& rt, SceneObject& player);

  Mode mode_;
  Random choice_;  // the bot's own generator: it never draws from the game's
  std::function<void(const InputActions&)> deliver_;
  Ref<SceneObject> player_;
  std::unordered_map<std::string, Vec3> markers_;  // the scene's bot markers, by name
  bool markersFound_ = false;
  std::vector<Waypoint> route_;
  std::size_t next_ = 0;
  float dwellLeft_ = 0;
  Phase phase_ = Phase::Explore;
  int train_ = 1;
  int plannedStation_ = -1;
  bool sawRide_ = false;
  float stuckFor_ = 0;
  float bestDistance_ = 1e9f;
};

}  // namespace ow
