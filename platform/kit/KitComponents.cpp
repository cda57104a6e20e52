#include "platform/kit/KitComponents.h"

namespace ow {

void registerKitComponentKinds() {}

}  // namespace ow
