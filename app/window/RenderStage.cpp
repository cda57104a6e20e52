#include "app/window/RenderStage.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/window/GlContext.h"
#include "platform/render/RenderSettings.h"

namespace ow {

RenderStage::RenderStage(GameWindow& window, std::shared_ptr<gl::Renderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

void RenderStage::afterFrame(Runtime& rt) {
  if (!renderer_) return;
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  if (w <= 0 || h <= 0) return;  // minimised
  renderer_->renderScale = renderSettings().renderScale;
  if (Scene* scene = rt.scene()) {
    renderer_->render(*scene, w, h, 0);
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
