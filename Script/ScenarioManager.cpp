#include "Script/ScenarioManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/kit/Drift.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

ow::Ref<ScenarioManager> ScenarioManager::instance;

namespace {

// The track, along world z with x 0 and y -1.
constexpr ow::Vec3 kRest{0, -1, -10};
constexpr ow::Vec3 kEndOfTrack1{0, -1, -150};  // train 1 takes the station toward -z
constexpr ow::Vec3 kEndOfTrack2{0, -1, 150};   // train 2 toward +z
constexpr ow::Vec3 kReEntry1 = kEndOfTrack2;   // where the station comes back from
constexpr ow::Vec3 kReEntry2 = kEndOfTrack1;
constexpr float kSpeed = 10;  // units a second, each move

// Where the returning station arrives: train 1 below z 0, train 2 above z -15. A return leg
// that passes the window within one frame still arrives.
constexpr float kApproach1 = 0;    // train 1: a second move toward the rest position at z >= 0
constexpr float kApproach2 = -15;  // train 2: likewise at z <= -15

const ow::Vec3 kNormalScale{1, 1, 1};
const ow::Vec3 kEnlargedScale{1.32f, 1.32f, 1.32f};
const ow::Rgba kWhite{1, 1, 1, 1};
const ow::Vec3 kDoorShut{0, 180, 0};
const ow::Vec3 kDoorOpen{0, 188, 0};
const ow::Vec3 kTimeSignLeft{0, -90, 0};
const ow::Vec3 kTimeSignRight{0, 90, 0};
const ow::Vec3 kTimeSignTurned{0, 0, 0};

const char* const kNormalPosters[5] = {"Image/T_Advertisement_Metro_01", "Image/Guide",
                                       "Image/T_Advertisement_Metro_03", "Image/T_Advertisement_Metro_04",
                                       "Image/T_AdsLarge_01"};
const char* const kHorrorPosters[5] = {"Image/ab_ad01", "Image/ab_ad02", "Image/ab_ad05", "Image/ab_ad06",
                                       "Image/ab_ad08"};

// Clips of arrAudio by index.
constexpr std::size_t kClipPreparation = 0;
constexpr std::size_t kClipArrival = 2;
constexpr std::size_t kClipRide = 3;
constexpr std::size_t kClipZombie = 4;
constexpr std::size_t kClipDoor = 5;
constexpr std::size_t kClipJolt = 6;  // the car's halt at every arrival; a scene may have none

// One move toward `t` by at most `d`, in single precision and in exactly this order, so the
// station lands on the same floats on every platform. Each product and sum is its own statement
// so no compiler fuses them into multiply-adds.
ow::Vec3 moveTowards(ow::Vec3 p, ow::Vec3 t, float d) {
  const float dx = t.x - p.x;
  const float dy = t.y - p.y;
  const float dz = t.z - p.z;
  const float xx = dx * dx;
  const float yy = dy * dy;
  const float zz = dz * dz;
  const float xy = xx + yy;
  const float s = xy + zz;
  const float dd = d * d;
  if (s == 0 || (d >= 0 && s <= dd)) return t;
  const float len = std::sqrt(s);
  const float ux = dx / len;
  const float uy = dy / len;
  const float uz = dz / len;
  const float mx = ux * d;
  const float my = uy * d;
  const float mz = uz * d;
  return {p.x + mx, p.y + my, p.z + mz};
}

}  // namespace

void ScenarioManager::describe(ow::Describe<ScenarioManager>& d) {
  d.field("platformLight", &ScenarioManager::platformLight)
      .field("exitLight", &ScenarioManager::exitLight)
      .field("underwayLight", &ScenarioManager::underwayLight)
      .field("zombie", &ScenarioManager::zombie)
      .field("baby", &ScenarioManager::baby)
      .field("ghost", &ScenarioManager::ghost)
      .field("door", &ScenarioManager::door)
      .field("QueueMarker", &ScenarioManager::QueueMarker)
      .field("timeSign1", &ScenarioManager::timeSign1)
      .field("timeSign2", &ScenarioManager::timeSign2)
      .field("timeSign3", &ScenarioManager::timeSign3)
      .field("timeSign4", &ScenarioManager::timeSign4)
      .field("departure_metro1", &ScenarioManager::departure_metro1)
      .field("departure_metro2", &ScenarioManager::departure_metro2)
      .field("close_door", &ScenarioManager::close_door)
      .field("station_num", &ScenarioManager::station_num)
      .field("abnormalStation", &ScenarioManager::abnormalStation)
      .field("station", &ScenarioManager::station)
      .field("abnormalNum", &ScenarioManager::abnormalNum)
      .field("abnomal3", &ScenarioManager::abnomal3)
      .field("exit", &ScenarioManager::exit)
      .field("arrAudio", &ScenarioManager::arrAudio)
      .field("poorMan", &ScenarioManager::poorMan)
      .field("dirtyMetroTex", &ScenarioManager::dirtyMetroTex)
      .field("dirtyMetroMat", &ScenarioManager::dirtyMetroMat)
      .field("cleanMetroTex", &ScenarioManager::cleanMetroTex)
      .field("cleanMetroMat", &ScenarioManager::cleanMetroMat)
      .field("horrorMat", &ScenarioManager::horrorMat)
      .field("station01Mat", &ScenarioManager::station01Mat)
      .field("station02Mat", &ScenarioManager::station02Mat);
}

ow::AudioSource& ScenarioManager::audio() const { return *object().component<ow::AudioSource>(); }

const ow::Ref<ow::Texture>& ScenarioManager::posterTexture(int slot) const {
  static const ow::Ref<ow::Texture> none;
  switch (slot) {
    case 0:
      return horrorTex0;
    case 1:
      return horrorTex1;
    case 2:
      return horrorTex2;
    case 3:
      return horrorTex3;
    case 4:
      return horrorTex4;
    default:
      return none;
  }
}

// ---------------------------------------------------------------------------------------------
// Registration and start-up

void ScenarioManager::onCreate() {
  // The first scenario wins; a scenario of a scene that has been left counts as gone.
  if (!instance.present()) instance = ow::Ref<ScenarioManager>(this);
}

void ScenarioManager::onStartup() {
  station_num = 0;
  abnormalNum = 100;
  exit->setActive(true);
  setNewStation();
  StationTexture(0);
  // The first roll above came from the unseeded generator; station 0 is normal anyway.
  random().seed(clockMillisecond());
}

// ---------------------------------------------------------------------------------------------
// Station preparation and judgement

// Every station starts its atmosphere afresh, the same each time: the bed's loops from their
// beginnings, the idle motions from theirs. Nothing in it depends on the roll.
void ScenarioManager::restartAtmosphere() {
  for (ow::Component* c : scene().components()) {
    if (!c->alive()) continue;
    if (auto* s = dynamic_cast<ow::AudioSource*>(c); s && s->playOnStartup && s->loop && s->clip) s->play();
    if (auto* d = dynamic_cast<ow::Drift*>(c)) d->restart();
  }
}

void ScenarioManager::setNewStation() {
  restartAtmosphere();
  std::int32_t roll = random().range(0, 100);
  poorMan->setActive(true);
  zombie->setActive(true);
  audio().playOneShot(arrAudio[kClipPreparation]);
  log().info("result:" + std::to_string(roll));
  normalSettings();
  if (station_num == 0) {  // the first station is always normal
    roll = 99;
    abnormalNum = 99;
  }
  log().info(std::string("##0000SCENARIO ABNORMAL:") + ow::boolText(abnormalStation));
  if (roll < 50) {
    const std::int32_t kind = random().range(0, 12);
    abnormalNum = kind;
    log().info("abnormal station target:" + std::to_string(kind));
    abnormalStation = true;
    abnomal3->setActive(kind == 3);
    switch (kind) {
      case 6:
        poorMan->setLocalScale(kEnlargedScale);
        break;
      case 8:
        baby->setActive(true);
        break;
      case 10:
        markerDelete();
        break;
      case 11:
        rotateTimesign();
        break;
      default:
        break;  // the rest show on contact, or (kind 3) are the extra object itself
    }
  } else {
    log().info("normal station");
    abnomal3->setActive(false);
    abnormalStation = false;  // abnormalNum keeps the last kind
  }
  log().info(std::string("##1111SCENARIO ABNORMAL:") + ow::boolText(abnormalStation));
  if (station_num == 8) {
    // The last station: the way to the exit opens and no train leaves again. The roll stays,
    // so its contact anomaly still shows; kind 3's extra object stays too.
    exit->setActive(false);
    departure_metro1 = false;
    departure_metro2 = false;
    normalSettings();
  }
  hasPlayed = false;
  log().info(std::string("##2222SCENARIO ABNORMAL:") + ow::boolText(abnormalStation));
}

void ScenarioManager::determine() {
  log().info("Determine");
  bool right = false;
  bool wrong = false;
  if (abnormalStation) {
    log().info("abnomal");
    right = departure_metro2;
    wrong = departure_metro1;
  } else {
    log().info("normal");
    right = departure_metro1;
    wrong = departure_metro2;
  }
  if (right) {
    // Wraps rather than overflowing; in play the counter stops at 8.
    station_num = static_cast<std::int32_t>(static_cast<std::uint32_t>(station_num) + 1u);
  } else if (wrong) {
    station_num = 1;  // back to the start of the run, not to station 0
  } else {
    return;
  }
  StationTexture(station_num);
  log().info("station num:" + std::to_string(station_num));
}

// ---------------------------------------------------------------------------------------------
// The travel step

void ScenarioManager::onFrame() {
  if (departure_metro1) {
    rideOnTrain1();
  } else if (departure_metro2) {
    rideOnTrain2();
  } else {
    returnLegOf_ = 0;  // no ride under way
  }
}

void ScenarioManager::moveStation(ow::Vec3 target) {
  const float d = kSpeed * frameTime();
  const ow::Vec3 p = station->position();
  station->setPosition(moveTowards(p, target, d));
}

// The same jolt at every station, normal or not: it frightens and tells nothing.
void ScenarioManager::playJolt() {
  if (arrAudio.size() > kClipJolt && arrAudio[kClipJolt]) audio().playOneShot(arrAudio[kClipJolt]);
}

void ScenarioManager::keepRideSound() {
  if (hasPlayed) return;
  ow::AudioSource& source = audio();
  source.clip = arrAudio[kClipRide];
  source.play();
  source.loop = true;
  hasPlayed = true;
}

// Train 1 sends the station toward -z. The ride is judged once, when the station reaches the
// end of the track; only then can it arrive, on the first frame of the return leg that leaves
// it below z 0 (a pause right after departure or a long frame cannot skip either).
void ScenarioManager::rideOnTrain1() {
  const bool returning = returnLegOf_ == 1;
  poorMan->setActive(false);
  zombie->setActive(false);
  moveStation(kEndOfTrack1);
  keepRideSound();
  const float z = station->position().z;
  if (!returning && z <= kEndOfTrack1.z) {
    returnLegOf_ = 1;  // set first: a failing judgement is not tried again on every frame
    determine();
    station->setPosition(kReEntry1);
  } else if (returning && z < kApproach1) {
    audio().stop();
    close_door = false;
    departure_metro1 = false;
    returnLegOf_ = 0;
    setNewStation();
    station->setPosition(kRest);
    audio().playOneShot(arrAudio[kClipArrival]);
    playJolt();
  } else if (z >= kApproach1) {
    moveStation(kRest);
  }
}

// Train 2 sends the station toward +z; judged and arriving as for train 1, above z -15, and
// with the arrival's actions in its own order.
void ScenarioManager::rideOnTrain2() {
  const bool returning = returnLegOf_ == 2;
  log().info("DEPARTURE_METRO2");
  poorMan->setActive(false);
  zombie->setActive(false);
  moveStation(kEndOfTrack2);
  keepRideSound();
  const float z = station->position().z;
  if (!returning && z >= kEndOfTrack2.z) {
    returnLegOf_ = 2;
    determine();
    station->setPosition(kReEntry2);
  } else if (returning && z > kApproach2) {
    audio().stop();
    departure_metro2 = false;
    close_door = false;
    returnLegOf_ = 0;
    station->setPosition(kRest);
    audio().playOneShot(arrAudio[kClipArrival]);
    playJolt();
    setNewStation();
  } else if (z <= kApproach2) {
    moveStation(kRest);
  }
}

// ---------------------------------------------------------------------------------------------
// The station's look

void ScenarioManager::normalSettings() {
  std::vector<ow::Ref<ow::SceneObject>> lights;
  scene().allActiveWithTag("Light", lights);
  for (const auto& o : lights) {
    ow::Ref<ow::Light> light = o->component<ow::Light>();  // the object's own light only
    if (light) light->colour = kWhite;
  }
  poorMan->setLocalScale(kNormalScale);
  CleanTexture();
  LightOn();
  CleanhorrorTexture();
  zombie->setActive(false);
  baby->setActive(false);
  ghost->setActive(false);
  QueueMarker->setActive(true);
  originTimesign();
  door->setEulerDegrees(kDoorShut);
}

void ScenarioManager::LightOff() {
  platformLight->setActive(false);
  exitLight->setActive(false);
  underwayLight->setActive(false);
}

void ScenarioManager::LightOn() {
  platformLight->setActive(true);
  exitLight->setActive(true);
  underwayLight->setActive(true);
}

void ScenarioManager::Zombie() {
  zombie->setActive(true);
  audio().playOneShot(arrAudio[kClipZombie]);
}

void ScenarioManager::DoorOpen() {
  ghost->setActive(true);
  door->setEulerDegrees(kDoorOpen);
  audio().playOneShot(arrAudio[kClipDoor]);
}

void ScenarioManager::markerDelete() { QueueMarker->setActive(false); }

void ScenarioManager::rotateTimesign() {
  timeSign1->setEulerDegrees(kTimeSignTurned);
  timeSign2->setEulerDegrees(kTimeSignTurned);
  timeSign3->setEulerDegrees(kTimeSignTurned);
  timeSign4->setEulerDegrees(kTimeSignTurned);
}

void ScenarioManager::originTimesign() {
  timeSign1->setEulerDegrees(kTimeSignLeft);
  timeSign2->setEulerDegrees(kTimeSignLeft);
  timeSign3->setEulerDegrees(kTimeSignRight);
  timeSign4->setEulerDegrees(kTimeSignRight);
}

void ScenarioManager::DirtyTexture() { dirtyMetroMat->setTexture("_MainTex", dirtyMetroTex); }

void ScenarioManager::CleanTexture() { cleanMetroMat->setTexture("_MainTex", cleanMetroTex); }

void ScenarioManager::HorrorTexture() { putPosters(kHorrorPosters); }

void ScenarioManager::CleanhorrorTexture() { putPosters(kNormalPosters); }

void ScenarioManager::putPosters(const char* const (&paths)[5]) {
  ow::Ref<ow::Texture>* const slots[5] = {&horrorTex0, &horrorTex1, &horrorTex2, &horrorTex3, &horrorTex4};
  for (std::size_t slot = 0; slot < 5; ++slot) {
    ow::Ref<ow::Texture>& tex = *slots[slot];
    tex = resources().texture(paths[slot]);  // loaded on every call, as a fresh look-up
    ow::Material& mat = *horrorMat[slot];
    mat.setTexture("_MainTex", tex);
    mat.setTexture("_EmissionMap", tex);
  }
}

void ScenarioManager::StationTexture(std::int32_t station) {
  // A negative number counts as out of range too.
  if (static_cast<std::uint32_t>(station) <= 8u) {
    const std::string n = std::to_string(station);
    station01Tex = resources().texture("Image/station" + n + "_01");
    // Station 0 has one picture, shown on both signs.
    station02Tex = resources().texture("Image/station" + n + (station == 0 ? "_01" : "_02"));
  }
  station01Mat->setTexture("_MainTex", station01Tex);
  station01Mat->setTexture("_EmissionMap", station01Tex);
  station02Mat->setTexture("_MainTex", station02Tex);
  station02Mat->setTexture("_EmissionMap", station02Tex);
}
