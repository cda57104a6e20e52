/*
 * Keeps the settings as one table, kFields, in which each row ties a key and label to a member of
 * Settings with its default and limits. The constructor fills the members from the table, and
 * enter(), enterSwitch() and enterChoice() bring a value into a row's allowed set before storing
 * it. A new plain setting therefore needs a member and a row here, and no code of its own.
 */
#include "platform/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ow {

namespace {

SettingField number(const char* key, const char* label, float Settings::*value, float fallback, float lowest,
                    float highest, const char* format, float steps = 0) {
  SettingField f{key, label, SettingKind::Number};
  f.number = value;
  f.fallback = fallback;
  f.lowest = lowest;
  f.highest = highest;
  f.format = format;
  f.steps = steps;
  return f;
}

SettingField onOff(const char* key, const char* label, bool Settings::*value, bool fallback) {
  SettingField f{key, label, SettingKind::Switch};
  f.flag = value;
  f.fallback = fallback ? 1.0f : 0.0f;
  return f;
}

// Entering a value through such a row also sets `chosen`. For renderScale that is the member
// behind the renderScaleFixed switch, so entering a scale turns the switch on.
SettingField chosenOnly(SettingField f, bool Settings::*chosen) {
  f.chosen = chosen;
  return f;
}

// A choice is stored by position, so these have to stand in the order of LanguageChoice's values,
// and the labels in the same order.
constexpr const char* kLanguages[] = {"system", "en", "ko"};
constexpr const char* kLanguageLabels[] = {"language.system", "language.en", "language.ko"};

SettingField language() {
  SettingField f{"language", "settings.language", SettingKind::Choice};
  f.choice = [](const Settings& s) { return static_cast<int>(s.language); };
  f.choose = [](Settings& s, int option) { s.language = static_cast<LanguageChoice>(option); };
  f.fallback = static_cast<float>(LanguageChoice::System);
  f.options = kLanguages;
  f.optionLabels = kLanguageLabels;
  return f;
}

const SettingField kFields[] = {
    number("lookSensitivity", "settings.look", &Settings::lookSensitivity, 1.0f, 0.1f, 5.0f, "%.1f"),
    onOff("invertLook", "settings.invert", &Settings::invertLook, false),
    number("fieldOfView", "settings.fov", &Settings::fieldOfView, 70.0f, 50.0f, 100.0f, "%.0f\xC2\xB0"),
    number("masterVolume", "settings.volume", &Settings::masterVolume, 1.0f, 0.0f, 1.0f, "%d%%", 100),
    onOff("captions", "settings.captions", &Settings::captions, false),
    number("touchControlSize", "settings.touch", &Settings::touchControlSize, 1.0f, 0.6f, 1.6f, "%.1fx"),
    number("screenEdgeMargin", "settings.edge", &Settings::screenEdgeMargin, 0.0f, 0.0f, 0.08f, "%d%%", 100),
    // When on, the render scale stays at the value below; when off, it follows the frame time.
    onOff("renderScaleFixed", "settings.scaleFixed", &Settings::renderScaleChosen, false),
    chosenOnly(number("renderScale", "settings.scale", &Settings::renderScale, 1.0f, 0.5f, 1.0f, "%d%%", 100),
               &Settings::renderScaleChosen),
    chosenOnly(
        number("brightness", "settings.brightness", &Settings::brightness, 1.0f, 0.5f, 2.0f, "%d%%", 100),
        &Settings::brightnessChosen),
    language(),
};

void markChosen(Settings& s, const SettingField& f) {
  if (f.chosen) s.*f.chosen = true;
}

}  // namespace

std::span<const SettingField> settingFields() { return kFields; }

const SettingField& settingField(std::string_view key) {
  for (const SettingField& f : kFields)
    if (key == f.key) return f;
  std::abort();  // the program asked for a setting it does not have
}

// Writes the members directly and not through enter(), so defaults do not count as chosen.
Settings::Settings() {
  for (const SettingField& f : kFields) {
    switch (f.kind) {
      case SettingKind::Number:
        this->*f.number = f.fallback;
        break;
      case SettingKind::Switch:
        this->*f.flag = f.fallback != 0;
        break;
      case SettingKind::Choice:
        f.choose(*this, static_cast<int>(f.fallback));
        break;
    }
  }
}

void enter(Settings& s, const SettingField& f, double value) {
  if (f.kind == SettingKind::Number) {
    // NaN is taken out first, as clamp's comparisons would let it through. Infinities end at a
    // limit, and 9 for lookSensitivity becomes 5.
    s.*f.number = std::isnan(value)
                      ? f.fallback
                      : static_cast<float>(std::clamp(value, double(f.lowest), double(f.highest)));
  } else if (f.kind == SettingKind::Choice) {
    // Only a whole number that is a valid index is cast to int: with three options 2 passes, while
    // 3, -1 and 1.5 give the default.
    const bool option = std::isfinite(value) && value >= 0 && value < static_cast<double>(f.options.size()) &&
                        value == std::floor(value);
    f.choose(s, option ? static_cast<int>(value) : static_cast<int>(f.fallback));
  } else {
    s.*f.flag = value != 0;
  }
  markChosen(s, f);
}

void enterSwitch(Settings& s, const SettingField& f, bool on) {
  if (f.kind == SettingKind::Switch) {
    s.*f.flag = on;
    markChosen(s, f);
  } else {
    enter(s, f, on ? 1.0 : 0.0);
  }
}

// A known text becomes its index, so "ko" is entered as 2. An unknown one still writes the
// default; false tells the caller so.
bool enterChoice(Settings& s, const SettingField& f, std::string_view option) {
  for (std::size_t i = 0; i < f.options.size(); ++i) {
    if (option == f.options[i]) {
      enter(s, f, static_cast<double>(i));
      return true;
    }
  }
  enter(s, f, static_cast<double>(f.fallback));
  return false;
}

}  // namespace ow
