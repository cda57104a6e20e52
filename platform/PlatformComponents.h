#pragma once
namespace ow {
// Makes the platform's own component kinds (audio, lights, meshes, widgets, colliders, the
// character kit) known to the scene loader.
void registerPlatformComponentKinds();
}  // namespace ow
