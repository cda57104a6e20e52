#pragma once
// Colour targets in the window's order of colour bytes (blue first) where the driver can draw
// into that: a software rasteriser copies into them row by row instead of pixel by pixel.
#include "platform/render/gl/GlHeaders.h"

namespace ow::gl {

// Whether textures of blue-first bytes are known to this GL at all.
bool bgraTexturesKnown();

// Makes `texture` (deleting what it held) a colour texture of `width` x `height` and attaches it
// to the framebuffer bound now: blue-first when `bgra` and the framebuffer is then complete,
// otherwise RGBA. Returns whether it is blue-first. Leaves no GL error behind.
bool attachColourTexture(GLuint& texture, int width, int height, bool bgra);

}  // namespace ow::gl
