#include "platform/window/sdl/RenderStage.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <GLES3/gl3.h>

#include "platform/window/sdl/GlContext.h"

namespace ow {

RenderStage::RenderStage(GameWindow& window, DrawScene drawScene)
    : window_(window), drawScene_(std::move(drawScene)) {}

void RenderStage::afterFrame(Runtime& rt) {
  if (!drawScene_) return;
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  if (w <= 0 || h <= 0) return;  // minimised
  if (Scene* scene = rt.scene()) {
    drawScene_(*scene, w, h);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (drawOver) drawOver(rt, w, h);
  window_.present();
  ++shown_;
#ifdef __GLIBC__
  // By the second frame the scene is loaded and the rasteriser has prepared its code for every
  // surface (the renderer's first look): what that took and let go is handed back for good.
  if (shown_ == 2) malloc_trim(0);
#endif
  if (shown) shown();
}

}  // namespace ow
