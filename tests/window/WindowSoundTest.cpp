// The game's own sound, as a player hears it: the game plays in a real window on a virtual
// display with OpenAL Soft writing what it mixes to a file, and the recording is measured. The
// title has music of its own, the station sounds from the first seconds, a sound to one side is
// louder on that side, a walking player's feet keep a steady beat with no step the copy of the
// one before, and a ride's arrival lands with a blow far over the station's bed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "window/Programs.h"

namespace ow::test {
namespace {

namespace fs = std::filesystem;

// Stereo, 16-bit, as the wave writer is told to write it.
struct Recording {
  int rate = 0;
  std::vector<float> left, right;
  double seconds() const { return rate ? double(left.size()) / rate : 0; }
  // The loudest 50 ms over [from, to) seconds, as a root-mean-square level of both channels.
  double peak(double from, double to) const {
    double best = 0;
    for (double t = from; t + 0.05 <= std::min(to, seconds()); t += 0.01)
      best = std::max(best, level(t, t + 0.05));
    return best;
  }
  // How alike two moments sound: the largest normalised correlation of 120 ms of both channels'
  // sum from each, shifted against each other by up to 13 ms (onsets are found to 10 ms).
  double likeness(double a, double b) const {
    const auto length = static_cast<std::ptrdiff_t>(0.12 * rate),
               reach = static_cast<std::ptrdiff_t>(0.013 * rate);
    auto at = [&](double t, std::ptrdiff_t i) {
      const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(t * rate) + i;
      return k < 0 || k >= static_cast<std::ptrdiff_t>(left.size())
                 ? 0.0
                 : double(left[std::size_t(k)]) + right[std::size_t(k)];
    };
    double best = 0;
    for (std::ptrdiff_t lag = -reach; lag <= reach; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (std::ptrdiff_t i = 0; i < length; ++i) {
        const double x = at(a - 0.01, i), y = at(b - 0.01, i + lag);
        xy += x * y;
        xx += x * x;
        yy += y * y;
      }
      if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return best;
  }
  // Root-mean-square level of one channel (0 left, 1 right, 2 both) over [from, to) seconds.
  double level(double from, double to, int channel = 2) const {
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const auto b = std::min(left.size(), static_cast<std::size_t>(std::max(0.0, to) * rate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
      if (channel != 1) sum += double(left[i]) * left[i];
      if (channel != 0) sum += double(right[i]) * right[i];
    }
    const double n = double(b > a ? b - a : 1) * (channel == 2 ? 2 : 1);
    return std::sqrt(sum / n);
  }
};

std::uint32_t le(const std::vector<char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// Reads the writer's file; its data chunk runs to the end of the file, whatever its header says
// (the writer fills the sizes in only as it closes).
bool readRecording(const fs::path& file, Recording& out, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE") {
    why = "not a WAVE file (" + std::to_string(b.size()) + " bytes)";
    return false;
  }
  int channels = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.data() + at, 4);
    const std::size_t size = le(b, at + 4, 4);
    if (id == "fmt " && at + 24 <= b.size()) {
      channels = int(le(b, at + 10, 2));
      out.rate = int(le(b, at + 12, 4));
      bits = int(le(b, at + 22, 2));
    } else if (id == "data") {
      if (channels != 2 || bits != 16) {
        why = "expected 16-bit stereo, found " + std::to_string(channels) + " channels of " +
              std::to_string(bits);
        return false;
      }
      for (std::size_t i = at + 8; i + 4 <= b.size(); i += 4) {
        out.left.push_back(float(std::int16_t(le(b, i, 2))) / 32768.0f);
        out.right.push_back(float(std::int16_t(le(b, i + 2, 2))) / 32768.0f);
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  why = "no data chunk";
  return false;
}

// Onsets of sharp sounds. A footstep's edge reaches high into the spectrum, while the bed sits
// low and swells slowly: so the level is taken of the signal's changes from sample to sample
// (a plain high-pass), in 10 ms frames. An onset is a frame at least 4 times the recording's
// median frame and 2.5 times the frame 30 ms before it; one per 150 ms at most.
std::vector<double> onsets(const Recording& r, double from, double to) {
  constexpr double kFrame = 0.01;
  const auto frameLength = static_cast<std::size_t>(kFrame * r.rate);
  std::vector<double> edge;
  for (std::size_t i = 1; i + frameLength <= r.left.size(); i += frameLength) {
    double sum = 0;
    for (std::size_t k = i; k < i + frameLength; ++k) {
      const double dl = r.left[k] - r.left[k - 1], dr = r.right[k] - r.right[k - 1];
      sum += dl * dl + dr * dr;
    }
    edge.push_back(std::sqrt(sum / double(2 * frameLength)));
  }
  std::vector<double> out;
  if (edge.size() < 4) return out;
  std::vector<double> sorted = edge;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (std::size_t f = 3; f < edge.size(); ++f) {
    const double t = double(f) * kFrame;
    if (t < from || t > to) continue;
    if (edge[f] > 4 * median && edge[f] > 2.5 * edge[f - 3] && (out.empty() || t - out.back() > 0.15))
      out.push_back(t);
  }
  return out;
}

class WindowSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!run("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"))
      FAIL() << "Xvfb and xdotool are needed (scripts/setup installs them)";
    dir = fs::temp_directory_path() / ("ostwick_sound_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    setenv("OSTWICK_PREFS", dir.c_str(), 1);  // the player's settings stay in the test's folder
    // OpenAL Soft's wave writer in place of a sound card: what the game mixes goes to a file.
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
        << "frequency=44100\n[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ALSOFT_CONF");
    unsetenv("OSTWICK_FRAME_LOG");
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Plays `seconds` of game time in a window; `play` drives it once the window shows. Asked for
  // `asAPlayer`, the game opens on its title, as for a person (a timed run goes straight into
  // play), and it is closed after `seconds` of the wall clock.
  Recording record(std::vector<std::string> args, double seconds, const std::function<void()>& play = {},
                   bool asAPlayer = false) {
    VirtualDisplay x(500, 640, 360);
    args.insert(args.begin(), {OSTWICK_BINARY, "--width", "640", "--height", "360", "--quiet"});
    if (!asAPlayer) args.insert(args.end(), {"--seconds", std::to_string(seconds)});
    const fs::path frames = dir / "frames.txt";
    setenv("OSTWICK_FRAME_LOG", frames.c_str(), 1);  // when the first frame showed, how long each took
    const long long launched = unixMs();
    pid_t game = spawn(args);
    run("timeout 60 xdotool search --sync --onlyvisible --name Ostwick windowactivate --sync >/dev/null "
        "2>&1");
    if (play) play();
    if (asAPlayer) {
      untilRecorded(seconds);
      stop(game);  // as the window's close would
    } else {
      EXPECT_EQ(awaitExit(game, seconds * 4 + 30), 0) << "the game ends by itself after its seconds";
    }
    Recording r;
    std::string why;
    EXPECT_TRUE(readRecording(dir / "out.wav", r, why)) << why;
    EXPECT_EQ(r.rate, 44100);
    readPace(frames, launched);
    return r;
  }

  // Waits until the wave writer has taken `seconds` of the game's sound: the recording's own
  // clock, the one its measures are read on.
  void untilRecorded(double seconds) {
    const fs::path file = dir / "out.wav";
    const double bytes = 44 + seconds * 44100 * 4;  // after the header, 16-bit stereo
    EXPECT_TRUE(waitUntil(
        [&] {
          std::error_code e;
          return double(fs::file_size(file, e)) >= bytes && !e;
        },
        seconds + kPatience))
        << "the recording never reached " << seconds << " s";
  }

  // How the last recorded run kept up: from launch to its first frame, and its median frame.
  void readPace(const fs::path& file, long long launched) {
    std::ifstream in(file);
    std::string key;
    std::vector<double> frames;
    for (double v = 0; in >> key >> v;) {
      if (key == "first_frame_unix_ms") firstFrameMs = v - double(launched);
      if (key == "frame_ms") frames.push_back(v);
    }
    std::sort(frames.begin(), frames.end());
    medianFrameMs = frames.empty() ? 0 : frames[frames.size() / 2];
  }
  static long long unixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  fs::path dir;
  double firstFrameMs = 0, medianFrameMs = 0;
};

TEST_F(WindowSound, TheStationSoundsFromTheStartAndTheFeetKeepTimeWhileWalking) {
  const double walkFrom = 3.0, walkFor = 4.0;
  Recording r = record({}, 11, [&] {
    untilRecorded(walkFrom);
    run("xdotool keydown w");
    untilRecorded(walkFrom + walkFor);
    run("xdotool keyup w");
  });
  ASSERT_GT(r.seconds(), 8.0);
  // The recording runs in real time from the moment the audio comes up. A game that takes
  // seconds to show its first frame, or draws only a few frames a second (a sanitizer build on
  // a busy machine), cannot be timed against it to a frame: what is measured here is the pace
  // of a game running as it ships.
  if (firstFrameMs > 1500 || medianFrameMs > 40)
    GTEST_SKIP() << "the game ran too slowly here to be timed: first frame after " << firstFrameMs
                 << " ms, median frame " << medianFrameMs << " ms";
  // The first chime, then the bed under it: the lamps, the tunnels, the air.
  EXPECT_GT(r.level(0, 1.5), 0.01) << "the first seconds are silent";
  EXPECT_GT(r.level(1.5, 2.5), 0.005) << "no bed of sound once the chime is over";

  // Standing: no beat. Walking: a step every stride of 0.75 m at 1.6 m/s, give or take a frame.
  const std::vector<double> all = onsets(r, 1.5, r.seconds());
  ASSERT_GE(all.size(), 6u) << "no footsteps heard";
  std::vector<double> gaps;
  for (std::size_t i = 1; i < all.size(); ++i) gaps.push_back(all[i] - all[i - 1]);
  std::vector<double> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  const double beat = sorted[sorted.size() / 2];
  EXPECT_NEAR(beat, 0.75 / 1.6, 0.05);
  const auto steady =
      std::count_if(gaps.begin(), gaps.end(), [&](double g) { return std::fabs(g - beat) < 0.06; });
  EXPECT_GE(steady, 5) << "the steps keep no beat";
  EXPECT_GT(all.front(), 2.5) << "a step before the player walked";
  const double walked = all.back() - all.front();
  EXPECT_NEAR(walked, walkFor, 1.0) << "steps for as long as the player walked";
  // Takes, pitch and level vary: no step is the same samples as the one before. The same take
  // twice would be alike to 0.99 over a bed this far beneath the feet.
  for (std::size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(r.likeness(all[i - 1], all[i]), 0.9)
        << "the steps at " << all[i - 1] << " and " << all[i] << " s";
}

TEST_F(WindowSound, TheTitleHasMusicOfItsOwnAndStartLetsTheStationIn) {
  // The game as a person starts it: the title, then Return.
  const double startAt = 3.0;
  Recording r = record(
      {}, 5.5,
      [&] {
        untilRecorded(startAt);
        run("xdotool key Return");
      },
      true);
  ASSERT_GT(r.seconds(), 4.0);
  EXPECT_GT(r.level(0.2, 2.5), 0.01) << "the title's first seconds are silent";
  // The title's music is low and slow, the station's first chime bright: after Start, more of
  // the sound lies over 400 Hz.
  auto bright = [&](double from, double to) {
    double edge = 0;
    const auto a = static_cast<std::size_t>(from * r.rate),
               b = std::min(r.left.size(), std::size_t(to * r.rate));
    for (std::size_t i = a + 1; i < b; ++i) edge += std::pow(double(r.left[i]) - r.left[i - 1], 2);
    return std::sqrt(edge / double(b - a)) / std::max(1e-9, r.level(from, to, 0));
  };
  EXPECT_GT(bright(startAt + 0.3, startAt + 1.3), 1.5 * bright(0.5, startAt - 0.5))
      << "Start brings in the station's chime";
}

TEST_F(WindowSound, ARidesArrivalLandsWithABlowFarOverTheBed) {
  // The perfect bot boards train 1 at the first station; the ride brings it to station 1 at
  // about 67 s.
  Recording r = record({"--autoplay", "perfect", "--seed", "1"}, 78);
  ASSERT_GT(r.seconds(), 70.0);
  if (firstFrameMs > 1500 || medianFrameMs > 40)
    GTEST_SKIP() << "the game ran too slowly here to keep to the wall clock: first frame after "
                 << firstFrameMs << " ms, median frame " << medianFrameMs << " ms";
  // The bed where the player starts, with the bot's own steps in it: a level above the bed's own.
  const double bed = r.level(1.5, 6.0);
  const double blow = r.peak(60.0, r.seconds());
  EXPECT_GT(blow, 5.0 * bed) << "bed " << 20 * std::log10(bed) << " dB, arrival " << 20 * std::log10(blow)
                             << " dB";
}

TEST_F(WindowSound, ASoundToOneSideIsLouderOnThatSide) {
  // A camera looking along +z and a lamp's hum 4 m to its right, another's 4 m to its left but
  // quieter; the lamps' own clip, from the game's resources.
  const fs::path scene = dir / "Sides.json";
  std::ofstream(scene) << R"({"name": "Sides", "objects": [
    {"id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"kind": "Camera"}]},
    {"id": "right", "name": "RightLamp", "position": [4, 1.6, 0],
     "components": [{"kind": "AudioSource", "fields": {"clip": "Audio/hum", "loop": true, "volume": 0.4,
                                                          "range": 20, "playOnStartup": true}}]},
    {"id": "left", "name": "LeftLamp", "position": [-4, 1.6, 0],
     "components": [{"kind": "AudioSource", "fields": {"clip": "Audio/air", "loop": true, "volume": 0.1,
                                                          "range": 20, "playOnStartup": true}}]}]})";
  Recording r = record({"--scene", scene.string()}, 4);
  ASSERT_GT(r.seconds(), 2.5);
  const double left = r.level(0.5, 2.5, 0), right = r.level(0.5, 2.5, 1);
  EXPECT_GT(left, 0.001) << "the quieter lamp is heard too";
  EXPECT_GT(right, 2 * left) << "left " << left << ", right " << right;
}

}  // namespace
}  // namespace ow::test
