#include "game/GameComponents.h"

#include "platform/PlatformComponents.h"

namespace ow {

void registerAllComponentKinds() {
  registerPlatformComponentKinds();
}

}  // namespace ow
