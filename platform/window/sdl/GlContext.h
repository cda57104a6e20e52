#pragma once
// OpenGL ES 3.0 contexts: one behind the game window, and one with no window at all for
// screenshots and tests. The offscreen one tries, in order: EGL on Mesa's surfaceless platform,
// EGL on the first EGL device, then SDL's "offscreen" video driver. None needs a display server.
#include <memory>
#include <string>

struct SDL_Window;

namespace ow {

class OffscreenGl {
 public:
  // Null, with the reasons of every way tried in `error`, if no context can be made.
  static std::unique_ptr<OffscreenGl> create(std::string& error);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
  // Which way it was made ("EGL surfaceless", "EGL device", "SDL offscreen").
  const std::string& how() const { return how_; }
  bool makeCurrent();

 private:
  OffscreenGl() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;
  bool ownsSdlVideo_ = false;
  std::string how_;
};

class GameWindow {
 public:
  // The orientations the window allows, as SDL's orientation hint names them.
  static constexpr const char* kLandscapeOnly = "LandscapeLeft LandscapeRight";
  // A resizable window with a GLES 3.0 context, made current.
  static std::unique_ptr<GameWindow> open(const std::string& title, int width, int height,
                                          std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  SDL_Window* sdl() const { return window_; }
  void drawableSize(int& width, int& height) const;
  void present();
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Whether the window has a depth buffer of its own to draw the 3D view straight into.
  bool hasDepth() const { return depth_; }

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool depth_ = false;
};

// The version and renderer strings of the current context, for a log line.
std::string describeCurrentGl();
// Whether the current context draws in software (Mesa's llvmpipe or softpipe).
bool isSoftwareGl();

}  // namespace ow
