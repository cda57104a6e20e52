#include "app/window/WindowRun.h"

#include <SDL.h>

#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Options.h"
#include "app/Session.h"
#include "app/window/FrameLog.h"
#include "app/window/GlContext.h"
#include "app/window/RenderStage.h"
#include "app/window/Screenshot.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/settings/Settings.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/imgui/OverlayUi.h"

namespace ow {

namespace {

// The game's cursor wish, applied to SDL only when it changes.
class CursorState {
 public:
  void apply(const Cursor& c) {
    if (!known_ || c.locked != locked_) SDL_SetRelativeMouseMode(c.locked ? SDL_TRUE : SDL_FALSE);
    if (!known_ || c.visible != visible_) SDL_ShowCursor(c.visible ? SDL_ENABLE : SDL_DISABLE);
    known_ = true;
    locked_ = c.locked;
    visible_ = c.visible;
  }

 private:
  bool known_ = false, locked_ = false, visible_ = true;
};

struct SdlSession {
  bool up = false;
  ~SdlSession() {
    if (up) SDL_Quit();
  }
};

}  // namespace

bool writeRunScreenshot(Session& session, const Options& options) {
  Scene* scene = session.runtime().scene();
  std::string error = "there is no scene to draw";
  if (scene && writeScreenshot(*scene, options.width, options.height, options.screenshot, error)) return true;
  std::cerr << "ostwick: cannot write the screenshot " << options.screenshot << ": " << error << "\n";
  return false;
}

int runWindowed(Session& session, const Options& options, const WindowHooks& hooks) {
#ifdef __GLIBC__
  // The rasteriser's, the sound mixer's and the picture decoders' threads would each keep a
  // heap of their own; two shared heaps hold some 15 MB less for no loss of speed we can see.
  mallopt(M_ARENA_MAX, 2);
#endif
  SdlSession sdl;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::cerr << "ostwick: cannot start the window system: " << SDL_GetError()
              << " (use --headless to run without a window)\n";
    return 1;
  }
  sdl.up = true;
  std::string error;
  auto window = GameWindow::open("Ostwick", options.width, options.height, error);
  if (!window) {
    std::cerr << "ostwick: " << error << "\n";
    return 1;
  }
  std::shared_ptr<gl::Renderer> renderer;
  try {
    renderer = std::make_shared<gl::Renderer>();
  } catch (const std::exception& e) {
    std::cerr << "ostwick: " << e.what() << "\n";
    return 1;
  }
  // A software rasteriser draws the 3D view at half size (scaled up) unless told otherwise: a
  // quarter of the pixels to shade keeps it smooth. Real GPUs draw it whole.
  if (isSoftwareGl() && renderSettings().renderScale == RenderSettings{}.renderScale)
    renderSettings().renderScale = 0.5f;
  // And shows the view a frame late, which spares its threads a stop in every frame.
  renderer->viewOneFrameLate = isSoftwareGl();
  Runtime& rt = session.runtime();
  auto input = std::make_shared<SdlInput>();
  InputStage::install(rt).addSource(input);
  // Sound through the system's audio device (without one, silence and one warning line).
  OpenAlAudio::install(rt);
  auto stage = std::make_shared<RenderStage>(*window, renderer);
  rt.addStage(stage);
  // The overlay widgets (menus, panels, the fade and the other full-screen images) over the 3D
  // view; without them the renderer draws the full-screen images itself.
  OverlayUi overlay;
  const bool overlayUp = overlay.init(window->sdl(), rt.resources().root());
  if (!overlayUp) std::cerr << "ostwick: the overlay could not start; menus will not show\n";
  renderer->drawOverlayImages = !overlayUp;
  stage->drawOver = [&overlay, overlayUp, &hooks](Runtime& r, int w, int h) {
    if (overlayUp) overlay.draw(r, w, h);
    if (hooks.drawOver) hooks.drawOver(r, w, h);
  };
  if (hooks.opened) hooks.opened(window->sdl());
  FrameLog frameLog;
  if (frameLog.on()) stage->shown = [&frameLog] { frameLog.frameShown(); };
  // Without a display SDL may fall back to a driver that shows nothing; say so.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
    std::cerr << "ostwick: no display found; running without a visible window (video driver " << driver
              << ")\n";

  CursorState cursor;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool open = true;
  while (open) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl(), &w, &h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window->toggleFullscreen();
      if (hooks.event) hooks.event(e);
      // What the overlay takes (a click on a menu) does not also move the player.
      if (overlayUp && overlay.handleEvent(e)) continue;
      input->handle(e, w, h);
    }
    if (!open) break;
    cursor.apply(rt.cursor());
    input->setMouseLook(rt.cursor().locked);
    input->setTouchControlSize(settings().touchControlSize);
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / ticks;
    last = now;
    if (!session.frame(dt)) break;
  }

  bool pictureOk = true;
  if (!options.screenshot.empty()) {
    Picture picture;
    pictureOk = false;
    float scale = renderer->renderScale;
    renderer->renderScale = 1.0f;
    if (Scene* scene = rt.scene()) {
      auto over = [&](int pw, int ph) {
        if (overlayUp) overlay.draw(rt, pw, ph);
      };
      pictureOk = capturePicture(*renderer, *scene, options.width, options.height, picture, error, over) &&
                  writePng(picture, options.screenshot, error);
    } else {
      error = "there is no scene to draw";
    }
    renderer->renderScale = scale;
    if (!pictureOk)
      std::cerr << "ostwick: cannot write the screenshot " << options.screenshot << ": " << error << "\n";
  }
  frameLog.write();
  if (hooks.closing) hooks.closing();
  overlay.shutdown();
  SDL_SetRelativeMouseMode(SDL_FALSE);
  input->close();
  stage->detach();
  renderer.reset();
  return pictureOk ? session.exitCode() : kExitOutputLost;
}

}  // namespace ow
