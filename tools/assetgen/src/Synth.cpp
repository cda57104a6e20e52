/*
 * Makes and finishes sample buffers with filters, tones, envelopes and level setting. Times in
 * seconds become frame counts through one rounding rule, so callers and helpers agree on
 * positions. Filters carry state from sample to sample, so each separate stream needs its own
 * Biquad. Buffers stay in double until quantize, which clamps, so the level should be set before
 * it.
 */
#include "Synth.h"

#include <cmath>

#include "DetMath.h"
#include "Noise.h"

namespace assetgen::synth {

int frames(double seconds) { return static_cast<int>(std::floor(seconds * kRate + 0.5)); }

double timeOf(int frame) { return static_cast<double>(frame) / kRate; }

namespace {

struct Coeffs {
  double w, cs, alpha;
};

// Needs a frequency between 0 and half of kRate, and a q above zero because it divides. At 11025
// Hz, w is a quarter turn and cs is about 0.
Coeffs prep(double freq, double q) {
  const double w = dm::kTwoPi * freq / kRate;
  return {w, dm::cos(w), dm::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
  const Coeffs k = prep(freq, q);
  const double a0 = 1 + k.alpha;
  Biquad b;
  // Dividing by a0 here spares process a division per sample. The three b terms sum to 1 + a1 +
  // a2, so a steady input passes at gain 1.
  b.b0_ = (1 - k.cs) / 2 / a0;
  b.b1_ = (1 - k.cs) / a0;
  b.b2_ = (1 - k.cs) / 2 / a0;
  b.a1_ = -2 * k.cs / a0;
  b.a2_ = (1 - k.alpha) / a0;
  return b;
}

Biquad Biquad::highpass(double freq, double q) {
  const Coeffs k = prep(freq, q);
  const double a0 = 1 + k.alpha;
  Biquad b;
  b.b0_ = (1 + k.cs) / 2 / a0;
  // Cancels the two outer terms, so a constant input settles to zero.
  b.b1_ = -(1 + k.cs) / a0;
  b.b2_ = (1 + k.cs) / 2 / a0;
  b.a1_ = -2 * k.cs / a0;
  b.a2_ = (1 - k.alpha) / a0;
  return b;
}

Biquad Biquad::bandpass(double freq, double q) {
  const Coeffs k = prep(freq, q);
  const double a0 = 1 + k.alpha;
  Biquad b;
  b.b0_ = k.alpha / a0;
  b.b1_ = 0;
  b.b2_ = -k.alpha / a0;
  b.a1_ = -2 * k.cs / a0;
  b.a2_ = (1 - k.alpha) / a0;
  return b;
}

double Biquad::process(double x) {
  // Transposed direct form II.
  const double y = b0_ * x + z1_;
  // Must run before z2_ is overwritten, since it needs the value from the previous sample.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

void Biquad::processLoop(Samples& s) {
  // Reads copies and drops the results, so the buffer is still unfiltered for the second pass.
  for (double v : s) process(v);
  processAll(s);
}

void Biquad::processAll(Samples& s) {
  for (double& v : s) v = process(v);
}

Samples loopNoise(int n, std::uint64_t seed, std::initializer_list<Biquad> filters) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(seed);
  for (double& v : s) v = rng.bipolar();
  // Copies each filter because list elements are const and filtering changes state.
  for (Biquad f : filters) f.processLoop(s);
  return s;
}

void addTone(Samples& out, double start, double freq, double amp, double attack,
             const std::vector<Partial>& partials) {
  const int first = frames(start);
  // A negative start skips the part before the buffer: at -0.1 s, frame 0 is already 0.1 s into
  // the tone.
  for (int i = first < 0 ? 0 : first; i < static_cast<int>(out.size()); ++i) {
    const double t = timeOf(i - first);
    double v = 0.0;
    for (const Partial& p : partials) {
      v += p.amp * attackDecay(t, attack, p.decay) * dm::sin(dm::kTwoPi * freq * p.ratio * t);
    }
    out[static_cast<std::size_t>(i)] += amp * v;
  }
}

double attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0.0;
  // With a zero attack this test fails at t = 0, so nothing is divided by zero and the envelope
  // starts at 1.
  if (t < attack) return t / attack;
  return dm::exp(-(t - attack) / decay);
}

void taperEnd(Samples& s, double seconds) {
  const int n = static_cast<int>(s.size());
  const int len = frames(seconds);
  for (int i = 0; i < len && i < n; ++i) {
    const double t = static_cast<double>(i) / len;  // 0 at the very end
    s[static_cast<std::size_t>(n - 1 - i)] *= dm::smoothstep(0.0, 1.0, t);
  }
}

void fadeEdges(Samples& s, double inMs, double outMs) {
  const int n = static_cast<int>(s.size());
  const int fin = frames(inMs / 1000.0);
  const int fout = frames(outMs / 1000.0);
  for (int i = 0; i < fin && i < n; ++i)
    s[static_cast<std::size_t>(i)] *= 0.5 - 0.5 * dm::cos(dm::kPi * i / fin);
  for (int i = 0; i < fout && i < n; ++i) {
    s[static_cast<std::size_t>(n - 1 - i)] *= 0.5 - 0.5 * dm::cos(dm::kPi * i / fout);
  }
}

void normalizePeak(Samples& s, double db) {
  double peak = 0.0;
  for (double v : s) peak = std::fmax(peak, std::fabs(v));
  // Leaves silence alone, as the gain below would divide by zero.
  if (peak <= 0.0) return;
  const double k = dm::dbToGain(db) / peak;
  for (double& v : s) v *= k;
}

std::vector<std::int16_t> quantize(const Samples& s) {
  std::vector<std::int16_t> out;
  out.reserve(s.size());
  for (double v : s) {
    // Adding a half and flooring rounds to nearest. Full scale gives 32767 and -32767, so -32768
    // is not produced.
    const double q = std::floor(dm::clamp(v, -1.0, 1.0) * 32767.0 + 0.5);
    out.push_back(static_cast<std::int16_t>(q));
  }
  return out;
}

}  // namespace assetgen::synth
