#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// Building blocks for the game's sounds: mono float buffers at 44100 Hz, filters from the
// usual biquad formulas, and envelopes. All trigonometry goes through detmath.
namespace assetgen::synth {

inline constexpr int kRate = 44100;
using Samples = std::vector<double>;

int frames(double seconds);
double timeOf(int frame);

class Biquad {
 public:
  static Biquad lowpass(double freq, double q);
  static Biquad highpass(double freq, double q);
  static Biquad bandpass(double freq, double q);  // 0 dB peak gain
  double process(double x);
  // Filters a looping buffer so that its last sample leads into its first: the first pass
  // only settles the state on the buffer's tail, the second writes the output.
  void processLoop(Samples& s);
  void processAll(Samples& s);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// White noise of a seed through each filter in turn, filtered as a loop: it runs into its own start.
Samples loopNoise(int n, std::uint64_t seed, std::initializer_list<Biquad> filters);

// A bell-like tone: decaying partials at the given ratios to `freq`.
struct Partial {
  double ratio;
  double amp;
  double decay;  // seconds to fall by 1/e
};
void addTone(Samples& out, double start, double freq, double amp, double attack,
             const std::vector<Partial>& partials);

// Exponential decay envelope that starts with a short linear attack.
double attackDecay(double t, double attack, double decay);

// Lets a ringing tail die away smoothly over the last `seconds` instead of being cut.
void taperEnd(Samples& s, double seconds);
// Raised-cosine fades over the first and last milliseconds.
void fadeEdges(Samples& s, double inMs, double outMs);
// Scales so the largest magnitude is `db` dBFS. A silent buffer stays silent.
void normalizePeak(Samples& s, double db);
// 16-bit samples, rounded and clamped.
std::vector<std::int16_t> quantize(const Samples& s);

}  // namespace assetgen::synth
