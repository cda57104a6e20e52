#pragma once
// The station's vending machine. It traces every contact to the log and, when the player
// touches it on an abnormal station, shows the machine's anomalies: the door and the ghost,
// the zombie, or a heap of cans made once per load of the scene.
#include "platform/scene/Component.h"

class VendingMachineManager : public ow::Component {
 public:
  static constexpr std::string_view kKind = "VendingMachineManager";
  static void describe(ow::Describe<VendingMachineManager>& d);

  // How many cans the heap holds, and where they all appear.
  static constexpr std::size_t kCans = 100;
  static constexpr ow::Vec3 kHeapPosition{16.8f, -0.325f, 84.914f};

  // The can templates; the first kCans are copied once each.
  ow::List<ow::Ref<ow::SceneObject>> abnormal1_can;
  // The heap has been made; nothing sets it back while the scene lives.
  bool shown = false;

  void onContactBegin(const ow::Contact& c) override;
  void onContactContinue(const ow::Contact& c) override;
  void onContactEnd(const ow::Contact& c) override;
  void onOverlapBegin(const ow::Overlap& o) override;
  void onOverlapEnd(const ow::Overlap& o) override;
  bool wantsFrames() const override { return false; }

 private:
  void showAnomaly();
  void makeCanHeap();
};
