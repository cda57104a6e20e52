#pragma once
// What each fuzz target does with one input, shared by the fuzzers and by the suite that
// replays every input a fuzzer has found (tests/data/fuzz-regressions/<target>/). Whatever the
// bytes, a reader gives its result or a clear refusal; a broken promise aborts with a line
// saying which, and the fuzzer keeps the input that did it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "game/BestRun.h"
#include "game/GameComponents.h"
#include "game/GameTexts.h"
#include "platform/audio/openal/WavDecoder.h"
#include "platform/kit/SettingsStore.h"
#include "platform/render/MeshFile.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Resources.h"
#include "platform/sceneio/PlainJson.h"
#include "platform/sceneio/SceneFile.h"

namespace ow::fuzz {

inline void expect(bool ok, const char* promise, const std::string& detail = "") {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
  std::abort();
}

// Two documents alike in every value and type, doubles to the bit.
inline bool sameDocument(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameDocument(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    for (auto& [key, v] : a.items())
      if (!b.contains(key) || !sameDocument(v, b[key])) return false;
    return true;
  }
  return a == b;
}

// A scene text gives a scene, or no scene and one line naming the file and a JSON pointer.
// What the short JSON reader takes, the full reader reads the same.
inline void sceneText(std::span<const std::uint8_t> bytes) {
  static const bool registered = (registerAllComponentKinds(), true);
  (void)registered;
  DebugLog log;
  Resources resources(log);
  resources.setRoot("/nonexistent/ostwick-fuzz-assets");
  const std::string label = "fuzz.json";
  const std::string text(bytes.begin(), bytes.end());
  if (nlohmann::json plain; readPlainJson(text, plain)) {
    const auto full = nlohmann::json::parse(text, nullptr, false);
    expect(sameDocument(plain, full), "the short JSON reader reads what the full one reads", text);
  }
  std::string error;
  auto scene = loadSceneText(text, label, resources, error);
  if (scene) {
    expect(error.empty(), "a loaded scene comes without an error", error);
    return;
  }
  expect(error.starts_with(label + ": /"), "a refusal names the file and the place in it", error);
  expect(error.find('\n') == std::string::npos, "a refusal is one line", error);
}

// A settings text gives every setting of the table within its range (a choice one of its
// options), with at most one warning.
inline void settingsText(std::span<const std::uint8_t> bytes) {
  DebugLog log;
  auto capture = std::make_shared<CaptureSink>();
  log.addSink(capture);
  Settings s;
  readSettings(std::string(bytes.begin(), bytes.end()), "settings.json", s, log);
  expect(capture->lines.size() <= 1, "one warning at most");
  for (const SettingField& field : settingFields()) {
    if (field.kind == SettingKind::Number)
      expect(s.*field.number >= field.lowest && s.*field.number <= field.highest, "a number is in its range",
             field.key);
    if (field.kind == SettingKind::Choice)
      expect(field.choice(s) >= 0 && static_cast<std::size_t>(field.choice(s)) < field.options.size(),
             "a choice is one of its options", field.key);
  }
}

// A best run text gives records that make sense (a time within a day, rides not negative) and
// a title line with no negative clock, with a warning for each thing left out.
inline void bestRunText(std::span<const std::uint8_t> bytes) {
  DebugLog log;
  auto capture = std::make_shared<CaptureSink>();
  log.addSink(capture);
  const BestRun best = readBestRun(std::string(bytes.begin(), bytes.end()), "best-run.json", log);
  expect(capture->lines.size() <= 1, "one warning at most");
  if (best.fastestSeconds)
    expect(std::isfinite(*best.fastestSeconds) && *best.fastestSeconds >= 0 &&
               *best.fastestSeconds <= kMaxBestRunSeconds,
           "the fastest time is within a day");
  if (best.fewestRides) expect(*best.fewestRides >= 0, "the fewest rides are not negative");
  // The game's words, read once: a constant for every input.
  static const Texts texts = [] {
    Texts t;
    useGameTexts(t);
    return t;
  }();
  const std::string line = bestRunLine(texts, best);
  expect(line.find('-') == std::string::npos, "the title's line shows no negative figure", line);
}

// A mesh file gives triangles over its own vertices, covered by its chunks in order, or a reason.
inline void meshBytes(std::span<const std::uint8_t> bytes) {
  render::MeshData mesh;
  std::string error;
  if (!render::decodeMesh(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), mesh, error)) {
    expect(!error.empty(), "a refused mesh says why");
    return;
  }
  for (std::uint16_t i : mesh.indices) expect(i < mesh.vertices.size(), "every index names a vertex");
  std::size_t next = 0;
  for (const render::MeshChunk& c : mesh.chunks) {
    expect(c.firstIndex == next && c.indexCount % 3 == 0, "the chunks cover whole triangles in order");
    next += c.indexCount;
  }
  expect(next == mesh.indices.size(), "the chunks cover every triangle");
}

// A sound file (WAV, or Ogg Vorbis as a download packs it) gives a playable sound or a reason.
inline void wavBytes(std::span<const std::uint8_t> bytes) {
  PcmSound sound;
  std::string error;
  const bool vorbis = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS");
  if (decodeSound(bytes, sound, error)) {
    expect(sound.sampleRate > 0, "a decoded sound has a sample rate");
    expect(vorbis ? sound.samples.size() <= static_cast<std::size_t>(sound.sampleRate) * kMaxVorbisSeconds
                  : sound.samples.size() <= bytes.size(),
           "no more samples than the file can hold");
  } else {
    expect(!error.empty(), "a refused sound says why");
  }
}

// A picture gives pixels and a whole mip chain, or a reason.
inline void pngBytes(std::span<const std::uint8_t> bytes) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  if (!gl::decodeImage(bytes, w, h, rgba, error)) {
    expect(!error.empty(), "a refused picture says why");
    return;
  }
  expect(w > 0 && h > 0 && rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4,
         "a decoded picture has its pixels");
  gl::MipChain chain = gl::mipChain(w, h, rgba);
  expect(!chain.levels.empty() && chain.levels.back().width == 1 && chain.levels.back().height == 1,
         "the mip chain ends in one pixel");
  for (const auto& level : chain.levels)
    expect(level.rgba.size() ==
               static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4,
           "every mip level has its pixels");
}

}  // namespace ow::fuzz
