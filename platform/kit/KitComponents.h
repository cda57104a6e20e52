#pragma once
namespace ow {
// The character kit's component kinds: pause manager, settings screen, player, camera rig.
void registerKitComponentKinds();
}  // namespace ow
