/*
 * Finds the floor whose box holds a point, taking surfaces in the order given, so where boxes
 * overlap the earlier one wins.
 */
#include "platform/kit/StepSurface.h"

#include <cmath>

#include "platform/scene/Scene.h"

namespace ow {

bool StepSurface::holds(Vec3 point) const {
  const Vec3 c = object().position() + centre;
  // Half of each full extent either way; a point exactly on a face is inside.
  return std::fabs(point.x - c.x) <= 0.5f * size.x && std::fabs(point.y - c.y) <= 0.5f * size.y &&
         std::fabs(point.z - c.z) <= 0.5f * size.z;
}

const StepSurface* StepSurface::at(const std::vector<const StepSurface*>& surfaces, Vec3 point) {
  for (const StepSurface* s : surfaces)
    if (s->alive() && s->object().activeInHierarchy() && s->holds(point)) return s;
  return nullptr;
}

}  // namespace ow
