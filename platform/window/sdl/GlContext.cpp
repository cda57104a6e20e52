#include "platform/window/sdl/GlContext.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <string>
#include <thread>
#include <vector>
#if defined(__linux__) && !defined(__ANDROID__)
#include <sched.h>
#include <cstdlib>
#endif

#include "platform/render/ExtensionList.h"

namespace ow {

namespace {

// eglGetError() gives the result of this thread's latest EGL call and resets it, so this has to
// run straight after the call that failed. A context refused for a bad attribute reads
// "eglCreateContext failed (EGL error 0x3004)".
std::string eglErrorText(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  return buf;
}

// Mesa's software rasteriser, the GL of machines without a graphics card, starts a drawing thread
// for every core. The game's own thread, which sends the frame's draws, then competes with them for
// a core, and a frame waits whenever it loses. So one core is left to the game, unless whoever
// started it chose the count (LP_NUM_THREADS). Other drivers never read the setting.
void leaveACoreToTheGame() {
#if defined(__linux__) && !defined(__ANDROID__)
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) cores = static_cast<unsigned>(CPU_COUNT(&usable));
  if (cores >= 3) setenv("LP_NUM_THREADS", std::to_string(cores - 1).c_str(), 0);
#endif
}

void requestGles3(int depthBits) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// At full size the renderer draws the 3D view straight into the window, which then needs a depth
// buffer of its own; below full size it draws into targets of its own and copies the view over.
// The page's canvas keeps none: there the view is always copied.
#ifdef __EMSCRIPTEN__
constexpr int kWindowDepthBits[] = {0};
#else
constexpr int kWindowDepthBits[] = {24, 0};  // without, where no window with depth can be had
#endif

}  // namespace

struct OffscreenGl::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;

  ~Egl() {
    // No display means nothing was initialised; tryDisplay puts this value back when eglInitialize
    // fails, so that nothing is terminated here.
    if (display == EGL_NO_DISPLAY) return;
    // Released from the thread first: EGL puts off destroying a context or surface for as long as
    // it is current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
  }

  // Makes a context on an initialised display; false with the reason in `error`.
  bool finish(std::string& error) {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      error = eglErrorText("eglBindAPI");
      return false;
    }
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES3_BIT,
                                   EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configWanted, &config, 1, &count);
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    bool configless = extensionListed(ext, "EGL_KHR_no_config_context") ||
                      extensionListed(ext, "EGL_MESA_configless_context");
    if (count < 1 && !configless) {
      error = "no EGL configuration for OpenGL ES 3";
      return false;
    }
    const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context =
        eglCreateContext(display, count > 0 ? config : EGLConfig(nullptr), EGL_NO_CONTEXT, contextWanted);
    if (context == EGL_NO_CONTEXT) {
      error = eglErrorText("eglCreateContext");
      return false;
    }
    // We draw into our own framebuffer objects, so no surface is needed where EGL allows it.
    if (!extensionListed(ext, "EGL_KHR_surfaceless_context")) {
#ifndef __EMSCRIPTEN__  // the browser's EGL has no pbuffers: it draws only into its page's canvas
      const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
      if (count > 0) surface = eglCreatePbufferSurface(display, config, size);
#endif
      if (surface == EGL_NO_SURFACE) {
        error = eglErrorText("eglCreatePbufferSurface");
        return false;
      }
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
      error = eglErrorText("eglMakeCurrent");
      return false;
    }
    return true;
  }
};

std::unique_ptr<OffscreenGl> OffscreenGl::create(std::string& error) {
  leaveACoreToTheGame();
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
  std::vector<std::string> reasons;
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));

  auto tryDisplay = [&](EGLDisplay display, const char* how) {
    auto egl = std::make_unique<Egl>();
    egl->display = display;
    if (display == EGL_NO_DISPLAY) {
      reasons.push_back(std::string(how) + ": no display");
      egl->display = EGL_NO_DISPLAY;
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
      reasons.push_back(std::string(how) + ": " + eglErrorText("eglInitialize"));
      egl->display = EGL_NO_DISPLAY;
      return false;
    }
    std::string why;
    if (!egl->finish(why)) {
      reasons.push_back(std::string(how) + ": " + why);
      return false;
    }
    gl->egl_ = std::move(egl);
    gl->how_ = how;
    return true;
  };

  if (getPlatformDisplay && extensionListed(client, "EGL_MESA_platform_surfaceless")) {
    if (tryDisplay(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                      reinterpret_cast<void*>(EGL_DEFAULT_DISPLAY), nullptr),
                   "EGL surfaceless"))
      return gl;
  } else {
    reasons.push_back("EGL surfaceless: EGL_MESA_platform_surfaceless is not offered");
  }
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (getPlatformDisplay && queryDevices && extensionListed(client, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[8];
    EGLint n = 0;
    if (queryDevices(8, devices, &n) && n > 0) {
      if (tryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr), "EGL device"))
        return gl;
    } else {
      reasons.push_back("EGL device: no EGL device");
    }
  } else {
    reasons.push_back("EGL device: EGL_EXT_platform_device is not offered");
  }

  // Last, SDL's offscreen video driver (itself EGL underneath).
  bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!videoWasUp && SDL_VideoInit("offscreen") != 0) {
    reasons.push_back(std::string("SDL offscreen: ") + SDL_GetError());
  } else {
    gl->ownsSdlVideo_ = !videoWasUp;
    requestGles3(0);  // it draws into framebuffers of its own
    gl->window_ = SDL_CreateWindow("ostwick offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (gl->window_) gl->sdlContext_ = SDL_GL_CreateContext(gl->window_);
    if (gl->sdlContext_) {
      gl->how_ = "SDL offscreen";
      return gl;
    }
    reasons.push_back(std::string("SDL offscreen: ") + SDL_GetError());
  }
  error = "no OpenGL ES 3.0 context without a window:";
  for (const auto& r : reasons) error += " [" + r + "]";
  return nullptr;
}

// The context goes before its window, and SDL's video last because both depend on it. After an EGL
// success the SDL members are still null and only the reset does anything.
OffscreenGl::~OffscreenGl() {
  egl_.reset();
  if (sdlContext_) SDL_GL_DeleteContext(sdlContext_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsSdlVideo_) SDL_VideoQuit();
}

bool OffscreenGl::makeCurrent() {
  if (egl_) return eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context) == EGL_TRUE;
  return SDL_GL_MakeCurrent(window_, sdlContext_) == 0;
}

std::unique_ptr<GameWindow> GameWindow::open(const std::string& title, int width, int height,
                                             std::string& error) {
  leaveACoreToTheGame();
  // The game is played with the screen held sideways, either way round, never upright.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, kLandscapeOnly);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  bool fullscreen = false;
#ifdef __ANDROID__
  // A phone gives the game the whole screen, its status and navigation bars hidden.
  flags |= SDL_WINDOW_FULLSCREEN;
  fullscreen = true;
#endif
  std::unique_ptr<GameWindow> w;
  for (int depthBits : kWindowDepthBits) {
    w.reset(new GameWindow());
    w->fullscreen_ = fullscreen;
    requestGles3(depthBits);
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
      error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
      continue;
    }
    int bits = 0;
    w->depth_ = SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits) == 0 && bits > 0;
    error.clear();
    break;
  }
  if (!w->context_) return nullptr;
  // Adaptive sync where offered, else plain vsync.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return w;
}

GameWindow::~GameWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

// Gives pixels, not window units: at a display scale of 2, a 1280x720 window can have a drawable
// of 2560x1440.
void GameWindow::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::present() { SDL_GL_SwapWindow(window_); }

void GameWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string describeCurrentGl() {
  auto str = [](GLenum e) {
    // A std::string must not be built from null, so a missing string shows as "?".
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace ow

namespace ow {

#ifdef __EMSCRIPTEN__
// A browser names its WebGL renderer after itself; the one underneath, if it tells, is what its
// debug extension gives (with the length of its name in bytes, 0 when it does not tell).
EM_JS(int, browserGlRenderer, (char* out, int size), {
  const gl = GLctx;
  const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
  stringToUTF8(name, out, size);
  return lengthBytesUTF8(name);
});
#endif

bool isSoftwareGl() {
  const GLubyte* r = glGetString(GL_RENDERER);
  if (!r) return false;
  std::string name(reinterpret_cast<const char*>(r));
#ifdef __EMSCRIPTEN__
  char underneath[256] = {};
  if (browserGlRenderer(underneath, sizeof underneath) > 0) name = underneath;
#endif
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("Software") != std::string::npos || name.find("SwiftShader") != std::string::npos;
}

}  // namespace ow
