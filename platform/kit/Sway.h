#pragma once
// Rocks its object from side to side, about its own z axis, while the object it follows moves:
// the straps of a car swinging as the car runs through the tunnel (the trains stand still; the
// station slides past them). The swing grows with the speed of the followed object and dies away
// once it stands, until the object hangs exactly at rest, so a car at a platform always looks the
// same. It reads only the followed object's place and the frame time; nothing reads what it moves.
#include "platform/scene/Component.h"

namespace ow {

class Sway : public Component {
 public:
  static constexpr std::string_view kKind = "Sway";
  static void describe(Describe<Sway>& d) {
    d.field("follow", &Sway::follow)
        .field("degrees", &Sway::degrees)
        .field("fullSpeed", &Sway::fullSpeed)
        .field("period", &Sway::period)
        .field("settle", &Sway::settle);
  }

  Ref<SceneObject> follow;  // what moves (the station)
  float degrees = 6;        // the swing each way at full speed
  float fullSpeed = 12;     // metres a second of the followed object for the full swing
  float period = 2.4f;      // seconds a swing there and back takes
  float settle = 1.5f;      // seconds for the swing to follow a change of speed

  void onStartup() override;
  void onFrame() override;

  float swing() const { return swing_; }  // the swing's size now, degrees each way

 private:
  Quat rest_{};
  Vec3 last_{};
  bool seen_ = false;
  float swing_ = 0;
  double clock_ = 0;
};

}  // namespace ow
