/*
 * Registers the kit's nine component kinds with ComponentKinds in a single call.
 */
#include "platform/kit/KitComponents.h"

#include "platform/kit/CameraRig.h"
#include "platform/kit/Drift.h"
#include "platform/kit/EndScreen.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/kit/StepSurface.h"
#include "platform/kit/Sway.h"
#include "platform/kit/TitleScreen.h"

namespace ow {

// kindOf builds each entry from the component's class, as with CameraRig, which carries its own
// kind name and field list; a new kit component needs its own line here to be registered with the
// others.
void registerKitComponentKinds() {
  ComponentKinds::add(kindOf<PauseManager>());
  ComponentKinds::add(kindOf<SettingsScreen>());
  ComponentKinds::add(kindOf<PlayerController>());
  ComponentKinds::add(kindOf<CameraRig>());
  ComponentKinds::add(kindOf<TitleScreen>());
  ComponentKinds::add(kindOf<EndScreen>());
  ComponentKinds::add(kindOf<StepSurface>());
  ComponentKinds::add(kindOf<Drift>());
  ComponentKinds::add(kindOf<Sway>());
}

}  // namespace ow
