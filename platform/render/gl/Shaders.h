#pragma once
// The renderer's GLSL ES 3.00 programs: the lit scene pass and the flat fullscreen pass.
#include <string>

#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

// Lights worked out per pixel in a draw, the strongest that reach what is drawn: they travel to
// the fragment shader as flat values, of which a program has only a few (15 four-vectors at
// least, in all).
inline constexpr int kPixelLights = 2;
// Lights past the per-pixel ones, worked out per vertex: the faint edges of lamps further off,
// so that a light dropped between two parts of a surface leaves no visible step.
inline constexpr int kVertexLights = 4;

// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label);

// What a scene program is built for. The light loops have a fixed length (unused slots hold
// dark lights), because a software rasteriser runs a loop of unknown length far slower.
struct SceneVariant {
  bool emissionMap = false;  // a second texture read, for materials that glow by a map
  bool anyLight = false;     // spots and directional lights too, not only plain point lights
  int key() const { return (emissionMap ? 1 : 0) + (anyLight ? 2 : 0); }
};

std::string sceneVertexSource(const SceneVariant& v);
std::string sceneFragmentSource(const SceneVariant& v);
// A texture times a colour over the whole viewport (the fullscreen images); the scale-up of the
// 3D view to the framebuffer is the same triangle with only the texture.
std::string overlayVertexSource();
std::string overlayFragmentSource();
std::string scaleUpFragmentSource();

}  // namespace ow::gl
