#pragma once
// The renderer's GLSL ES 3.00 programs: the lit scene pass and the flat overlay.
#include <string>

#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

inline constexpr int kMaxLights = 16;

// Compiles and links a program; throws std::runtime_error with the driver's log on failure.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label);

// The scene pass. `emissionMap` adds the second texture read for materials that glow by a map.
std::string sceneVertexSource();
std::string sceneFragmentSource(bool emissionMap);
std::string overlayVertexSource();
std::string overlayFragmentSource();

}  // namespace ow::gl
