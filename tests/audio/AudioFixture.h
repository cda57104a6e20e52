#pragma once
// Sound tests listen through OpenAL Soft's loopback device: the game's audio is mixed into
// memory, so a test can tell what a player would hear (loud or silent, left or right).
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/openal/OpenAlAudio.h"
#include "support/Harness.h"

namespace ow::test {

constexpr int kRate = 44100;

// Mono 16-bit PCM, as our generator writes it.
inline std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate = kRate,
                                          int channels = 1, int bits = 16) {
  std::vector<std::uint8_t> o;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
  put(static_cast<std::uint32_t>(channels * bits / 8), 2);
  put(static_cast<std::uint32_t>(bits), 2);
  tag("data");
  put(data, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return o;
}

// A sine at `amplitude` (0..1) for `seconds`, then `silence` seconds of nothing.
inline std::vector<std::int16_t> tone(float seconds, float amplitude = 0.5f, float silence = 0,
                                      float hz = 440) {
  std::vector<std::int16_t> s;
  const int loud = static_cast<int>(seconds * kRate);
  const int quiet = static_cast<int>(silence * kRate);
  for (int i = 0; i < loud; ++i)
    s.push_back(
        static_cast<std::int16_t>(32767.0 * amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate)));
  s.resize(s.size() + static_cast<std::size_t>(quiet), 0);
  return s;
}

struct Heard {
  std::vector<float> left, right;
  static double rms(const std::vector<float>& v, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return v.size() > from ? std::sqrt(sum / double(v.size() - from)) : 0.0;
  }
  double level() const { return std::sqrt((rms(left) * rms(left) + rms(right) * rms(right)) / 2); }
  double leftLevel() const { return rms(left); }
  double rightLevel() const { return rms(right); }
};

constexpr double kSilent = 1e-4;
constexpr double kAudible = 0.02;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openDevice();
    if (!IsSkipped()) installAudio();
  }
  void openDevice() {
    static std::atomic<int> serial{0};
    folder = std::filesystem::temp_directory_path() /
             ("ostwick-audio-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder / "Audio");
    h.rt->resources().setRoot(folder);
    std::string why;
    device_ = AlDevice::openLoopback(kRate, why);
    if (!device_) GTEST_SKIP() << "OpenAL Soft loopback is missing here: " << why;
  }
  // The game's audio coming up, on the device opened before.
  void installAudio() {
    audio = OpenAlAudio::install(*h.rt, settings, [&](std::string&) { return std::move(device_); });
  }
  void TearDown() override {
    h.rt.reset();  // the scene goes before the audio it sounded through
    audio.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A sound file in the resource folder, looked up the way the game does.
  Ref<AudioClip> clip(const std::string& name, const std::vector<std::int16_t>& samples) {
    writeFile(name, wavBytes(samples));
    return h.rt->resources().clip("Audio/" + name);
  }
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / "Audio" / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // What comes out of the speakers over the next `seconds`.
  Heard listen(double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
    audio->device()->render(mix.data(), frames);
    Heard heard;
    for (int i = 0; i < frames; ++i) {
      heard.left.push_back(mix[2 * i]);
      heard.right.push_back(mix[2 * i + 1]);
    }
    return heard;
  }

  // A camera at the origin looking along +z, as the player starts.
  SceneObject& camera(Vec3 eulerDegrees = {}) {
    SceneObject& cam = h.object("PlayerCamera");
    cam.setTag("MainCamera");
    cam.setEulerDegrees(eulerDegrees);
    return cam;
  }
  AudioSource& source(const std::string& name, Vec3 at, bool spatial) {
    SceneObject& o = h.object(name);
    o.setPosition(at);
    AudioSource& s = o.add<AudioSource>();
    s.spatial = spatial;
    return s;
  }

  Harness h;
  Settings settings;
  std::shared_ptr<OpenAlAudio> audio;
  std::filesystem::path folder;

 private:
  std::unique_ptr<AlDevice> device_;
};

}  // namespace ow::test
