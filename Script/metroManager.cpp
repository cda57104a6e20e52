#include "Script/metroManager.h"

#include <algorithm>

#include "Script/ScenarioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

namespace {

// The doors close on the first counted contact report past this many.
constexpr std::int32_t kReportsToBoard = 300;
constexpr float kDepartureDelay = 3;
// A closing door within these of its frame is snapped shut.
constexpr float kRightDoorShut = -0.005f;
constexpr float kLeftDoorShut = 0.005f;
const ow::Vec3 kShakeRise{0, 0.001f, 0};

bool noRide(const ScenarioManager& s) { return !s.departure_metro1 && !s.departure_metro2; }

}  // namespace

void metroManager::describe(ow::Describe<metroManager>& d) {
  d.field("rightDoor", &metroManager::rightDoor)
      .field("leftDoor", &metroManager::leftDoor)
      .field("arrAudio", &metroManager::arrAudio)
      .field("doorSpeed", &metroManager::doorSpeed)
      .field("shakeTime", &metroManager::shakeTime)
      .field("shakeSpeed", &metroManager::shakeSpeed);
  d.method("SetDeparture1", &metroManager::SetDeparture1)
      .method("SetDeparture2", &metroManager::SetDeparture2);
}

// With no camera in the scene this fails and `cam` stays empty; the shake then fails too.
void metroManager::onStartup() { cam = ow::Ref<ow::SceneObject>(scene().mainCamera().require()); }

// ---------------------------------------------------------------------------------------------
// Boarding

void metroManager::onContactBegin(const ow::Contact& c) {
  if (noRide(*ScenarioManager::instance) && c.other->name() == "Player") enter = true;
  log().info(ow::compose("{0} 오브젝트가 {1} 와 collision enter.", object().name(), c.other->name()));
}

void metroManager::onContactEnd(const ow::Contact& c) {
  // During a ride nothing resets: the player may stumble off the base while the station slides.
  if (noRide(*ScenarioManager::instance) && c.other->name() == "Player") {
    stay = false;
    enter = false;
    stayCount = 0;
  }
  log().info(ow::compose("{0} 오브젝트가 {1} 와 collision exit.", object().name(), c.other->name()));
}

void metroManager::onContactContinue(const ow::Contact& c) {
  if (ScenarioManager::instance->station_num == 8) return;  // the last station: the way on is the exit
  const bool train1 = object().name() == "Base1";
  // Whatever stands on the base rides with the train, and stays with it.
  c.other->setParent(&object(), true);
  if (stay || !enter) return;
  // Every report counts once the player is aboard, whoever else touches the base.
  ++stayCount;
  if (stayCount <= kReportsToBoard) return;
  stay = true;
  stayCount = 0;
  if (train1) {
    CloseDoorMetro1();
  } else {
    CloseDoorMetro2();
  }
}

void metroManager::CloseDoorMetro1() { closeDoorsAndDepartLater("SetDeparture1"); }

void metroManager::CloseDoorMetro2() { closeDoorsAndDepartLater("SetDeparture2"); }

// A missing audio source or door sound ends this at the first step: no doors close, no
// departure, and with `stay` already set the train waits for the player to step off and on.
void metroManager::closeDoorsAndDepartLater(const char* departure) {
  object().component<ow::AudioSource>()->playOneShot(arrAudio[0]);
  ScenarioManager::instance->close_door = true;
  callLater(departure, kDepartureDelay);
}

void metroManager::SetDeparture1() { ScenarioManager::instance->departure_metro1 = true; }

void metroManager::SetDeparture2() { ScenarioManager::instance->departure_metro2 = true; }

void metroManager::onOverlapBegin(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 충돌했습니다.", object().name(), o.other->name()));
}

void metroManager::onOverlapEnd(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 떨어졌습니다.", object().name(), o.other->name()));
}

// ---------------------------------------------------------------------------------------------
// Doors and the ride shake

void metroManager::onFrame() {
  const ScenarioManager& s = *ScenarioManager::instance;
  if (!s.close_door) {
    startRoutine(openDoor());
    return;
  }
  startRoutine(closeDoor());
  if (stay && !noRide(s)) startRoutine(Shake());
}

void metroManager::moveDoor(ow::SceneObject& door, ow::Vec3 direction) const {
  door.moveAlongOwnAxes(direction * doorSpeed * frameTime());
}

// One step per frame: the routine steps at once, then waits a frame and ends.
ow::Routine metroManager::openDoor() {
  if (rightDoor->localPosition().z >= rightDoorOpen.z) moveDoor(*rightDoor, rightDoorOpen);
  if (leftDoor->localPosition().z <= leftDoorOpen.z) moveDoor(*leftDoor, leftDoorOpen);
  co_await ow::nextFrame;
}

ow::Routine metroManager::closeDoor() {
  if (rightDoor->localPosition().z <= kRightDoorShut) {
    moveDoor(*rightDoor, leftDoorOpen);
  } else {
    rightDoor->setLocalPosition(initDoor);
  }
  if (leftDoor->localPosition().z >= kLeftDoorShut) {
    moveDoor(*leftDoor, rightDoorOpen);
  } else {
    leftDoor->setLocalPosition(initDoor);
  }
  co_await ow::nextFrame;
}

// Raises the camera a little each frame for `shakeTime`, then puts it back where this routine
// found it. One starts every frame of the ride, so many overlap and the camera jitters.
ow::Routine metroManager::Shake() {
  const ow::Vec3 origin = cam->localPosition();
  float elapsed = 0;
  while (elapsed < shakeTime) {
    const ow::Vec3 p = cam->localPosition();
    const float t = std::clamp(frameTime() * shakeSpeed, 0.0f, 1.0f);
    cam->setLocalPosition(p + ((p + kShakeRise) - p) * t);
    co_await ow::nextFrame;
    elapsed += frameTime();
  }
  cam->setLocalPosition(origin);
}
