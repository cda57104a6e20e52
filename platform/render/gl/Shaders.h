#pragma once
// The renderer's GLSL ES 3.00 programs: the lit scene pass and the flat fullscreen pass.
#include <string>

#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

inline constexpr int kMaxLights = 16;
// Lights past the per-pixel ones, worked out per vertex: the faint edges of lamps further off,
// so that a light dropped between two parts of a surface leaves no visible step.
inline constexpr int kVertexLights = 4;

// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label);

// What a scene program is built for. Light loops have a fixed length (unused slots hold dark
// lights), because a software rasteriser runs a loop of unknown length far slower.
struct SceneVariant {
  bool emissionMap = false;  // a second texture read, for materials that glow by a map
  int lights = 4;            // loop length: 2, 4, 8 or 16
  bool anyLight = false;     // spots and directional lights too, not only plain point lights
};
// Few loop lengths, so few programs: each one costs a compile (tens of milliseconds on a
// software rasteriser) the first time it is drawn with.
inline constexpr int kLightSlots[] = {2, 4, 8, 16};

std::string sceneVertexSource();
std::string sceneFragmentSource(const SceneVariant& v);
// A texture times a colour over the whole viewport (the fullscreen images); the scale-up of the
// 3D view to the framebuffer is the same triangle with only the texture.
std::string overlayVertexSource();
std::string overlayFragmentSource();
std::string scaleUpFragmentSource();

}  // namespace ow::gl
