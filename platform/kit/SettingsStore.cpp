/*
 * Moves settings between JSON text and a Settings value, with the table from settingFields()
 * driving both directions. Loading starts from the defaults, clears a leftover temporary, reads
 * the file and hands its text to readSettings, where take() enters each value or adds its key to
 * one shared warning. Saving builds a JSON object from the same table and passes the whole text to
 * writeFileWhole.
 */
#include "platform/kit/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/scene/DebugLog.h"
#include "platform/scene/Files.h"

namespace ow {

std::optional<std::filesystem::path> preferenceFolder() {
  // An empty variable counts as unset, so the search goes on; this folder is used as it stands,
  // with no "ostwick" added.
  if (const char* p = std::getenv("OSTWICK_PREFS"); p && *p) return std::filesystem::path(p);
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "ostwick";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config" / "ostwick";
  return std::nullopt;
}

namespace {
using json = nlohmann::json;

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::filesystem::path temporaryFor(const std::filesystem::path& file) { return file.string() + ".tmp"; }

// A choice's options as a sentence: "system, en or ko".
std::string optionsText(const SettingField& field) {
  std::string text;
  // The test for the first place comes before the one for the last, so a single option gets no "
  // or ".
  for (std::size_t i = 0; i < field.options.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == field.options.size() ? " or " : ", ") + field.options[i];
  return text;
}

// Takes one setting's value when it has the setting's type; otherwise names it in `wrong` and
// leaves the default.
void take(const json& j, const SettingField& field, Settings& into, std::string& wrong) {
  auto it = j.find(field.key);
  if (it == j.end()) return;
  const char* expected = nullptr;
  switch (field.kind) {
    case SettingKind::Switch:
      if (it->is_boolean())
        enterSwitch(into, field, it->get<bool>());
      else
        expected = "true or false";
      break;
    case SettingKind::Number:
      if (it->is_number())
        enter(into, field, it->get<double>());
      else
        expected = "a number";
      break;
    case SettingKind::Choice:
      // A value that is not a string never reaches enterChoice; it and an unknown option both fall
      // through to the warning text.
      if (it->is_string() && enterChoice(into, field, it->get<std::string>())) return;
      // An unknown option is named as it was written.
      wrong += std::string(wrong.empty() ? "" : ", ") + field.key + " (expected " + optionsText(field) +
               ", found " + (it->is_string() ? "\"" + it->get<std::string>() + "\"" : it->type_name()) + ")";
      return;
  }
  if (expected)
    wrong += std::string(wrong.empty() ? "" : ", ") + field.key + " (expected " + expected + ", found " +
             it->type_name() + ")";
}
}  // namespace

void readSettings(const std::string& text, const std::string& label, Settings& out, DebugLog& log) {
  out = Settings{};
  // With exceptions off, bad text gives a discarded value instead of throwing. Valid JSON that is
  // not an object, such as an array, is refused too, since take() looks values up by key.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.warning("The settings at " + label + " cannot be read; using the defaults");
    return;
  }
  std::string wrong;
  for (const SettingField& field : settingFields()) take(j, field, out, wrong);
  if (!wrong.empty())
    log.warning("The settings at " + label +
                " have values of the wrong type, replaced by their defaults: " + wrong);
}

void loadSettings(const std::filesystem::path& file, Settings& out, DebugLog& log) {
  out = Settings{};
  // A save cut short (the game killed mid-write) leaves its temporary file: the settings
  // themselves are whole, the temporary goes.
  std::error_code ec;
  // symlink_status does not follow links, so a link under the temporary name is left alone. Errors
  // land in `ec` and are ignored: a failed clean-up must not stop the load.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporaryFor(file), ec)))
    std::filesystem::remove(temporaryFor(file), ec);
  std::string text, cause;
  switch (readRegularFile(file, kMaxSettingsBytes, text, cause)) {
    case ReadOutcome::Read:
      readSettings(text, file.string(), out, log);
      return;
    case ReadOutcome::Missing:
      log.warning("No settings at " + file.string() + "; using the defaults");
      return;
    default:
      log.warning("The settings at " + file.string() + " cannot be read (" + cause + "); using the defaults");
      return;
  }
}

bool saveSettings(const std::filesystem::path& file, const Settings& s, std::string& error) {
  json j = json::object();
  for (const SettingField& field : settingFields()) {
    // A field with a `chosen` flag is left out until that flag is set; written anyway, a mere
    // default would come back as the player's choice.
    if (field.chosen && !(s.*field.chosen)) continue;
    switch (field.kind) {
      case SettingKind::Number:
        j[field.key] = s.*field.number;
        break;
      case SettingKind::Switch:
        j[field.key] = s.*field.flag;
        break;
      case SettingKind::Choice:
        // Stored as the option's text, the form take() reads back; choice(s) must be a valid index
        // into `options`.
        j[field.key] = field.options[static_cast<std::size_t>(field.choice(s))];
        break;
    }
  }
  std::string cause;
  if (writeFileWhole(file, j.dump(2) + "\n", OutputKind::Kept, true, cause)) return true;
  error = file.string() + ": " + cause;
  return false;
}

}  // namespace ow
