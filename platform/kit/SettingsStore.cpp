#include "platform/kit/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/scene/DebugLog.h"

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

template <class T>
void take(const json& j, const char* key, T& into) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) into = it->get<bool>();
  } else {
    if (it->is_number()) into = it->get<T>();
  }
}
}  // namespace

void loadSettings(const std::filesystem::path& file, Settings& out, DebugLog& log) {
  out = Settings{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.warning("No settings at " + file.string() + "; using the defaults");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.warning("The settings at " + file.string() + " cannot be read; using the defaults");
    return;
  }
  take(j, "lookSensitivity", out.lookSensitivity);
  take(j, "invertLook", out.invertLook);
  take(j, "fieldOfView", out.fieldOfView);
  take(j, "masterVolume", out.masterVolume);
  take(j, "captions", out.captions);
  take(j, "touchControlSize", out.touchControlSize);
  out.clamp();
}

bool saveSettings(const std::filesystem::path& file, const Settings& s, std::string& error) {
  json j = {{"lookSensitivity", s.lookSensitivity},
            {"invertLook", s.invertLook},
            {"fieldOfView", s.fieldOfView},
            {"masterVolume", s.masterVolume},
            {"captions", s.captions},
            {"touchControlSize", s.touchControlSize}};
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path temp = file.string() + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "cannot write " + temp.string();
    return false;
  }
  const std::string body = j.dump(2) + "\n";
  bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::filesystem::remove(temp, ec);
    error = "cannot write " + temp.string();
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace ow
