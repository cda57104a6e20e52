/*
 * Drives the player by producing one frame of input at a time. Each frame beforeFrame calls plan,
 * which reads ScenarioManager, moves phase_ on and refills route_, and then steer, which turns the
 * player toward route_[next_] and ticks waypoints off. The two meet only in that shared route:
 * plan takes next_ reaching its end as the sign that a walk is over. sceneLoaded has to come
 * first, since it reads the marker positions that routes are built from; without them planStation
 * ends in Phase::Done.
 */
#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "Script/ScenarioManager.h"
#include "platform/scene/SteadyMath.h"

namespace ow {

namespace {
constexpr float kArrive = 0.35f;     // metres from a waypoint that count as there
// Not scaled by frame time: a half turn takes 15 frames at any frame rate.
constexpr float kTurnPerFrame = 12;  // degrees of look a frame, about what a quick thumb does

// The bot's walks, as the scene's markers it passes (children of "BotMarkers", placed by
// tools/scenegen/make_scene.py) and the seconds it dwells at each.
struct Stop {
  const char* marker;
  float dwell = 0;
};
// The vending machine, pushing into its front for a moment, then the underway and back up.
constexpr Stop kLookAround[] = {{"BotCrossWalk"},      {"BotMachineFront"},    {"BotMachinePush", 0.6f},
                                {"BotMachineBack"},    {"BotBesideRampSouth"}, {"BotBesideRampNorth"},
                                {"BotRampTop"},        {"BotRampUpper"},       {"BotRampFoot"},
                                {"BotUnderway", 0.5f}, {"BotRampFoot"},        {"BotRampUpper"},
                                {"BotRampTop"}};
constexpr Stop kWalkOut[] = {{"BotExitAisle"}, {"BotExitPassage"}, {"BotExitTrigger", 2}};
// Each train's markers are "BotTrain<n>" and one of these.
constexpr const char* kTrainPlaces[] = {"Approach", "DoorOutside", "DoorInside", "Seat"};

// For example, train 2 and "Seat" give "BotTrain2Seat".
std::string trainMarker(int train, const char* place) { return "BotTrain" + std::to_string(train) + place; }
}  // namespace

namespace {
constexpr std::pair<std::string_view, Bot::Mode> kModes[] = {{"perfect", Bot::Mode::Perfect},
                                                             {"train1", Bot::Mode::Train1},
                                                             {"train2", Bot::Mode::Train2},
                                                             {"random", Bot::Mode::Random},
                                                             {"idle", Bot::Mode::Idle}};
}  // namespace

bool Bot::parseMode(std::string_view text, Mode& out) {
  for (const auto& [name, mode] : kModes)
    if (name == text) {
      // Written on an exact match only; otherwise out keeps the caller's value.
      out = mode;
      return true;
    }
  return false;
}

std::string Bot::modeNames(std::string_view between, std::string_view last) {
  std::string names;
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    // With five modes, i = 1 to 3 put `between` in front of the name and i = 4 puts `last`.
    if (i > 0) names += i + 1 == std::size(kModes) ? last : between;
    names += kModes[i].first;
  }
  return names;
}

Bot::Bot(Mode mode, std::int32_t seed, std::function<void(const InputActions&)> deliver)
    : mode_(mode), deliver_(std::move(deliver)) {
  // The same seed repeats the same train choices, though the generator starts from a different
  // number than the seed itself.
  choice_.seed(seed ^ 0x5eed);
}

void Bot::sceneLoaded(Runtime& rt, Scene& scene) {
  player_ = scene.findAnyByName("Player");
  readMarkers(rt, scene);
  route_.clear();
  next_ = 0;
  phase_ = Phase::Explore;
  // Matches no real station number, so plan will make a route for whichever station comes first.
  plannedStation_ = -1;
  sawRide_ = false;
}

// Every marker the walks name, by name; without one of them the bot stands still.
void Bot::readMarkers(Runtime& rt, Scene& scene) {
  markers_.clear();
  std::vector<std::string> wanted;
  for (const Stop& stop : kLookAround) wanted.emplace_back(stop.marker);
  for (const Stop& stop : kWalkOut) wanted.emplace_back(stop.marker);
  for (int train : {1, 2})
    for (const char* place : kTrainPlaces) wanted.push_back(trainMarker(train, place));
  const Ref<SceneObject> parent = scene.findAnyByName("BotMarkers");
  for (const std::string& name : wanted) {
    // Only direct children count, and the last one wins if two share a name.
    const SceneObject* found = nullptr;
    if (parent)
      for (const SceneObject* child : parent->children())
        if (child->name() == name) found = child;
    if (!found) {
      rt.log().warning("The bot finds no marker \"" + name +
                       "\" under \"BotMarkers\" in the scene; it stands still");
      // One missing marker drops them all, so no route is built from a partial set.
      markers_.clear();
      markersFound_ = false;
      return;
    }
    // steer compares these with the player's position(), so "BotMarkers" itself must add no
    // offset, turn or scale.
    markers_[name] = found->localPosition();
  }
  markersFound_ = true;
}

Bot::Waypoint Bot::at(const std::string& marker, float dwell) const {
  // at() throws for a name that readMarkers did not collect, so a marker used in a route must also
  // be in its wanted list. Height is dropped: waypoints are reached on the flat, ramps included.
  const Vec3& p = markers_.at(marker);
  return {p.x, p.z, dwell};
}

void Bot::planStation(bool abnormal, int station) {
  route_.clear();
  next_ = 0;
  dwellLeft_ = 0;
  stuckFor_ = 0;
  // Larger than any real distance, so the first frame toward a waypoint counts as progress.
  bestDistance_ = 1e9f;
  if (!markersFound_) {
    phase_ = Phase::Done;
    return;
  }
  if (station >= 8) {
    phase_ = Phase::Exit;
    for (const Stop& stop : kWalkOut) route_.push_back(at(stop.marker, stop.dwell));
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
      // Has to yield 1 or 2, as only those trains have markers.
      train_ = choice_.range(1, 3);
      break;
    case Mode::Idle:
      phase_ = Phase::Done;
      return;
  }
  phase_ = Phase::Explore;
  // Perfect gets 17 waypoints (13 stops, the approach, then door and seat); the other boarding
  // modes get just the last three.
  if (mode_ == Mode::Perfect) {
    for (const Stop& stop : kLookAround) route_.push_back(at(stop.marker, stop.dwell));
    route_.push_back(at(trainMarker(train_, "Approach")));
  }
  for (const char* place : {"DoorOutside", "DoorInside", "Seat"})
    route_.push_back(at(trainMarker(train_, place)));
}

void Bot::plan(Runtime& rt) {
  ScenarioManager* s = ScenarioManager::instance.get();
  if (!s || !rt.scene()) return;
  bool riding = s->departure_metro1 || s->departure_metro2;
  switch (phase_) {
    case Phase::Explore:
    case Phase::Board:
      // Plans once per station, and only while the doors are open and no train is leaving.
      if (plannedStation_ != s->station_num && !s->close_door && !riding) {
        plannedStation_ = s->station_num;
        planStation(s->abnormalStation, s->station_num);
      }
      // planStation may just have set Done with an empty route, which must not be mistaken for
      // having boarded.
      if (next_ >= route_.size() && phase_ != Phase::Done && phase_ != Phase::Exit) {
        phase_ = Phase::Ride;
        sawRide_ = false;
      }
      break;
    case Phase::Ride:
      if (riding) sawRide_ = true;
      // Right after boarding no train is moving yet, so the ride must have been seen before its
      // end can count.
      if (sawRide_ && !riding && !s->close_door) {
        phase_ = Phase::Leave;
        route_ = {at(trainMarker(train_, "DoorInside")), at(trainMarker(train_, "DoorOutside"))};
        next_ = 0;
      } else if (!sawRide_ && s->station_num >= 8) {
        planStation(false, 8);  // no train leaves from station 8
      }
      break;
    case Phase::Leave:
      if (next_ >= route_.size()) {
        // Forces a new plan even if station_num is the same as before the ride.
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
    // Once begun, a dwell runs on even if the player is pushed out of range. The arrival frame
    // counts too: 2 seconds at 0.5 a frame ends on the fourth frame.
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
  // Degrees from +z toward +x, the same measure as wanted below.
  float heading = steadyAtan2(f.x, f.z) * 180 / std::numbers::pi_v<float>;
  float wanted = steadyAtan2(dx, dz) * 180 / std::numbers::pi_v<float>;
  // Takes the short way round: wanted 170 and heading -170 differ by 340, which becomes -20.
  float turn = std::remainder(wanted - heading, 360.0f);
  a.lookX = std::clamp(turn, -kTurnPerFrame, kTurnPerFrame);
  // Facing further off, the player turns on the spot instead of walking in an arc into something.
  if (std::fabs(turn) < 40) a.moveY = 1;
  a.run = distance > 1.5f;  // hurry between places, walk the last steps
  // Walls and other bodies can stop the player short of a dwell point; count that as reached.
  if (distance + 0.02f < bestDistance_) {
    // Progress means 2 cm nearer than the best so far, not than the last frame, so jittering
    // against a wall does not reset the timer while slow creeping does.
    bestDistance_ = distance;
    stuckFor_ = 0;
  } else if ((stuckFor_ += dt) > (w.dwell > 0 ? 0.8f : 4.0f)) {
    // Gives up on the waypoint, after 0.8 seconds for a dwell point or 4 for a plain one, so a
    // blocked walk cannot hang.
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
  // While riding or done the empty actions are still delivered, so no earlier input lingers.
  if (SceneObject* p = player_.get(); p && phase_ != Phase::Ride && phase_ != Phase::Done) a = steer(rt, *p);
  if (deliver_) deliver_(a);
}

}  // namespace ow
