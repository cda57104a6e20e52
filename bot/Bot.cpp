#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "Script/ScenarioManager.h"
#include "platform/scene/SteadyMath.h"

namespace ow {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kArrive = 0.35f;     // metres from a waypoint that count as there
constexpr float kTurnPerFrame = 12;  // degrees of look a frame, about what a quick thumb does

// The station at rest, in world x and z (see tools/scenegen/make_scene.py).
namespace route {
const float doorOutside[3][2] = {{0, 0}, {3.2f, 78}, {18.8f, 78}};
const float doorInside[3][2] = {{0, 0}, {1.2f, 78}, {20.8f, 78}};
const float seat[3][2] = {{0, 0}, {0.0f, 78}, {22.0f, 78}};
}  // namespace route
}  // namespace

bool Bot::parseMode(const std::string& text, Mode& out) {
  if (text == "perfect")
    out = Mode::Perfect;
  else if (text == "train1")
    out = Mode::Train1;
  else if (text == "train2")
    out = Mode::Train2;
  else if (text == "random")
    out = Mode::Random;
  else if (text == "idle")
    out = Mode::Idle;
  else
    return false;
  return true;
}

Bot::Bot(Mode mode, std::int32_t seed, std::function<void(const InputActions&)> deliver)
    : mode_(mode), deliver_(std::move(deliver)) {
  choice_.seed(seed ^ 0x5eed);
}

void Bot::sceneLoaded(Runtime&, Scene& scene) {
  player_ = scene.findAnyByName("Player");
  route_.clear();
  next_ = 0;
  phase_ = Phase::Explore;
  plannedStation_ = -1;
  sawRide_ = false;
}

void Bot::planStation(bool abnormal, int station) {
  route_.clear();
  next_ = 0;
  dwellLeft_ = 0;
  stuckFor_ = 0;
  bestDistance_ = 1e9f;
  if (station >= 8) {
    phase_ = Phase::Exit;
    say("walking to the exit");
    route_ = {{10, 62}, {10, 58}, {10, 47, 2}};
    return;
  }
  switch (mode_) {
    case Mode::Perfect:
      train_ = abnormal ? 2 : 1;
      break;
    case Mode::Train1:
      train_ = 1;
      break;
    case Mode::Train2:
      train_ = 2;
      break;
    case Mode::Random:
      train_ = choice_.range(1, 3);
      break;
    case Mode::Idle:
      phase_ = Phase::Done;
      return;
  }
  phase_ = Phase::Explore;
  if (mode_ == Mode::Perfect) {
    say("looking around the station");
    // The vending machine, pushing into its front for a moment, then the underway and back up.
    route_ = {{10, 79.5f},    {16.2f, 86.1f}, {17.2f, 86.1f, 0.6f},
              {16.0f, 86.1f}, {12.5f, 79.5f}, {12.5f, 64.5f},
              {10, 63.5f},    {10, 67},       {10, 77},
              {10, 82, 0.5f}, {10, 77},       {10, 67},
              {10, 63.5f}};
    route_.push_back(train_ == 1 ? Waypoint{8, 64} : Waypoint{12, 64});
  }
  route_.push_back({route::doorOutside[train_][0], route::doorOutside[train_][1]});
  route_.push_back({route::doorInside[train_][0], route::doorInside[train_][1]});
  route_.push_back({route::seat[train_][0], route::seat[train_][1]});
}

void Bot::plan(Runtime& rt) {
  ScenarioManager* s = ScenarioManager::instance.get();
  if (!s || !rt.scene()) return;
  bool riding = s->departure_metro1 || s->departure_metro2;
  switch (phase_) {
    case Phase::Explore:
    case Phase::Board:
      if (plannedStation_ != s->station_num && !s->close_door && !riding) {
        plannedStation_ = s->station_num;
        planStation(s->abnormalStation, s->station_num);
      }
      if (next_ >= route_.size() && phase_ != Phase::Done && phase_ != Phase::Exit) {
        phase_ = Phase::Ride;
        sawRide_ = false;
        ++boardings_;
        say(train_ == 1 ? "riding train 1" : "riding train 2");
      }
      break;
    case Phase::Ride:
      if (riding) sawRide_ = true;
      if (sawRide_ && !riding && !s->close_door) {
        phase_ = Phase::Leave;
        say("leaving the train");
        route_ = {{route::doorInside[train_][0], route::doorInside[train_][1]},
                  {route::doorOutside[train_][0], route::doorOutside[train_][1]}};
        next_ = 0;
      } else if (!sawRide_ && s->station_num >= 8) {
        planStation(false, 8);  // no train leaves from station 8
      }
      break;
    case Phase::Leave:
      if (next_ >= route_.size()) {
        plannedStation_ = -1;
        phase_ = Phase::Explore;
      }
      break;
    case Phase::Exit:
      if (next_ >= route_.size()) phase_ = Phase::Done;
      break;
    case Phase::Done:
      break;
  }
}

InputActions Bot::steer(Runtime& rt, SceneObject& player) {
  InputActions a;
  if (next_ >= route_.size()) return a;
  const Waypoint& w = route_[next_];
  Vec3 p = player.position();
  float dx = w.x - p.x, dz = w.z - p.z;
  float distance = std::sqrt(dx * dx + dz * dz);
  float dt = rt.time().frameTime;
  if (distance < kArrive || (dwellLeft_ > 0)) {
    if (w.dwell > 0 && dwellLeft_ <= 0 && distance < kArrive) dwellLeft_ = w.dwell;
    if (dwellLeft_ > 0) {
      dwellLeft_ -= dt;
      a.moveY = 0.6f;  // keep leaning in: pushing into the machine, standing on the underway
      if (dwellLeft_ > 0) return a;
    }
    dwellLeft_ = 0;
    ++next_;
    stuckFor_ = 0;
    bestDistance_ = 1e9f;
    return a;
  }
  Vec3 f = player.rotation().rotate({0, 0, 1});
  float heading = steadyAtan2(f.x, f.z) * 180 / kPi;
  float wanted = steadyAtan2(dx, dz) * 180 / kPi;
  float turn = std::remainder(wanted - heading, 360.0f);
  a.lookX = std::clamp(turn, -kTurnPerFrame, kTurnPerFrame);
  if (std::fabs(turn) < 40) a.moveY = 1;
  a.run = distance > 1.5f;  // hurry between places, walk the last steps
  // Walls and other bodies can stop the player short of a dwell point; count that as reached.
  if (distance + 0.02f < bestDistance_) {
    bestDistance_ = distance;
    stuckFor_ = 0;
  } else if ((stuckFor_ += dt) > (w.dwell > 0 ? 0.8f : 4.0f)) {
    ++next_;
    stuckFor_ = 0;
    bestDistance_ = 1e9f;
  }
  return a;
}

void Bot::beforeFrame(Runtime& rt) {
  if (!rt.scene()) return;
  if (!player_) player_ = rt.scene()->findAnyByName("Player");
  plan(rt);
  InputActions a;
  if (SceneObject* p = player_.get(); p && phase_ != Phase::Ride && phase_ != Phase::Done) a = steer(rt, *p);
  if (deliver_) deliver_(a);
}

}  // namespace ow
