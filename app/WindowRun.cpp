#include "app/WindowRun.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/Options.h"
#include "app/Session.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/input/Input.h"
#include "platform/input/TouchLayout.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/kit/Host.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsStore.h"
#include "platform/kit/TitleScreen.h"
#include "platform/render/ScaleFollower.h"
#include "platform/render/gl/Renderer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/imgui/OverlayUi.h"
#include "platform/window/sdl/BrowserPage.h"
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
        Host::of(rt).keepSettings(rt.log());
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
    Host::of(rt).keepSettings(rt.log());
  }
  bool comeBack() {
    if (!away_) return false;
    away_ = false;
    return true;
  }
  bool away_ = false;
  int lastFrames_ = 0;
};

// The scene's pause manager while the game plays and may be paused; null under a title, settings,
// end or pause screen.
PauseManager* pausableNow(Runtime& rt) {
  Scene* scene = rt.scene();
  PauseManager* pm = scene ? PauseManager::in(*scene) : nullptr;
  return pm && !pm->paused() && pm->pauseInputEnabled && rt.time().timeScale > 0 ? pm : nullptr;
}

// Where the touch controls lie, as fractions of the screen, for the page to show a test.
std::string touchControlsJson(const SafeInsets& safe, const TouchLayout& t) {
  auto rect = [](const ScreenRect& r) {
    return fmt::format("{{\"x\":{},\"y\":{},\"w\":{},\"h\":{}}}", r.x, r.y, r.w, r.h);
  };
  return fmt::format(
      "{{\"insets\":{{\"left\":{},\"top\":{},\"right\":{},\"bottom\":{}}},\"safeArea\":{},"
      "\"stick\":{{\"x\":{},\"y\":{},\"radius\":{}}},\"pauseButton\":{},\"runButton\":{}}}",
      safe.left, safe.top, safe.right, safe.bottom, rect(t.safeArea), t.stickX, t.stickY, t.stickRadius,
      rect(t.pauseButton), rect(t.runButton));
}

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

namespace {

// The one writer of pictures for the record, with or without a window: the view drawn at full
// size whatever the player's render scale, the overlay (when it is up) drawn over it, the PNG.
bool writePicture(gl::Renderer& renderer, Scene& scene, OverlayUi* overlay, int width, int height,
                  const std::string& file, std::string& error) {
  renderer.fullSize = true;
  std::function<void(int, int)> over;
  if (overlay && scene.runtime()) over = [&](int w, int h) { overlay->draw(*scene.runtime(), w, h); };
  Picture picture;
  const bool drawn = capturePicture(renderer, scene, width, height, picture, error, over);
  renderer.fullSize = false;
  return drawn && writePng(picture, file, error);
}

}  // namespace

bool writeScreenshot(Scene& scene, int width, int height, const std::string& file, std::string& error) {
  auto context = OffscreenGl::create(error);
  if (!context) return false;
  try {
    // The view is drawn as made (the default brightness), at full size.
    Settings defaults;
    gl::Renderer renderer(defaults);
    // The overlay draws the full-screen images with its widgets; without it the renderer does.
    // The overlay draws with the run's settings and texts (a scene in no runtime has none: the
    // defaults).
    Texts noTexts;
    Host* host = scene.runtime() ? &Host::of(*scene.runtime()) : nullptr;
    OverlayUi overlay(host ? host->settings : defaults, host ? host->texts : noTexts);
    const bool overlayUp = scene.runtime() && overlay.init(nullptr, scene.runtime()->resources().reader(),
                                                           scene.runtime()->resources().root());
    renderer.drawOverlayImages = !overlayUp;
    const bool ok = writePicture(renderer, scene, overlayUp ? &overlay : nullptr, width, height, file, error);
    overlay.shutdown();
    return ok;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

std::shared_ptr<const AssetReader> buildAssetReader() { return std::make_shared<SdlAssetReader>(); }

// SDL asks the system (the desktop's settings, a phone's, the environment) without being started.
std::vector<std::string> preferredLocales() {
  std::vector<std::string> out;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = list; l->language; ++l)
      out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(list);
  }
  return out;
}

bool writeRunScreenshot(Session& session, const Options& options) {
  Scene* scene = session.runtime().scene();
  std::string error = "there is no scene to draw";
  if (scene && writeScreenshot(*scene, options.width, options.height, options.screenshot, error)) return true;
  printError("cannot write the screenshot " + options.screenshot + ": " + error);
  return false;
}

// What the loop holds between its turns, in the order it is brought up (and so taken down in
// the reverse order).
struct WindowHost::Parts {
  explicit Parts(Host& host) : overlay(host.settings, host.texts) {}
  WindowSystem system;
  std::unique_ptr<GameWindow> window;
  std::shared_ptr<gl::Renderer> renderer;
  std::shared_ptr<SdlInput> input;
  std::shared_ptr<OpenAlAudio> audio;
  std::shared_ptr<RenderStage> stage;
  OverlayUi overlay;
  bool overlayUp = false;
  FrameLog frameLog;
  CursorState cursor;
  AwayWatch presence;
  FrameClock clock;
  UsableAreaWatch usable;
  std::optional<std::pair<SafeInsets, float>> shownControls;  // the page was told of these last
  render::ScaleFollower scaleFollower;
  float loggedScale = -1;  // the render scale the debug log last gave
  // The first start (no brightness chosen yet) shows the calibration over its title screen,
  // until the title is left.
  bool offerCalibration = false;
  bool started = false;  // the session's scene is loaded: the loop may turn
  bool closed = false;
};

WindowHost::WindowHost(Session& session, const Options& options, WindowHooks hooks)
    : session_(session),
      options_(options),
      hooks_(std::move(hooks)),
      parts_(std::make_unique<Parts>(session.host())) {}

WindowHost::~WindowHost() { close(); }

bool WindowHost::open() {
  Parts& p = *parts_;
  exitCode_ = kExitCannotStart;
  std::string error;
  if (!p.system.start(error)) {
    printError("cannot start the window system: " + error + " (use --headless to run without a window)");
    return false;
  }
  p.window = GameWindow::open("Ostwick", options_.width, options_.height, error);
  if (!p.window) {
    printError(error);
    return false;
  }
  try {
    p.renderer = std::make_shared<gl::Renderer>(session_.host().settings);
  } catch (const std::exception& e) {
    printError(e.what());
    return false;
  }
  // A software rasteriser shows the view a frame late, which spares its threads a stop in every
  // frame.
  p.renderer->viewOneFrameLate = isSoftwareGl();
  if (p.window->hasDepth()) p.renderer->framebufferWithDepth = 0;
  // Below full size the view is scaled up sharpened rather than plainly stretched.
  p.renderer->sharpenScaleUp = true;
  Settings& settings = session_.host().settings;
  Runtime& rt = session_.runtime();
  p.input = std::make_shared<SdlInput>();
  InputStage::install(rt).addSource(p.input);
  // Sound through the system's audio device (without one, silence and one warning line).
  p.audio = OpenAlAudio::install(rt, settings);
  p.stage = std::make_shared<RenderStage>(
      *p.window, [renderer = p.renderer](Scene& scene, int w, int h) { renderer->render(scene, w, h, 0); });
  rt.addStage(p.stage);
  // The overlay widgets (menus, panels, the fade and the other full-screen images) over the 3D
  // view; without them the renderer draws the full-screen images itself.
  p.overlayUp = p.overlay.init(p.window->sdl(), rt.resources().reader(), rt.resources().root());
  if (!p.overlayUp) std::cerr << "ostwick: the overlay could not start; menus will not show\n";
  p.renderer->drawOverlayImages = !p.overlayUp;
  p.stage->drawOver = [this](Runtime& r, int w, int h) {
    if (parts_->overlayUp) parts_->overlay.draw(r, w, h);
    if (hooks_.drawOver) hooks_.drawOver(r, w, h);
  };
  if (hooks_.opened) hooks_.opened(p.window->sdl());
  if (p.frameLog.on()) p.stage->shown = [this] { parts_->frameLog.frameShown(); };
  // Without a display SDL may fall back to a driver that shows nothing; say so.
  if (const std::string driver = WindowSystem::invisibleDriver(); !driver.empty())
    printError("no display found; running without a visible window (video driver " + driver + ")");
  // The sound waits while the app is away or the title screen holds the game, from the very
  // first sound the scene plays; the title's own music plays on under the title.
  if (p.audio) {
    p.audio->holdWhile = [this] {
      return parts_->presence.away() || TitleScreen::holdingNow(session_.host()) != nullptr;
    };
    p.audio->awayWhile = [this] { return parts_->presence.away(); };
  }

  // The scene loads now that sound, input and picture are there: what it plays at once (the
  // first station's preparation) is heard, held under the title screen until play starts.
  if (!session_.start()) return false;
  p.offerCalibration = !settings.brightnessChosen;
  // The first frame's time counts from here, not from the window's opening.
  p.clock = FrameClock();
  p.started = true;
  exitCode_ = kExitDone;
  return true;
}

WindowHost::Turn WindowHost::step() {
  Parts& p = *parts_;
  if (!p.started || p.closed) return Turn::Ended;
  Runtime& rt = session_.runtime();
  const bool open = pollWindowEvents(*p.window, [&](const SDL_Event& e, int w, int h) {
    if (hooks_.event) hooks_.event(e);
    // Back from the background: no frame time has passed for the game.
    if (p.presence.handle(e, rt)) p.clock.next();
    p.usable.event(e);
    // What the overlay takes (a click on a menu) does not also move the player.
    if (p.overlayUp && p.overlay.handleEvent(e)) return;
    // A click into the window while the game runs takes the mouse back for looking.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && rt.time().timeScale > 0 &&
        !rt.cursor().locked)
      rt.cursor() = {false, true};
    p.input->handle(e, w, h);
  });
  if (!open) return Turn::Ended;
  // In a browser: the browser letting the mouse go while the game looks with it (its Escape,
  // which the page never sees), or a step back in the history, pauses as the pause key does;
  // while the game plays, a step back stays in the game.
  const BrowserPage::News news = BrowserPage::take();
  if (PauseManager* pm = pausableNow(rt); pm && (news.back || (news.mouseReleased && rt.cursor().locked)))
    pm->pause();
  BrowserPage::holdBack(pausableNow(rt) != nullptr);
  // Away, the mouse is the system's; the sound waits while away or under the title screen.
  const bool looking = rt.cursor().locked && !p.presence.away();
  p.cursor.apply(looking, p.presence.away() || rt.cursor().visible);
  p.input->setMouseLook(looking);
  // The touch controls keep inside what the display leaves usable, and the player's margin.
  const UsableArea& a = p.usable.area(p.window->sdl());
  const float aw = static_cast<float>(a.width), ah = static_cast<float>(a.height);
  const SafeInsets safe =
      SafeInsets::ofRect(aw, ah, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
                         static_cast<float>(a.h))
          .widest(SafeInsets::margin(session_.host().settings.screenEdgeMargin, ah > 0 ? aw / ah : 1.0f));
  p.input->setTouchControls(session_.host().settings.touchControlSize, safe);
  p.overlay.widgets().safeInsets = safe;
  if (const float size = session_.host().settings.touchControlSize;
      ah > 0 && p.shownControls != std::pair{safe, size}) {
    p.shownControls = std::pair{safe, size};
    BrowserPage::publish("touchControls", touchControlsJson(safe, touchLayout(aw / ah, size, safe)));
  }
  if (p.audio) p.audio->updateHold();
  const bool title = TitleScreen::holdingNow(session_.host()) != nullptr;
  if (p.offerCalibration && !title && rt.time().frame > 0) p.offerCalibration = false;
  p.overlay.widgets().calibration = p.offerCalibration && title;
  const bool drawing = p.presence.drawing();
  if (hooks_.turned) hooks_.turned(rt, drawing);
  if (!drawing) return Turn::Away;
  const double dt = p.clock.next();
  followFrameTime(dt);
  return session_.frame(dt) ? Turn::Drawn : Turn::Ended;
}

// The render scale: the player's, when they chose one in the settings; otherwise the largest the
// frame time allows. The debug log gives the first and every change.
void WindowHost::followFrameTime(double seconds) {
  Parts& p = *parts_;
  Settings& picture = session_.host().settings;
  std::string why = "chosen in the settings";
  if (!picture.renderScaleChosen) {
    if (!p.scaleFollower.frame(seconds, why)) why = "automatic, from the frame time";
    picture.renderScale = p.scaleFollower.scale();
  }
  if (picture.renderScale == p.loggedScale) return;
  p.loggedScale = picture.renderScale;
  char scale[16];
  std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(picture.renderScale));
  session_.runtime().log().info(std::string("render scale: ") + scale + " (" + why + ")");
}

bool WindowHost::capture(const std::string& file, int width, int height, std::string& error) {
  Parts& p = *parts_;
  Scene* scene = session_.runtime().scene();
  if (!p.renderer || !scene) {
    error = "there is no scene to draw";
    return false;
  }
  return writePicture(*p.renderer, *scene, p.overlayUp ? &p.overlay : nullptr, width, height, file, error);
}

int WindowHost::close() {
  Parts& p = *parts_;
  if (p.closed) return exitCode_;
  p.closed = true;
  if (p.started) {
    exitCode_ = session_.exitCode();
    std::string error;
    if (!options_.screenshot.empty() &&
        !capture(options_.screenshot, options_.width, options_.height, error)) {
      printError("cannot write the screenshot " + options_.screenshot + ": " + error);
      exitCode_ = kExitOutputLost;
    }
    if (!p.frameLog.write(error)) {
      printError("cannot write the frame log " + p.frameLog.file() + ": " + error);
      exitCode_ = kExitOutputLost;
    }
    if (hooks_.closing) hooks_.closing();
  }
  // What was brought up goes down while the context is still current.
  p.overlay.shutdown();
  if (p.window) CursorState::release();
  if (p.input) p.input->close();
  if (p.stage) p.stage->detach();
  p.renderer.reset();
  return exitCode_;
}

#ifdef __EMSCRIPTEN__
// In a browser the page's animation frames turn the host: a loop of our own would keep the page
// from ever drawing. The run's end ends the program with its code, as main would.
namespace {
struct BrowserRun {
  std::unique_ptr<WindowHost> host;
  Session* session = nullptr;
};

void browserFrame(void* arg) {
  auto& run = *static_cast<BrowserRun*>(arg);
  int code = kExitDone;
  try {
    if (run.host->step() != WindowHost::Turn::Ended) return;
    code = run.host->close();
    if (!run.session->closeTrace()) code = kExitOutputLost;
  } catch (const OutputLost& e) {
    std::cerr << "ostwick: " << e.what() << "\n";
    code = kExitOutputLost;
  } catch (const std::exception& e) {
    std::cerr << "ostwick: " << e.what() << "\n";
    code = kExitCannotStart;
  }
  emscripten_cancel_main_loop();
  std::exit(code);
}
}  // namespace

int runWindowed(Session& session, const Options& options, const WindowHooks& hooks) {
  static BrowserRun run;  // for the page's whole life
  // A page cannot close itself: the player leaves it, and the menus offer no Quit.
  session.host().quitOffered = false;
  run.host = std::make_unique<WindowHost>(session, options, hooks);
  run.session = &session;
  if (!run.host->open()) return run.host->exitCode();
  // A hidden page gets no animation frames: the game takes its turn at once, so it pauses, keeps
  // the settings and holds its sound before the browser stops it.
  BrowserPage::listen([] { browserFrame(&run); });
  // Does not return: the browser calls browserFrame once an animation frame. The way out is a
  // JavaScript exception through the callers' frames, which runs their destructors as it goes:
  // the session is not in them (app/main.cpp).
  emscripten_set_main_loop_arg(browserFrame, &run, 0, true);
  return kExitDone;
}
#else
int runWindowed(Session& session, const Options& options, const WindowHooks& hooks) {
  WindowHost host(session, options, hooks);
  if (!host.open()) return host.exitCode();
  for (WindowHost::Turn turn; (turn = host.step()) != WindowHost::Turn::Ended;)
    if (turn == WindowHost::Turn::Away) WindowSystem::waitForEvents(100);
  return host.close();
}
#endif

}  // namespace ow
