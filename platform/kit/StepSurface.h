#pragma once
// A floor that sounds unlike the station's tiles under the player's feet (the passage's bare
// concrete, a car's ribbed floor): a box about its object, axis-aligned in the world and moving
// with it, and the takes of a step on it. Outside every such box the player's own takes sound.
#include <vector>

#include "platform/scene/Component.h"

namespace ow {

class StepSurface : public DataComponent {
 public:
  static constexpr std::string_view kKind = "StepSurface";
  static void describe(Describe<StepSurface>& d) {
    d.field("centre", &StepSurface::centre)
        .field("size", &StepSurface::size)
        .field("walk", &StepSurface::walk)
        .field("run", &StepSurface::run);
  }

  Vec3 centre{};       // from the object's position, in metres
  Vec3 size{1, 1, 1};  // full extents, in metres
  List<Ref<AudioClip>> walk;
  List<Ref<AudioClip>> run;  // empty: the walking takes, a little louder

  bool holds(Vec3 point) const;
  // The first of `surfaces` (a scene's, in creation order: KindIndex) that is live, in an active
  // object, and holds `point`; none: null.
  static const StepSurface* at(const std::vector<const StepSurface*>& surfaces, Vec3 point);
};

}  // namespace ow
