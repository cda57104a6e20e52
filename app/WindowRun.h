#pragma once
// The windowed run: an SDL window with a GLES 3.0 context, real frame times, input from the
// keyboard, mouse, gamepad and touch, and the picture drawn in the runtime's presentation step.
// Here the program picks the window's backends and joins them to the session.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/window/Picture.h"

union SDL_Event;
struct SDL_Window;

namespace ow {

class AssetReader;
class Session;
class Runtime;
class Scene;
namespace gl {
class Renderer;
}

// Where other window-side layers (the overlay widgets) join the loop.
struct WindowHooks {
  std::function<void(SDL_Window*)> opened;                        // the window and its context exist
  std::function<void(const SDL_Event&)> event;                    // every event, before the game's input
  std::function<void(Runtime&, int width, int height)> drawOver;  // after the 3D view, before showing
  std::function<void()> closing;                                  // the context is still current
  std::function<void(Runtime&, bool drawing)> turned;  // each turn of the loop, before its frame (if drawing)
};

// The window's side of a run, one frame at a time: open() brings the window, its sound, input,
// picture and overlay up and starts the session's scene; step() runs one turn of the loop (the
// events, the game's frame, the drawing and showing); capture() writes the view as a PNG;
// close() takes it all down. Every piece of the loop's state lives here and step() never waits,
// so a caller that is itself called once a frame (a browser's frame callback) drives it as well
// as runWindowed's loop does.
class WindowHost {
 public:
  WindowHost(Session& session, const Options& options, WindowHooks hooks = {});
  ~WindowHost();  // closes, if close() was not called
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // False, with the reason on stderr and the process's exit code in exitCode(), when the window,
  // the renderer or the scene cannot be brought up.
  bool open();
  enum class Turn {
    Drawn,  // a frame ran and was drawn
    Away,   // the app is away: nothing ran; a caller with time to spare may wait for events
    Ended,  // the window was closed or the run ended: close() is next
  };
  Turn step();
  // Draws the current view at full size, the overlay over it, at width x height and writes it to
  // `file` as a PNG. False with the reason in `error`.
  bool capture(const std::string& file, int width, int height, std::string& error);
  // Writes the picture asked for (`options.screenshot`), takes everything down and gives the
  // process's exit code; once closed, the host does nothing more.
  int close();
  int exitCode() const { return exitCode_; }

 private:
  void followFrameTime(double seconds);
  struct Parts;
  Session& session_;
  Options options_;
  WindowHooks hooks_;
  std::unique_ptr<Parts> parts_;
  int exitCode_ = kExitDone;
};

// Opens the window, runs until the window is closed or the run ends, and closes; returns the
// process's exit code. With `options.screenshot` set, the last frame is also drawn offscreen at
// --width x --height and written as a PNG.
int runWindowed(Session& session, const Options& options, const WindowHooks& hooks = {});

// The reader the game's files are read through in this build: SDL's file streams, which on
// Android read from inside the app's package.
std::shared_ptr<const AssetReader> buildAssetReader();

// The system's preferred locales, the most preferred first ("ko_KR", "en"); none when it says nothing.
std::vector<std::string> preferredLocales();

// For a run without a window: draws the current scene offscreen and writes the PNG named by
// `options.screenshot`. False, with the reason on stderr, when it cannot.
bool writeRunScreenshot(Session& session, const Options& options);

// Renders `scene` at width x height with `renderer` (its context must be current) into an
// offscreen framebuffer and reads it back; a picture shows this frame's view, never the one
// before. False with the reason in `error`. `drawOver`, when given, draws into the same
// framebuffer after the scene (the overlay widgets).
bool capturePicture(gl::Renderer& renderer, Scene& scene, int width, int height, Picture& out,
                    std::string& error, const std::function<void(int width, int height)>& drawOver = {});

// The whole offscreen path for a run without a window: a context of its own, a renderer, the
// overlay widgets, the picture, the PNG.
bool writeScreenshot(Scene& scene, int width, int height, const std::string& file, std::string& error);

}  // namespace ow
