#pragma once
// The windowed run: an SDL window with a GLES 3.0 context, real frame times, input from the
// keyboard, mouse, gamepad and touch, and the picture drawn in the runtime's presentation step.
// Here the program picks the window's backends and joins them to the session.
#include <functional>
#include <memory>
#include <string>

#include "platform/window/Picture.h"

union SDL_Event;
struct SDL_Window;

namespace ow {

class AssetReader;
class Session;
class Runtime;
class Scene;
struct Options;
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

// Opens the window, starts the session's scene once the window's sound, input and picture are
// up, and runs until the window is closed or the run ends; returns the process's exit code. With
// `options.screenshot` set, the last frame is also drawn offscreen at --width x --height and
// written as a PNG.
int runWindowed(Session& session, const Options& options, const WindowHooks& hooks = {});

// The reader the game's files are read through in this build: SDL's file streams, which on
// Android read from inside the app's package.
std::shared_ptr<const AssetReader> buildAssetReader();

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
