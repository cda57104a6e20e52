#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Options.h"
#include "app/Session.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsStore.h"
#include "platform/kit/TitleScreen.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/Renderer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/imgui/OverlayUi.h"
#include "platform/window/sdl/FrameLog.h"
#include "platform/window/sdl/GlContext.h"
#include "platform/window/sdl/RenderStage.h"
#include "platform/window/sdl/SafeArea.h"
#include "platform/window/sdl/Screenshot.h"
#include "platform/window/sdl/SdlAssetReader.h"
#include "platform/window/sdl/WindowSystem.h"

namespace ow {

namespace {

// What the app does as it comes and goes. Away (the phone put it in the background, the window
// was minimised or another window took the focus) the game is paused through its pause manager
// (unless a title, settings or end screen already holds it), the sound is held, the settings
// are saved and nothing is drawn; a window that only lost the focus is drawn once more, so it
// shows the pause screen. Back again, the pause screen shows until the player continues.
class AwayWatch {
 public:
  bool away() const { return away_; }
  // Whether to run and draw a frame now.
  bool drawing() {
    if (!away_) return true;
    if (lastFrames_ == 0) return false;
    --lastFrames_;
    return true;
  }
  // Reads the window's and the app's comings and goings; true when it came back.
  bool handle(const SDL_Event& e, Runtime& rt) {
    switch (e.type) {
      case SDL_APP_WILLENTERBACKGROUND:
        leave(rt, 0);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        return comeBack();
      case SDL_APP_TERMINATING:
      case SDL_APP_LOWMEMORY:
        keepSettings(rt.log());
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            leave(rt, 1);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            leave(rt, 0);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            return comeBack();
          default:
            break;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void leave(Runtime& rt, int lastFrames) {
    if (away_) {
      lastFrames_ = std::min(lastFrames_, lastFrames);
      return;
    }
    away_ = true;
    lastFrames_ = lastFrames;
    if (Scene* scene = rt.scene())
      if (PauseManager* pm = PauseManager::in(*scene)) pm->pauseIfPlaying();
    // The system may end an app in the background without a word: what the player keeps is
    // saved now (the best run is saved as soon as a run is finished).
    keepSettings(rt.log());
  }
  bool comeBack() {
    if (!away_) return false;
    away_ = false;
    return true;
  }
  bool away_ = false;
  int lastFrames_ = 0;
};

}  // namespace

bool capturePicture(gl::Renderer& renderer, Scene& scene, int width, int height, Picture& out,
                    std::string& error, const std::function<void(int width, int height)>& drawOver) {
  auto drawScene = [&](unsigned framebuffer) {
    const bool late = renderer.viewOneFrameLate;
    renderer.viewOneFrameLate = false;
    renderer.render(scene, width, height, framebuffer);
    renderer.viewOneFrameLate = late;
  };
  return capturePicture(width, height, drawScene, out, error, drawOver);
}

bool writeScreenshot(Scene& scene, int width, int height, const std::string& file, std::string& error) {
  auto context = OffscreenGl::create(error);
  if (!context) return false;
  Picture picture;
  try {
    gl::Renderer renderer;
    renderer.renderScale = 1.0f;  // pictures for the record are drawn at full size
    // The overlay draws the full-screen images with its widgets; without it the renderer does.
    OverlayUi overlay;
    bool overlayUp = scene.runtime() && overlay.init(nullptr, scene.runtime()->resources().root());
    renderer.drawOverlayImages = !overlayUp;
    auto over = [&](int w, int h) { overlay.draw(*scene.runtime(), w, h); };
    bool ok = capturePicture(renderer, scene, width, height, picture, error,
                             overlayUp ? std::function<void(int, int)>(over) : nullptr);
    overlay.shutdown();
    if (!ok) return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return writePng(picture, file, error);
}

std::shared_ptr<const AssetReader> buildAssetReader() { return std::make_shared<SdlAssetReader>(); }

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
  WindowSystem system;
  std::string error;
  if (!system.start(error)) {
    std::cerr << "ostwick: cannot start the window system: " << error
              << " (use --headless to run without a window)\n";
    return 1;
  }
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
  // A software rasteriser draws the 3D view at half size (scaled up) unless the player chose a
  // scale: a quarter of the pixels to shade keeps it smooth. Real GPUs draw it whole.
  if (isSoftwareGl() && !renderSettings().chosen) renderSettings().renderScale = 0.5f;
  // And shows the view a frame late, which spares its threads a stop in every frame.
  renderer->viewOneFrameLate = isSoftwareGl();
  Runtime& rt = session.runtime();
  auto input = std::make_shared<SdlInput>();
  InputStage::install(rt).addSource(input);
  // Sound through the system's audio device (without one, silence and one warning line).
  std::shared_ptr<OpenAlAudio> audio = OpenAlAudio::install(rt);
  auto stage = std::make_shared<RenderStage>(*window, [renderer](Scene& scene, int w, int h) {
    renderer->renderScale = renderSettings().renderScale;
    renderer->render(scene, w, h, 0);
  });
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
  if (const std::string driver = WindowSystem::invisibleDriver(); !driver.empty())
    std::cerr << "ostwick: no display found; running without a visible window (video driver " << driver
              << ")\n";

  CursorState cursor;
  AwayWatch presence;
  // The sound waits while the app is away or the title screen holds the game, from the very
  // first sound the scene plays.
  if (audio)
    audio->holdWhile = [&presence] { return presence.away() || TitleScreen::holdingNow() != nullptr; };

  // The scene loads now that sound, input and picture are there: what it plays at once (the
  // first station's preparation) is heard, held under the title screen until play starts.
  if (!session.start()) return kExitCannotStart;

  FrameClock clock;
  UsableAreaWatch usable;
  while (true) {
    const bool open = pollWindowEvents(*window, [&](const SDL_Event& e, int w, int h) {
      if (hooks.event) hooks.event(e);
      // Back from the background: no frame time has passed for the game.
      if (presence.handle(e, rt)) clock.next();
      usable.event(e);
      // What the overlay takes (a click on a menu) does not also move the player.
      if (overlayUp && overlay.handleEvent(e)) return;
      // A click into the window while the game runs takes the mouse back for looking.
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && rt.time().timeScale > 0 &&
          !rt.cursor().locked)
        rt.cursor() = {false, true};
      input->handle(e, w, h);
    });
    if (!open) break;
    // Away, the mouse is the system's; the sound waits while away or under the title screen.
    const bool looking = rt.cursor().locked && !presence.away();
    cursor.apply(looking, presence.away() || rt.cursor().visible);
    input->setMouseLook(looking);
    // The touch controls keep inside what the display leaves usable, and the player's margin.
    const UsableArea& a = usable.area(window->sdl());
    const float aw = static_cast<float>(a.width), ah = static_cast<float>(a.height);
    const SafeInsets safe =
        SafeInsets::ofRect(aw, ah, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
                           static_cast<float>(a.h))
            .widest(SafeInsets::margin(settings().screenEdgeMargin, ah > 0 ? aw / ah : 1.0f));
    input->setTouchControls(settings().touchControlSize, safe);
    overlay.widgets().safeInsets = safe;
    if (audio) audio->updateHold();
    const bool drawing = presence.drawing();
    if (hooks.turned) hooks.turned(rt, drawing);
    if (!drawing) {
      WindowSystem::waitForEvents(100);
      continue;
    }
    if (!session.frame(clock.next())) break;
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
  CursorState::release();
  input->close();
  stage->detach();
  renderer.reset();
  return pictureOk ? session.exitCode() : kExitOutputLost;
}

}  // namespace ow
