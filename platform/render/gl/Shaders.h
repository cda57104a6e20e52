#pragma once
// The renderer's GLSL ES 3.00 programs: the lit scene pass and the flat fullscreen pass.
#include <string>

#include "platform/render/Shading.h"
#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

using render::kPixelLights;
using render::kVertexLights;
using render::SceneVariant;

// What a draw hands the vertex stage, in one array of four-vectors ("uDraw"), sent in one go:
// the slot where each part begins.
struct DrawSlots {
  static constexpr int kModel = 0;     // four columns
  static constexpr int kNormal = 4;    // three columns, xyz
  static constexpr int kTiling = 7;    // xy
  static constexpr int kTint = 8;      // material colour times the renderer's colour
  static constexpr int kEmission = 9;  // rgb: the material's emission colour (times the lamp's colour)
  static constexpr int kGlow = 10;     // rgb: the renderer's glow (times the lamp's colour)
  static constexpr int kLightPosition =
      11;  // per pixel light: xyz, w 1 (point, spot) or 0 (directional: xyz toward it)
  static constexpr int kLightColour =
      kLightPosition + kPixelLights;  // rgb colour times intensity, w 1 / range^2
  static constexpr int kLightSpot =
      kLightColour + kPixelLights;  // xyz the way it shines, w the cosine of the cone's edge
  static constexpr int kVertexLightPosition = kLightSpot + kPixelLights;           // xyz
  static constexpr int kVertexLightColour = kVertexLightPosition + kVertexLights;  // as the per pixel ones
  static constexpr int kCount = kVertexLightColour + kVertexLights;
};

// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label);

std::string sceneVertexSource(const SceneVariant& v);
std::string sceneFragmentSource(const SceneVariant& v);
// A texture times a colour over the whole viewport (the fullscreen images); the scale-up of the
// 3D view to the framebuffer is the same rectangle with only the texture. Drawn as a strip of
// four vertices.
std::string fullscreenVertexSource();
std::string overlayFragmentSource();
std::string scaleUpFragmentSource();
// The scale-up from a smaller view with the view's edges sharpened again.
std::string sharpScaleUpFragmentSource();

}  // namespace ow::gl
