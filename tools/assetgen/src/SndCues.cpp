// The cues that tell the player what they did.
#include "SndCues.h"
#include "DetMath.h"
#include "Noise.h"

namespace assetgen::snd {

using synth::Samples;

namespace {
// Soft and round: nearly a sine, a trace of the octave.
const std::vector<synth::Partial> kSoft = {{1.0, 1.0, 0.35}, {2.0, 0.12, 0.18}};
}  // namespace

namespace {
// Two soft notes, the second a little later and higher: the friendly cues.
Samples softPair(int n, double first, double second, double at, double amp, double tail) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  synth::addTone(s, 0.01, first, amp, 0.02, kSoft);
  synth::addTone(s, at, second, amp * 0.85, 0.02, kSoft);
  synth::taperEnd(s, tail);
  return s;
}
}  // namespace

Samples cueAboard(int n) { return softPair(n, 587.33, 880.0, 0.16, 0.7, 0.2); }  // D5, A5

Samples cueRight(int n) { return softPair(n, 659.25, 987.77, 0.20, 0.5, 0.25); }  // E5, B5

Samples cueWrong(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  // Two low notes falling a tritone, each with a slightly detuned twin, over a short rumble.
  const std::vector<synth::Partial> dull = {
      {1.0, 1.0, 0.6}, {1.006, 0.7, 0.6}, {2.0, 0.25, 0.3}, {3.0, 0.1, 0.2}};
  synth::addTone(s, 0.01, 233.08, 0.8, 0.01, dull);  // A#3
  synth::addTone(s, 0.32, 164.81, 0.9, 0.01, dull);  // E3
  Rng rng(2511);
  auto lp = synth::Biquad::lowpass(260, 0.7);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    s[static_cast<std::size_t>(i)] += lp.process(rng.bipolar()) * synth::attackDecay(t, 0.02, 0.35) * 0.6;
  }
  synth::taperEnd(s, 0.35);
  return s;
}

}  // namespace assetgen::snd
