#pragma once
// One metro train. It notices the player standing on its base, closes the doors of both trains
// after 301 contact reports and departs 3 s later; every frame it steps its doors toward open
// or closed, and during a ride on it the camera shakes.
#include <cstdint>

#include "platform/scene/Component.h"

class metroManager : public ow::Component {
 public:
  static constexpr std::string_view kKind = "metroManager";
  static void describe(ow::Describe<metroManager>& d);

  ow::Ref<ow::SceneObject> rightDoor;
  ow::Ref<ow::SceneObject> leftDoor;

 private:
  ow::Vec3 initDoor{0, 0, 0};            // a closed door's local position
  ow::Vec3 rightDoorOpen{0, 0, -0.06f};  // right door opens (left door closes) along this; z is its limit
  ow::Vec3 leftDoorOpen{0, 0, 0.06f};    // left door opens (right door closes) along this; z is its limit

 public:
  ow::List<ow::Ref<ow::AudioClip>> arrAudio;  // 0: the door sound
  float doorSpeed = 15;

 private:
  std::int32_t stayCount = 0;  // contact-continue reports counted since the player came aboard
  bool stay = false;           // the count completed here and the doors were closed
  bool enter = false;          // the player's contact began while no train was riding

 public:
  float shakeTime = 1;
  float shakeSpeed = 2;

 private:
  ow::Ref<ow::SceneObject> cam;

 public:
  void onStartup() override;
  void onFrame() override;
  void onContactBegin(const ow::Contact& c) override;
  void onContactContinue(const ow::Contact& c) override;
  void onContactEnd(const ow::Contact& c) override;
  void onOverlapBegin(const ow::Overlap& o) override;
  void onOverlapEnd(const ow::Overlap& o) override;

  // Read-only views of the working state, for tests and the overlay.
  std::int32_t stayCountValue() const { return stayCount; }
  bool stayValue() const { return stay; }
  bool enterValue() const { return enter; }
  const ow::Ref<ow::SceneObject>& camValue() const { return cam; }

 private:
  void CloseDoorMetro1();
  void CloseDoorMetro2();
  void SetDeparture1();
  void SetDeparture2();
  void closeDoorsAndDepartLater(const char* departure);

  ow::Routine openDoor();
  ow::Routine closeDoor();
  ow::Routine Shake();
  void moveDoor(ow::SceneObject& door, ow::Vec3 direction) const;
};
