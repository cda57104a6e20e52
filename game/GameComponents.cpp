/*
 * Enters the platform's component kinds and then the game's own script kinds into the
 * ComponentKinds registry.
 */
#include "game/GameComponents.h"

#include "Script/ExitManager.h"
#include "Script/ScenarioManager.h"
#include "Script/UnderwayManager.h"
#include "Script/VendingMachineManager.h"
#include "Script/metroManager.h"
#include "Scripts/UI/Veld_UIPause.h"
#include "platform/PlatformComponents.h"

namespace ow {

void registerAllComponentKinds() {
  registerPlatformComponentKinds();
  // A new game component needs its own line here before the scene loader can know its kind.
  ComponentKinds::add(kindOf<ScenarioManager>());
  ComponentKinds::add(kindOf<metroManager>());
  ComponentKinds::add(kindOf<UnderwayManager>());
  ComponentKinds::add(kindOf<VendingMachineManager>());
  ComponentKinds::add(kindOf<ExitManager>());
  ComponentKinds::add(kindOf<Veld_UIPause>());
}

}  // namespace ow
