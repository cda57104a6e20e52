#pragma once
// The player's settings: look, view, sound, captions, touch controls, language. The program holds one
// set; the settings screen changes it and each part reads what concerns it (the player's look,
// the camera, the audio backend, the overlay). The picture's render scale lives with the
// renderer (platform/render/RenderSettings.h). The window saves them in the player's preference
// folder (platform/kit/SettingsStore.h); headless runs always use the defaults.
#include <algorithm>
#include <cmath>

namespace ow {

// The language the player chose: the system's, or one of the game's own.
enum class LanguageChoice { System, English, Korean };

struct Settings {
  float lookSensitivity = 1.0f;   // times the kit's look speed
  bool invertLook = false;        // pushing up looks down
  float fieldOfView = 70.0f;      // the camera's vertical field of view, degrees
  float masterVolume = 1.0f;      // 0 (silent) to 1
  bool captions = false;          // show what the sounds are
  float touchControlSize = 1.0f;  // times the on-screen controls' size
  // Kept clear at every edge of the screen, in screen heights, for the notches and rounded
  // corners a phone does not tell of: the touch controls stay inside.
  float screenEdgeMargin = 0.0f;
  LanguageChoice language = LanguageChoice::System;

  static constexpr float kMinLookSensitivity = 0.1f, kMaxLookSensitivity = 5.0f;
  static constexpr float kMinFieldOfView = 50.0f, kMaxFieldOfView = 100.0f;
  static constexpr float kMinTouchControlSize = 0.6f, kMaxTouchControlSize = 1.6f;
  static constexpr float kMaxScreenEdgeMargin = 0.08f;

  // Brings every value into its range; a value that is not a number goes back to its default.
  void clamp() {
    const Settings d;
    auto fit = [](float v, float lo, float hi, float fallback) {
      return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    lookSensitivity = fit(lookSensitivity, kMinLookSensitivity, kMaxLookSensitivity, d.lookSensitivity);
    fieldOfView = fit(fieldOfView, kMinFieldOfView, kMaxFieldOfView, d.fieldOfView);
    masterVolume = fit(masterVolume, 0.0f, 1.0f, d.masterVolume);
    touchControlSize = fit(touchControlSize, kMinTouchControlSize, kMaxTouchControlSize, d.touchControlSize);
    screenEdgeMargin = fit(screenEdgeMargin, 0.0f, kMaxScreenEdgeMargin, d.screenEdgeMargin);
  }
};

// The program's one set of settings.
inline Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace ow
