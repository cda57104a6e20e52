#include "platform/kit/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/scene/DebugLog.h"
#include "platform/scene/Files.h"

namespace ow {

std::optional<std::filesystem::path> preferenceFolder() {
  if (const char* p = std::getenv("OSTWICK_PREFS"); p && *p) return std::filesystem::path(p);
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "ostwick";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config" / "ostwick";
  return std::nullopt;
}

std::optional<std::filesystem::path>& settingsFile() {
  static std::optional<std::filesystem::path> file;
  return file;
}

namespace {
using json = nlohmann::json;

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::filesystem::path temporaryFor(const std::filesystem::path& file) { return file.string() + ".tmp"; }

// Takes one value when it has the field's type; otherwise names it in `wrong` and leaves the
// default.
template <class T>
void take(const json& j, const char* key, T& into, std::string& wrong) {
  auto it = j.find(key);
  if (it == j.end()) return;
  const char* expected = nullptr;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean())
      into = it->get<bool>();
    else
      expected = "true or false";
  } else {
    if (it->is_number())  // within a float's range before the cast; clamp() does the rest
      into = static_cast<T>(std::clamp(it->get<double>(), -1e30, 1e30));
    else
      expected = "a number";
  }
  if (expected)
    wrong += std::string(wrong.empty() ? "" : ", ") + key + " (expected " + expected + ", found " +
             it->type_name() + ")";
}
constexpr const char* kLanguageNames[] = {"system", "en", "ko"};

void takeLanguage(const json& j, LanguageChoice& into, std::string& wrong) {
  auto it = j.find("language");
  if (it == j.end()) return;
  for (int i = 0; i < 3; ++i)
    if (it->is_string() && it->get<std::string>() == kLanguageNames[i]) {
      into = static_cast<LanguageChoice>(i);
      return;
    }
  wrong += std::string(wrong.empty() ? "" : ", ") + "language (expected system, en or ko, found " +
           (it->is_string() ? "\"" + it->get<std::string>() + "\"" : std::string(it->type_name())) + ")";
}
}  // namespace

void readSettings(const std::string& text, const std::string& label, Settings& out, RenderSettings& picture,
                  DebugLog& log) {
  out = Settings{};
  picture = RenderSettings{};
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.warning("The settings at " + label + " cannot be read; using the defaults");
    return;
  }
  std::string wrong;
  take(j, "lookSensitivity", out.lookSensitivity, wrong);
  take(j, "invertLook", out.invertLook, wrong);
  take(j, "fieldOfView", out.fieldOfView, wrong);
  take(j, "masterVolume", out.masterVolume, wrong);
  take(j, "captions", out.captions, wrong);
  take(j, "touchControlSize", out.touchControlSize, wrong);
  take(j, "screenEdgeMargin", out.screenEdgeMargin, wrong);
  takeLanguage(j, out.language, wrong);
  out.clamp();
  float scale = NAN;
  take(j, "renderScale", scale, wrong);
  if (std::isfinite(scale)) {
    picture.renderScale = std::clamp(scale, RenderSettings::kMinRenderScale, RenderSettings::kMaxRenderScale);
    picture.chosen = true;
  }
  if (!wrong.empty())
    log.warning("The settings at " + label +
                " have values of the wrong type, replaced by their defaults: " + wrong);
}

void loadSettings(const std::filesystem::path& file, Settings& out, RenderSettings& picture, DebugLog& log) {
  out = Settings{};
  picture = RenderSettings{};
  // A save cut short (the game killed mid-write) leaves its temporary file: the settings
  // themselves are whole, the temporary goes.
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporaryFor(file), ec)))
    std::filesystem::remove(temporaryFor(file), ec);
  std::string text, cause;
  switch (readRegularFile(file, kMaxSettingsBytes, text, cause)) {
    case ReadOutcome::Read:
      readSettings(text, file.string(), out, picture, log);
      return;
    case ReadOutcome::Missing:
      log.warning("No settings at " + file.string() + "; using the defaults");
      return;
    default:
      log.warning("The settings at " + file.string() + " cannot be read (" + cause + "); using the defaults");
      return;
  }
}

void keepSettings(DebugLog& log) {
  const auto& file = settingsFile();
  if (!file) return;
  std::string error;
  if (!saveSettings(*file, settings(), renderSettings(), error))
    log.warning("The settings could not be saved: " + error);
}

bool saveSettings(const std::filesystem::path& file, const Settings& s, const RenderSettings& picture,
                  std::string& error) {
  json j = {{"lookSensitivity", s.lookSensitivity},
            {"invertLook", s.invertLook},
            {"fieldOfView", s.fieldOfView},
            {"masterVolume", s.masterVolume},
            {"captions", s.captions},
            {"touchControlSize", s.touchControlSize},
            {"screenEdgeMargin", s.screenEdgeMargin},
            {"language", kLanguageNames[static_cast<int>(s.language)]}};
  if (picture.chosen) j["renderScale"] = picture.renderScale;
  std::string cause;
  if (writeFileWhole(file, j.dump(2) + "\n", OutputKind::Kept, true, cause)) return true;
  error = file.string() + ": " + cause;
  return false;
}

}  // namespace ow
