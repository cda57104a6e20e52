#pragma once
// The overlay in the game window: the widgets of OverlayImGui, with input from SDL and pixels
// through GLES3. The window makes one, calls init once its GL context is current, hands it each
// SDL event, and calls draw once a frame after the 3D view is drawn, before showing the picture.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/scene/Runtime.h"
#include "platform/settings/Settings.h"
#include "platform/ui/imgui/OverlayImGui.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace ow {

class OverlayUi {
 public:
  OverlayUi(Settings& settings, Texts& texts);
  ~OverlayUi();
  OverlayUi(const OverlayUi&) = delete;
  OverlayUi& operator=(const OverlayUi&) = delete;

  // With the GL context current. `window` may be null (an offscreen picture): then there is no
  // SDL input and draw's size is the whole story. `resources` is where a font may be found.
  bool init(SDL_Window* window, const AssetReader& reader, const std::filesystem::path& resources = {});
  // Every SDL event. True when the overlay took it (a press or a move over a menu, typing into
  // a widget): the game's own input should then leave it alone.
  bool handleEvent(const SDL_Event& event);
  // Which events the overlay keeps from the game, given what ImGui wants.
  static bool takes(std::uint32_t sdlEventType, bool wantsMouse, bool wantsKeyboard);
  // After the 3D view is drawn; width and height are the drawable's size in pixels.
  void draw(Runtime& rt, int width, int height);
  // With the GL context still current; the destructor does it too, if it can.
  void shutdown();

  OverlayImGui& widgets() { return widgets_; }

 private:
  static void keepGlyphCoverageOnly();

  OverlayImGui widgets_;
  SDL_Window* window_ = nullptr;
  bool platformReady_ = false;
  bool started_ = false;  // the widget library's GLES3 renderer is up
  std::uint64_t lastCounter_ = 0;
  // The first finger on the screen points and presses like the mouse's left button (touches
  // make no mouse events here: the game reads them as touches).
  struct Pointer {
    std::int64_t finger = -1;  // the finger that points, -1 for none
    float x = 0, y = 0;        // a share of the window, as touch events give it
    bool down = false;
    bool pressed = false;  // put down since the last frame (it may be lifted already)
    bool lifted = false;   // lifted since the last frame
  };
  Pointer touch_;
};

}  // namespace ow
