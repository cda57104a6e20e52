/*
 * Turns SDL events and polled device state into one set of actions per frame. handle() gathers
 * what happens between frames, mouse motion and presses into once_ and fingers into touch_.
 * collect() takes that, reads the held keys, sticks and trigger as they stand, and adds the result
 * to the caller's actions. One controller is open at a time, known by its instance id. After
 * close(), both handle() and collect() return at once.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Runtime.h"

namespace ow {

SdlInput::SdlInput() {
  // Touches are read as touches, not also as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Takes the first controller already plugged in; openController() returns early while one is
  // held, so a later added event for it changes nothing.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) openController(i);
}

SdlInput::~SdlInput() { close(); }

void SdlInput::close() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  touch_.clear();
  once_ = {};
  closed_ = true;
}

void SdlInput::openController(int deviceIndex) {
  if (controller_) return;
  controller_ = SDL_GameControllerOpen(deviceIndex);
  // Removal events carry the instance id, not the device index used to open the controller, so the
  // id is kept for controllerRemoved() to compare.
  if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
}

// Gives 0 inside the dead zone and stretches the rest, so motion starts from 0 instead of jumping:
// with a dead zone of 0.18, a deflection of 0.59 gives (0.59 - 0.18) / 0.82 = 0.5. The clamp
// catches raw -32768, which lands just past -1.
float SdlInput::stick(std::int16_t raw) const {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float dead = tuning.stickDeadZone;
  if (std::fabs(v) < dead) return 0;
  return std::copysign((std::fabs(v) - dead) / (1 - dead), v);
}

void SdlInput::handle(const SDL_Event& e, int screenW, int screenH) {
  if (closed_) return;
  // A window of zero size keeps the last aspect, which also avoids dividing by zero.
  if (screenW > 0 && screenH > 0) aspect_ = static_cast<float>(screenW) / static_cast<float>(screenH);
  touch_.setScreen(aspect_, touchControlSize_, safe_);
  switch (e.type) {
    case SDL_KEYDOWN:
      // Key repeats are dropped, or holding Escape would toggle the pause again and again.
      if (!e.key.repeat) pressKey(e.key.keysym.sym);
      break;
    case SDL_MOUSEMOTION:
      if (mouseLook_ && e.motion.which != SDL_TOUCH_MOUSEID) {
        once_.lookX += static_cast<float>(e.motion.xrel) * tuning.mouseDegreesPerPixel;
        // SDL's y grows downward while lookY grows upward, hence the minus.
        once_.lookY -= static_cast<float>(e.motion.yrel) * tuning.mouseDegreesPerPixel;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      controllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      pressButton(e.cbutton.button);
      break;
    case SDL_FINGERDOWN:
      touch_.down(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y, e.tfinger.timestamp / 1000.0);
      break;
    case SDL_FINGERMOTION:
      touch_.move(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      touch_.up(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y, e.tfinger.timestamp / 1000.0);
      break;
    default:
      break;
  }
}

namespace {

// The menu and pause presses of the keyboard's keys and the controller's buttons.
constexpr std::pair<SDL_Keycode, bool InputActions::*> kKeyPresses[] = {
    {SDLK_ESCAPE, &InputActions::pausePressed},
    {SDLK_AC_BACK, &InputActions::pausePressed},  // a phone's back button acts as Escape
    {SDLK_UP, &InputActions::menuUp},
    {SDLK_w, &InputActions::menuUp},
    {SDLK_DOWN, &InputActions::menuDown},
    {SDLK_s, &InputActions::menuDown},
    {SDLK_RETURN, &InputActions::menuAccept},
    {SDLK_KP_ENTER, &InputActions::menuAccept},
    {SDLK_SPACE, &InputActions::menuAccept},
    {SDLK_BACKSPACE, &InputActions::menuBack},
};
constexpr std::pair<SDL_GameControllerButton, bool InputActions::*> kButtonPresses[] = {
    {SDL_CONTROLLER_BUTTON_START, &InputActions::pausePressed},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, &InputActions::menuUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, &InputActions::menuDown},
    {SDL_CONTROLLER_BUTTON_A, &InputActions::menuAccept},
    {SDL_CONTROLLER_BUTTON_B, &InputActions::menuBack},
};

}  // namespace

void SdlInput::pressKey(std::int32_t key) {
  for (const auto& [k, press] : kKeyPresses)
    if (k == key) once_.*press = true;
}

void SdlInput::pressButton(std::uint8_t button) {
  for (const auto& [b, press] : kButtonPresses)
    if (b == button) once_.*press = true;
}

// The controller in use went away: the next one plugged in, if any, takes over.
void SdlInput::controllerRemoved(std::int32_t id) {
  if (!controller_ || id != controllerId_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) openController(i);
}

void SdlInput::collect(InputActions& into, float realSeconds) {
  if (closed_) return;
  // Emptied as it is read, so a press or a mouse move reaches one frame only.
  InputActions a = once_;
  once_ = {};
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (keys) {
    a.moveX = keyAxis(keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT],
                      keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]);
    a.moveY = keyAxis(keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN],
                      keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]);
    a.run = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];
  }
  if (controller_) {
    const float dt = realSeconds;
    // Added to the keyboard's move, so the two together can pass 1; PlayerController clamps the
    // sum.
    a.moveX += stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    a.moveY -= stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    // A stick sets a rate, so it is scaled by frame time: held fully right at 160 degrees a
    // second, a frame of 0.02 s turns 3.2 degrees. Mouse motion is already a distance and needs no
    // such scaling.
    a.lookX += stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX)) *
               tuning.stickDegreesPerSecond * dt;
    a.lookY -= stick(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)) *
               tuning.stickDegreesPerSecond * dt;
    a.run = a.run || SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_LEFTSTICK) ||
            SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
  }
  touch_.degreesPerScreen = tuning.touchDegreesPerScreen;
  touch_.collect(a);
  into.add(a);
}

}  // namespace ow
