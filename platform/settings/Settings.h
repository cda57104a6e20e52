#pragma once
// The player's settings: look, view, sound, captions, touch controls, the picture's render
// scale, the language. Each setting is one row of the settings table below (its key in the
// settings file, its kind, its default, its range, its label's text key), and everything that knows the
// settings (the file, the settings screen, the fuzz target, the README's list) goes through the table. A
// value comes into its range once, where it enters (`enter`: from the file, from the settings
// screen); whatever reads a setting reads a value in range. The window saves them in the
// player's preference folder (platform/kit/SettingsStore.h); headless runs use the defaults.
#include <span>
#include <string_view>

namespace ow {

// The language the player chose: the system's, or one of the game's own.
enum class LanguageChoice { System, English, Korean };

struct Settings {
  Settings();  // every setting at its default

  float lookSensitivity{};   // times the kit's look speed
  bool invertLook{};         // pushing up looks down
  float fieldOfView{};       // the camera's vertical field of view, degrees
  float masterVolume{};      // 0 (silent) to 1
  bool captions{};           // show what the sounds are
  float touchControlSize{};  // times the on-screen controls' size
  // Kept clear at every edge of the screen, in screen heights, for the notches and rounded
  // corners a phone does not tell of: the touch controls stay inside.
  float screenEdgeMargin{};
  // Share of the window's width and height the 3D view is drawn at before it is scaled up.
  // Lower is faster on slow devices; unless the player chose one, the window follows its frame time.
  float renderScale{};
  // Whether the player set the scale (on the settings screen, or in the saved settings). Only a
  // chosen scale is saved; otherwise each start picks what suits the machine.
  bool renderScaleChosen{};
  // Times the finished picture's brightness (the 3D view, not the menus), for the display it is
  // seen on; it never changes the lamps the game drives. Chosen once, on the first start's
  // calibration picture or the settings screen; until then the first start offers the picture.
  float brightness{};
  bool brightnessChosen{};
  LanguageChoice language{};
};

enum class SettingKind {
  Number,  // a number in a range
  Switch,  // on or off
  Choice,  // one of a few named options, saved by its name
};

// One setting: where its value lives, what it may be, how it is saved and shown.
struct SettingField {
  const char* key;    // its name in the settings file
  const char* label;  // the key of its label's text (platform/scene/Texts.h)
  SettingKind kind;
  float Settings::*number = nullptr;  // a Number's value
  bool Settings::*flag = nullptr;     // a Switch's value
  // A Choice's value, the index of its option, read and set.
  int (*choice)(const Settings&) = nullptr;
  void (*choose)(Settings&, int option) = nullptr;
  float fallback = 0;             // the default: the number, 0 or 1 for a switch, an option's index
  float lowest = 0, highest = 0;  // a Number's range, both ends included
  // A Choice's options: the names saved, and the keys of the texts that show them.
  std::span<const char* const> options = {};
  std::span<const char* const> optionLabels = {};
  // On the settings screen: the value's format, and for a slider in whole steps how many steps
  // make one (100: in per cent); 0 for a smooth slider.
  const char* format = nullptr;
  float steps = 0;
  // Set when the value enters from the player or the file; a setting with such a mark is saved
  // only once it is set (until then each start picks the value for the machine).
  bool Settings::*chosen = nullptr;
};

// Every setting, in the order the settings screen shows them.
std::span<const SettingField> settingFields();
// The setting saved under `key`; the program's own keys only (an unknown key is a fault).
const SettingField& settingField(std::string_view key);

// A value entering a setting, from the file or the settings screen: a number is brought into
// its range (one that is not a number takes the default), a choice's index that is no option
// takes the default, a switch is on for anything but 0. Marks the setting chosen when it has a
// mark.
void enter(Settings& settings, const SettingField& field, double value);
void enterSwitch(Settings& settings, const SettingField& field, bool on);
// A choice entering by the name of its option; false (and the default) when it is no option.
bool enterChoice(Settings& settings, const SettingField& field, std::string_view option);

}  // namespace ow
