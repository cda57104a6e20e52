// What the game loads from Audio/: every clip a plain 44.1 kHz mono 16-bit WAV of the
// expected length, loud enough to hear, never clipping, and free of clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "GeneratedAssets.h"
#include "SoundTable.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Lengths the game was designed around, in seconds.
const std::map<std::string, double>& expectedLengths() {
  // Also the list of clip names that the tests below walk through, so a new clip has to be entered
  // here or the first test fails.
  static const std::map<std::string, double> m = {{"preparation", 1.2},
                                                  {"arrival", 2.0},
                                                  {"ride", 4.0},
                                                  {"brakes", 2.0},
                                                  {"door", 2.5},
                                                  {"zombie", 2.0},
                                                  {"door_creak", 1.8},
                                                  {"cans", 0.6},
                                                  {"lights_out", 1.0},
                                                  {"red_light", 3.0},
                                                  {"footstep", 0.25},
                                                  {"footstep_run", 0.2},
                                                  {"hum", 4.0},
                                                  {"far_trains", 12.0},
                                                  {"air", 6.0},
                                                  {"footstep_2", 0.25},
                                                  {"footstep_3", 0.25},
                                                  {"footstep_4", 0.25},
                                                  {"footstep_run_2", 0.2},
                                                  {"footstep_run_3", 0.2},
                                                  {"step_concrete_1", 0.3},
                                                  {"step_concrete_2", 0.3},
                                                  {"step_concrete_3", 0.3},
                                                  {"step_car_1", 0.25},
                                                  {"step_car_2", 0.25},
                                                  {"step_car_3", 0.25},
                                                  {"title", 10.0},
                                                  {"distant", 12.0},
                                                  {"jolt", 1.6},
                                                  {"cue_aboard", 0.8},
                                                  {"cue_right", 0.9},
                                                  {"cue_wrong", 1.4}};
  return m;
}

fs::path wavPath(const std::string& name) { return firstRun() / "Audio" / (name + ".wav"); }

// Uses EXPECT because gtest's ASSERT macros return without a value and so fit only void functions.
// After a failure the caller still gets a Wav, perhaps empty, and has to check its size before
// indexing.
Wav load(const std::string& name) {
  Wav w;
  std::string error;
  EXPECT_TRUE(parseWav(readFile(wavPath(name)), w, error)) << name << ": " << error;
  return w;
}

// Decibels relative to 16-bit full scale: 32768 gives 0, 16384 about -6. Silence gives minus
// infinity, which passes an upper limit but fails a lower one.
double dbfs(double amplitude) { return 20.0 * std::log10(amplitude / 32768.0); }

// Largest absolute sample in [from, to), with `to` cut to the clip's length, so the defaults cover
// the whole clip. An empty range gives 0.
double peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  double p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::fabs(static_cast<double>(s[i])));
  return p;
}

// Root mean square over [from, to): samples 3 and -4 give sqrt(25 / 2), about 3.5. `from` must lie
// below the clipped `to`, as the count is the divisor; callers check the clip's length first.
double rmsOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sq = 0;
  // Summed as double, since a few loud squares, each up to 2^30, would overflow an int.
  for (std::size_t i = from; i < to; ++i) sq += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sq / static_cast<double>(to - from));
}

// Compares whole sets, so a missing clip and a surplus one both fail, whether in the table or on
// disk.
TEST(Sounds, TableAndFolderHoldExactlyTheGamesClips) {
  std::set<std::string> table, files, expected;
  for (const SoundEntry& s : soundTable()) table.insert(std::string(s.name));
  for (const auto& [name, len] : expectedLengths()) expected.insert(name);
  // stem() drops the folder and the extension, leaving the bare name that the table uses.
  for (const auto& e : fs::directory_iterator(firstRun() / "Audio")) files.insert(e.path().stem().string());
  EXPECT_EQ(table, expected);
  EXPECT_EQ(files, expected);
}

TEST(Sounds, EveryClipIsMono16BitPcmAt44100OfTheExpectedLength) {
  for (const auto& [name, seconds] : expectedLengths()) {
    SCOPED_TRACE(name);
    const Wav w = load(name);
    // Format 1 in a WAV header is plain PCM.
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 44100);
    EXPECT_EQ(w.bitsPerSample, 16);
    // With one channel, samples divided by rate is the time in seconds.
    const double length = static_cast<double>(w.samples.size()) / 44100.0;
    // The tolerance scales with the clip: 4.0 s may be off by 0.4 s, a 0.2 s footstep by only 0.02
    // s.
    EXPECT_NEAR(length, seconds, seconds * 0.1);
  }
}

TEST(Sounds, EveryClipIsAudibleAndBelowClipping) {
  for (const auto& [name, seconds] : expectedLengths()) {
    SCOPED_TRACE(name);
    const Wav w = load(name);
    // Has to come before rmsOf, which would divide by zero on an empty clip.
    ASSERT_FALSE(w.samples.empty());
    // -1 dB is an amplitude of about 29204, which leaves a little room below full scale.
    EXPECT_LT(dbfs(peakOf(w.samples)), -1.0);
    // The rumbles, the drone and the far trains' lulls sit under the other sounds, so they may
    // be quieter.
    const bool under = name == "ride" || name == "red_light" || name == "far_trains";
    // As amplitudes, -30 dB is about 1036 and -35 dB about 583.
    const double floor = under ? -35.0 : -30.0;
    EXPECT_GT(dbfs(rmsOf(w.samples)), floor);
  }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
  for (const SoundEntry& entry : soundTable()) {
    // A loop is meant to be at full level at its ends, so silence there is asked only of clips
    // that play once.
    if (entry.loops) continue;
    SCOPED_TRACE(std::string(entry.name));
    const Wav w = load(std::string(entry.name));
    // Guarantees that the subtraction of `ms` below cannot wrap around, and that both end windows
    // fit in the clip.
    ASSERT_GT(w.samples.size(), 200U);
    const double peak = peakOf(w.samples);
    // Samples in about one millisecond at 44.1 kHz.
    const std::size_t ms = 44;
    // 328 is about 1% of full scale. The very first and last samples are held to this fixed limit,
    // the millisecond around them to a tenth of the clip's own peak.
    EXPECT_LE(std::abs(w.samples.front()), 328);
    EXPECT_LE(std::abs(w.samples.back()), 328);
    EXPECT_LE(peakOf(w.samples, 0, ms), 0.1 * peak) << "starts with a click";
    EXPECT_LE(peakOf(w.samples, w.samples.size() - ms), 0.1 * peak) << "ends with a click";
  }
}

TEST(Sounds, LoopsRunWithoutAClickOrADip) {
  // The ride, the station's bed of sound (hum, far trains, air, far noises) and the title's music.
  std::set<std::string> looping;
  for (const SoundEntry& entry : soundTable())
    if (entry.loops) looping.insert(std::string(entry.name));
  // Pins down which clips are marked as loops; one that lost its mark would otherwise drop out of
  // the checks below unnoticed.
  EXPECT_EQ(looping, (std::set<std::string>{"ride", "hum", "far_trains", "air", "distant", "title"}));
  for (const std::string& name : looping) {
    SCOPED_TRACE(name);
    const Wav w = load(name);
    const std::vector<std::int16_t>& s = w.samples;
    // More than a second of sound, so the windows used below, reaching 13230 samples in, stay
    // inside the clip.
    ASSERT_GT(s.size(), 44100U);
    std::vector<int> steps;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) steps.push_back(std::abs(s[i + 1] - s[i]));
    std::sort(steps.begin(), steps.end());
    // The step size that 95% of neighbouring samples do not exceed: for a 4 s clip, index 167579
    // of 176399 sorted steps. Taking it from the clip itself lets a noisy loop have a larger join
    // than a smooth one.
    const int typical = steps[steps.size() * 95 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), typical) << "the join jumps";
    // Nor does the slope break: the step into the start matches the steps around it.
    const int before = s[s.size() - 1] - s[s.size() - 2];
    // When the loop repeats, the first sample follows the last. If the step before was +50, then
    // +40 across the join differs by 10, while -40 differs by 90 and shows as a kink though the
    // step itself is small.
    const int across = s[0] - s[s.size() - 1];
    EXPECT_LE(std::abs(across - before), typical);
    // A loop that hides its join by fading dips there; the level across the join matches the
    // level a moment later.
    const std::size_t window = 4410;
    // Averages the powers, not the levels, of the last and first 0.1 s, which gives the RMS of the
    // 0.2 s around the join: 300 and 400 make about 354.
    const double join =
        std::sqrt((std::pow(rmsOf(s, 0, window), 2) + std::pow(rmsOf(s, s.size() - window), 2)) / 2);
    // Also 0.2 s long, from 0.1 s to 0.3 s, so like is compared with like.
    const double after = rmsOf(s, window, 3 * window);
    // 0.6 allows a drop of about 4.4 dB, leaving room for natural variation in the sound.
    EXPECT_GT(join, 0.6 * after);
  }
}

// Has an independent program read the headers, in case parseWav and the generator agree on the
// same mistake. Machines without sox skip the test.
TEST(Sounds, SoxReadsEveryClip) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  for (const auto& [name, seconds] : expectedLengths()) {
    SCOPED_TRACE(name);
    // Errors are sent to the same pipe, so the reason sox gives appears in the failure message.
    const std::string cmd = "sox --i -r " + quote(wavPath(name).string()) + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[128] = {};
    // Reads the first line only, which is where the rate is printed; no output at all becomes an
    // empty string.
    const std::string out = fgets(buf, sizeof buf, pipe) ? buf : "";
    // pclose waits for sox and returns its status, so a failed read is caught apart from the text.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    // fgets keeps the newline, hence its place in the expected text.
    EXPECT_EQ(out, "44100\n");
  }
}

}  // namespace
}  // namespace assetgen::test
