#pragma once
// A slow idle motion about where its object was placed: it sways, turns and breathes in
// periodic swings of its own (a figure's chest rising, a head that lolls and turns, a far
// noise wandering the halls). It reads only its own clock, game time since start-up, so it
// stands still while the game is paused, and nothing in the game reads what it moves: put it
// on an object of its own, under whatever the game shows, hides or scales.
#include "platform/scene/Component.h"

namespace ow {

class Drift : public Component {
 public:
  static constexpr std::string_view kKind = "Drift";
  static void describe(Describe<Drift>& d) {
    d.field("sway", &Drift::sway)
        .field("swayPeriod", &Drift::swayPeriod)
        .field("turn", &Drift::turn)
        .field("turnPeriod", &Drift::turnPeriod)
        .field("breathe", &Drift::breathe)
        .field("breathePeriod", &Drift::breathePeriod)
        .field("phase", &Drift::phase);
  }

  Vec3 sway{};               // metres each way along x, y, z of the parent
  Vec3 swayPeriod{8, 8, 8};  // seconds a swing takes, along each
  Vec3 turn{};               // degrees each way about x, y, z
  Vec3 turnPeriod{6, 6, 6};  // seconds a turn takes, about each
  float breathe = 0;         // the height grows and shrinks by this share of itself
  float breathePeriod = 4;   // seconds a breath takes
  float phase = 0;           // seconds into the motion at start-up

  void onStartup() override;
  void onFrame() override;
  // From the start of the motion again (a station arriving starts its atmosphere afresh).
  void restart();

  // Where the motion puts the object `t` seconds in, from its rest placement.
  Vec3 offsetAt(double t) const;
  Vec3 turnAt(double t) const;
  float breathAt(double t) const;

 private:
  void apply();
  Vec3 restPosition_{}, restScale_{1, 1, 1};
  Quat restRotation_{};
  double clock_ = 0;
  bool started_ = false;
};

}  // namespace ow
