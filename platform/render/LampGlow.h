#pragma once
// A glowing mesh on a light's object, or right under it (a lamp's tube), glows in that light's
// colour: white lamps glow white, the red-light anomaly turns the tubes red, and a switched-off
// light's tube glows as it was made.
#include <algorithm>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace ow::render {

// The light whose colour a renderer's glow follows, or null.
inline const Light* lampLight(const MeshRenderer& mr) {
  const SceneObject& o = mr.object();
  const Light* light = o.find<Light>();
  if (!light && o.parent()) light = o.parent()->find<Light>();
  return light;
}

inline Rgba lampGlow(const Light* light) {
  if (!light || !light->activeAndEnabled()) return {1, 1, 1, 1};
  Rgba c = light->colour;
  float top = std::max({c.r, c.g, c.b});
  if (!(top > 0)) return {1, 1, 1, 1};
  return {c.r / top, c.g / top, c.b / top, 1};
}

inline Rgba lampGlow(const MeshRenderer& mr) { return lampGlow(lampLight(mr)); }

}  // namespace ow::render
