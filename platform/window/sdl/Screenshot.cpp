/*
 * Draws a picture into an offscreen framebuffer and copies its pixels out as tightly packed RGB,
 * top row first. capturePicture() checks the size, makes a PictureTarget, runs the caller's
 * drawing and reads back while the target still exists. The functions change the current context's
 * framebuffer binding and do not restore it.
 */
#include "platform/window/sdl/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ow {

// The header keeps GL names as plain unsigned without including GL, while the calls here write
// them through GLuint pointers.
static_assert(sizeof(unsigned) == sizeof(GLuint));

PictureTarget::PictureTarget(int w, int h) {
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

PictureTarget::~PictureTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &rb_);
}

bool readPicture(unsigned fbo, int width, int height, Picture& out, std::string& error) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL errors are sticky, so one left by earlier drawing is reported here too. `out` is not yet
  // touched at this point.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "reading the picture back failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // GL's rows run bottom to top; a picture's top to bottom.
  for (int y = 0; y < height; ++y) {
    // With height 3 and width 2, y = 0 reads GL's row 2, from byte 16, and y = 2 reads row 0.
    const std::uint8_t* src =
        &rgba[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4];
    std::uint8_t* dst = &out.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

bool capturePicture(int width, int height, const std::function<void(unsigned framebuffer)>& drawScene,
                    Picture& out, std::string& error,
                    const std::function<void(int width, int height)>& drawOver) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  // Sizes below 1 must stop here: readPicture() casts them to std::size_t, where a negative one
  // would become huge.
  if (width < 1 || height < 1 || width > largest || height > largest) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " is not possible here (at most " + std::to_string(largest) + " a side)";
    return false;
  }
  PictureTarget target(width, height);
  if (!target.complete()) {
    error = "the offscreen framebuffer is not complete";
    return false;
  }
  drawScene(target.fbo());
  // The scene may have bound other framebuffers on its way, so the target is bound again for
  // drawOver.
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
  if (drawOver) {
    glViewport(0, 0, width, height);
    drawOver(width, height);
  }
  return readPicture(target.fbo(), width, height, out, error);
}

}  // namespace ow
