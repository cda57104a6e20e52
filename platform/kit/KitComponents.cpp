#include "platform/kit/KitComponents.h"

#include "platform/kit/CameraRig.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/SettingsScreen.h"

namespace ow {

void registerKitComponentKinds() {
  ComponentKinds::add(kindOf<PauseManager>());
  ComponentKinds::add(kindOf<SettingsScreen>());
  ComponentKinds::add(kindOf<PlayerController>());
  ComponentKinds::add(kindOf<CameraRig>());
}

}  // namespace ow
