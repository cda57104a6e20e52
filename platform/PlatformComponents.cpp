/*
 * Registers the platform's component types with ComponentKinds, one call for each type, and then
 * has the kit register its own.
 */
#include "platform/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipVoice.h"
#include "platform/kit/KitComponents.h"
#include "platform/physics/Collider.h"
#include "platform/render/BakedLight.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"

namespace ow {

// Nothing here finds types by itself, so a new platform component needs its own line.
void registerPlatformComponentKinds() {
  ComponentKinds::add(kindOf<AudioSource>());
  ComponentKinds::add(kindOf<ClipVoice>());
  ComponentKinds::add(kindOf<Light>());
  ComponentKinds::add(kindOf<BakedLight>());
  ComponentKinds::add(kindOf<MeshRenderer>());
  ComponentKinds::add(kindOf<Camera>());
  ComponentKinds::add(kindOf<OverlayImage>());
  ComponentKinds::add(kindOf<Button>());
  ComponentKinds::add(kindOf<Text>());
  ComponentKinds::add(kindOf<Collider>());
  ComponentKinds::add(kindOf<Body>());
  // The kit's kinds are listed in its own function, so additions to the kit belong there.
  registerKitComponentKinds();
}

}  // namespace ow
