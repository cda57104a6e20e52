#include "platform/render/gl/ColourTarget.h"

#include "platform/render/ExtensionList.h"

namespace ow::gl {

bool bgraTexturesKnown() {
  return extensionListed(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                         "GL_EXT_texture_format_BGRA8888");
}

bool attachColourTexture(GLuint& texture, int width, int height, bool bgra) {
  bool blueFirst = bgra;
  while (true) {
    // A texture's storage cannot be resized: a new size takes a new texture.
    if (texture) glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (blueFirst) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    } else {
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (!blueFirst || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
    blueFirst = false;  // not drawable here after all
  }
  // A format the driver refused leaves an error behind; a lost context repeats one, so the
  // draining is bounded.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
  return blueFirst;
}

}  // namespace ow::gl
