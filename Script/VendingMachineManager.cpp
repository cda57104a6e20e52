#include "Script/VendingMachineManager.h"

#include <string>

#include "Script/ScenarioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

void VendingMachineManager::describe(ow::Describe<VendingMachineManager>& d) {
  d.field("abnormal1_can", &VendingMachineManager::abnormal1_can)
      .field("shown", &VendingMachineManager::shown);
}

void VendingMachineManager::onContactBegin(const ow::Contact& c) {
  const std::string& other = c.other->name();
  log().info("collision.sceneBody.name:" + other);
  if (other == "Player") showAnomaly();
  log().info(ow::compose("{0} 오브젝트가 {1} 와 collision enter.", object().name(), other));
}

void VendingMachineManager::showAnomaly() {
  ScenarioManager& scenario = *ScenarioManager::instance;
  log().info(std::string("ScenarioManager.instance.abnormalStation:") +
             ow::boolText(scenario.abnormalStation));
  if (!scenario.abnormalStation) return;
  log().info("ScenarioManager.instance.abnormalNum:" + std::to_string(scenario.abnormalNum));
  if (scenario.abnormalNum == 9) {
    scenario.DoorOpen();
  } else if (scenario.abnormalNum == 7) {
    scenario.Zombie();
  } else if (scenario.abnormalNum == 1 && !shown) {
    makeCanHeap();
  }
}

// Every can at the same spot, top level, unturned; the templates' physics makes the heap.
// The machine's clip starts again with each can. The source is looked up before the first
// copy, so a machine without one makes no cans at all rather than one more per contact.
// A short or holed template list still makes the heap once, from the cans it has.
void VendingMachineManager::makeCanHeap() {
  ow::AudioSource& sound = object().component<ow::AudioSource>().require();
  std::size_t missing = 0;
  for (std::size_t i = 0; i < kCans; ++i) {
    const ow::SceneObject* can = i < abnormal1_can.size() ? abnormal1_can[i].get() : nullptr;
    if (!can) {
      ++missing;
      continue;
    }
    scene().copyOf(*can, kHeapPosition, ow::Quat{});
    sound.play();
  }
  if (missing > 0)
    log().warning(ow::compose("{0} of the {1} can templates are missing; the heap is made without them.",
                              missing, kCans));
  shown = true;
}

void VendingMachineManager::onContactContinue(const ow::Contact& c) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 collision stay.", object().name(), c.other->name()));
}

void VendingMachineManager::onContactEnd(const ow::Contact& c) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 collision exit.", object().name(), c.other->name()));
}

void VendingMachineManager::onOverlapBegin(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 충돌했습니다.", object().name(), o.other->name()));
}

void VendingMachineManager::onOverlapEnd(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 떨어졌습니다.", object().name(), o.other->name()));
}
