#include "Script/UnderwayManager.h"

#include <vector>

#include "Script/ScenarioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace {
// Dark red: 139 of 255, no green, no blue.
constexpr ow::Rgba kRedLight{0.54509807f, 0, 0, 1};
}  // namespace

void UnderwayManager::describe(ow::Describe<UnderwayManager>& d) {
  d.field("arrAudio", &UnderwayManager::arrAudio);
}

void UnderwayManager::onContactBegin(const ow::Contact& c) {
  if (c.other->name() != "Player") return;
  ScenarioManager& scenario = *ScenarioManager::instance;
  if (!scenario.abnormalStation) return;
  switch (scenario.abnormalNum) {
    case 0:
      playOnce(0);
      scenario.LightOff();
      break;
    case 2:
      scenario.DirtyTexture();
      break;
    case 4:
      log().info("RED LIGHT");
      playOnce(1);
      paintLightsRed();
      break;
    case 5:
      scenario.HorrorTexture();
      break;
    default:
      break;  // the other kinds show elsewhere
  }
}

void UnderwayManager::onOverlapBegin(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 충돌했습니다.", object().name(), o.other->name()));
}

void UnderwayManager::onOverlapEnd(const ow::Overlap& o) {
  log().info(ow::compose("{0} 오브젝트가 {1} 와 떨어졌습니다.", object().name(), o.other->name()));
}

// A one-shot on the underway's own source, layered over whatever it plays.
void UnderwayManager::playOnce(std::size_t clip) {
  const ow::Ref<ow::AudioClip>& sound = arrAudio[clip];
  object().component<ow::AudioSource>()->playOneShot(sound);
}

// Only the light a tagged lamp carries itself; inactive lamps are not asked.
void UnderwayManager::paintLightsRed() {
  std::vector<ow::Ref<ow::SceneObject>> lamps;
  scene().allActiveWithTag("Light", lamps);
  for (const ow::Ref<ow::SceneObject>& lamp : lamps)
    if (ow::Light* light = lamp->find<ow::Light>()) light->colour = kRedLight;
}
