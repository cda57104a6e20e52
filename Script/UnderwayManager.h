#pragma once
// The passage under the platform. When the player touches it on an abnormal station it shows
// the anomaly of the roll if it is one of the underway's own: lights out, a dirty train, red
// light or horror posters. It keeps no state: every contact asks the scenario afresh.
#include "platform/scene/Component.h"

class UnderwayManager : public ow::Component {
 public:
  static constexpr std::string_view kKind = "UnderwayManager";
  static void describe(ow::Describe<UnderwayManager>& d);

  // 0: the lights-out sound; 1: the red-light sound.
  ow::List<ow::Ref<ow::AudioClip>> arrAudio;

  void onContactBegin(const ow::Contact& c) override;
  void onOverlapBegin(const ow::Overlap& o) override;
  void onOverlapEnd(const ow::Overlap& o) override;
  bool wantsFrames() const override { return false; }

 private:
  void playOnce(std::size_t clip);
  void paintLightsRed();
};
