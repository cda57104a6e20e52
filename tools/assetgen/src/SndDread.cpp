// What makes the station uneasy: the title's slow music, far-off noises of the station that
// drift about the dark, and the jolt of a car slamming to a halt. The two loops repeat exactly
// every n frames: noise is filtered as a loop, tones complete whole cycles, and whatever rings
// past the end carries on at the start.
#include "DetMath.h"
#include "Noise.h"
#include "Sounds.h"

namespace assetgen::snd {

using synth::Samples;

namespace {

double loopSeconds(int n) { return static_cast<double>(n) / synth::kRate; }

// A frequency rounded to whole cycles over the loop, so a held tone joins itself.
double wholeCycles(double hz, int n) {
  const double cycles = static_cast<int>(hz * loopSeconds(n) + 0.5);
  return cycles / loopSeconds(n);
}

// Folds what rang past the loop's end back onto its start.
Samples fold(Samples long_, int n) {
  Samples s(long_.begin(), long_.begin() + n);
  for (std::size_t i = static_cast<std::size_t>(n); i < long_.size(); ++i)
    s[i % static_cast<std::size_t>(n)] += long_[i];
  return s;
}

// A cheap room: a few delayed, darkened copies, as heard from far down a hard-walled hall.
void farAway(Samples& s, bool loops, double wet) {
  const int n = static_cast<int>(s.size());
  const double taps[4][2] = {{0.031, 0.55}, {0.067, 0.42}, {0.113, 0.3}, {0.171, 0.2}};
  Samples out = s;
  for (const auto& t : taps) {
    const int d = synth::frames(t[0]);
    for (int i = 0; i < n; ++i) {
      const int from = i - d;
      if (from < 0 && !loops) continue;
      out[static_cast<std::size_t>(i)] += wet * t[1] * s[static_cast<std::size_t>((from + n) % n)];
    }
  }
  auto dark = synth::Biquad::lowpass(1500, 0.6);
  if (loops)
    dark.processLoop(out);
  else
    dark.processAll(out);
  s = out;
}

// A struck piece of metal far off: a few inharmonic partials, slow to die.
void clang(Samples& s, double at, double hz, double amp, double decay) {
  const std::vector<synth::Partial> metal = {
      {1.0, 1.0, decay}, {2.76, 0.6, decay * 0.6}, {5.4, 0.35, decay * 0.35}, {8.93, 0.2, decay * 0.2}};
  synth::addTone(s, at, hz, amp, 0.002, metal);
}

// A heavy thud (a door slammed, a crate dropped), with a burst of its own noise.
void thud(Samples& s, double at, double amp, Rng& rng) {
  auto lp = synth::Biquad::lowpass(500, 0.7);
  const int first = synth::frames(at);
  for (int k = 0; k < synth::frames(0.5) && first + k < static_cast<int>(s.size()); ++k) {
    const double u = synth::timeOf(k);
    const double body = dm::sin(dm::kTwoPi * (58.0 * u - 30.0 * u * u)) * dm::exp(-u / 0.12);
    s[static_cast<std::size_t>(first + k)] +=
        amp * (body + 0.7 * lp.process(rng.bipolar()) * dm::exp(-u / 0.05));
  }
}

}  // namespace

Samples title(int n) {
  // A slow, low unease under the title: a drone on D with a fifth that beats against itself, a
  // cold wind, and a music box somewhere that plays a few falling notes, out of tune.
  const double T = loopSeconds(n);
  Samples wind =
      synth::loopNoise(n, 3101, {synth::Biquad::lowpass(380, 0.7), synth::Biquad::highpass(60, 0.7)});
  Samples s(static_cast<std::size_t>(n), 0.0);
  const double d2 = wholeCycles(73.42, n), a2 = wholeCycles(110.3, n), a2b = wholeCycles(110.9, n),
               f3 = wholeCycles(174.6, n);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double swell = 0.7 + 0.3 * dm::sin(dm::kTwoPi * 2 * t / T);
    const double slow = 0.5 + 0.5 * dm::sin(dm::kTwoPi * 3 * t / T + 1.0);
    const double drone = dm::sin(dm::kTwoPi * d2 * t) + 0.35 * dm::sin(dm::kTwoPi * 2 * d2 * t + 0.4) +
                         0.4 * dm::sin(dm::kTwoPi * a2 * t) + 0.4 * dm::sin(dm::kTwoPi * a2b * t) +
                         0.18 * slow * dm::sin(dm::kTwoPi * f3 * t);
    s[static_cast<std::size_t>(i)] = 0.32 * drone * swell + 1.6 * wind[static_cast<std::size_t>(i)];
  }
  Samples bells(static_cast<std::size_t>(n + synth::frames(3.0)), 0.0);
  const std::vector<synth::Partial> box = {
      {1.0, 1.0, 0.9}, {2.01, 0.3, 0.5}, {3.98, 0.12, 0.25}, {5.43, 0.06, 0.15}};
  // D5 C5 A4 ... F4 E4, slightly flat, unevenly spaced.
  const double notes[6][2] = {{0.4, 585.0}, {1.3, 521.0}, {2.5, 437.5},
                              {5.2, 583.0}, {6.1, 347.0}, {7.6, 327.5}};
  for (const auto& note : notes) synth::addTone(bells, note[0] * T / 10.0, note[1], 0.22, 0.004, box);
  farAway(bells, false, 0.8);
  const Samples rung = fold(bells, n);
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] += rung[static_cast<std::size_t>(i)];
  return s;
}

Samples distantNoises(int n) {
  // Somewhere else in the station, out of sight: metal struck and left ringing, a door slammed,
  // water dripping, a grille rattled. Heard through the halls, dark and blurred.
  const double T = loopSeconds(n);
  Samples s(static_cast<std::size_t>(n + synth::frames(3.0)), 0.0);
  Rng rng(3201);
  clang(s, 0.08 * T, 311.0, 0.5, 1.1);
  thud(s, 0.37 * T, 0.9, rng);
  clang(s, 0.62 * T, 187.0, 0.35, 1.4);
  thud(s, 0.86 * T, 0.45, rng);
  const double drips[5] = {0.2, 0.29, 0.51, 0.71, 0.77};
  for (int k = 0; k < 5; ++k) {
    const int first = synth::frames(drips[k] * T);
    const double hz = 1300.0 + 260.0 * k;
    for (int j = 0; j < synth::frames(0.08); ++j) {
      const double u = synth::timeOf(j);
      s[static_cast<std::size_t>(first + j)] +=
          0.18 * dm::sin(dm::kTwoPi * (hz * u + 2600.0 * u * u)) * dm::exp(-u / 0.018);
    }
  }
  // The grille: a burst of knocks at a shaky rate.
  auto bp = synth::Biquad::bandpass(800, 3.0);
  const int g0 = synth::frames(0.45 * T), g1 = synth::frames(0.45 * T + 0.9);
  for (int i = g0; i < g1; ++i) {
    const double u = synth::timeOf(i - g0);
    const double knocks = 0.5 + 0.5 * dm::sin(dm::kTwoPi * (17.0 * u + 0.8 * dm::sin(dm::kTwoPi * 3.1 * u)));
    const double env = dm::smoothstep(0.0, 0.08, u) * (1.0 - dm::smoothstep(0.5, 0.9, u));
    s[static_cast<std::size_t>(i)] += 0.6 * bp.process(rng.bipolar()) * knocks * knocks * knocks * env;
  }
  Samples out = fold(s, n);
  farAway(out, true, 0.9);
  // Under it all, a faint murmur of the halls themselves.
  const Samples room = synth::loopNoise(n, 3202, {synth::Biquad::bandpass(320, 1.2)});
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] += 0.04 * room[static_cast<std::size_t>(i)];
  return out;
}

Samples jolt(int n) {
  // The car slams to a halt: couplers bang down the train, the body shudders, the brakes let go
  // with a shriek and a gasp of air.
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(3301);
  thud(s, 0.01, 1.6, rng);
  thud(s, 0.11, 1.0, rng);
  thud(s, 0.19, 0.6, rng);
  clang(s, 0.012, 143.0, 0.9, 0.5);
  clang(s, 0.115, 229.0, 0.5, 0.4);
  auto hp = synth::Biquad::highpass(2000, 0.7);
  auto band = synth::Biquad::bandpass(3100, 4.0);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    // The shriek: a steel whine sliding down, with a grinding edge.
    if (t > 0.02 && t < 1.0) {
      const double u = t - 0.02;
      phase += dm::kTwoPi * (2600.0 - 900.0 * u + 60.0 * dm::sin(dm::kTwoPi * 9.0 * u)) / synth::kRate;
      const double env = dm::smoothstep(0.0, 0.015, u) * dm::exp(-u / 0.35);
      s[static_cast<std::size_t>(i)] += env * (0.35 * dm::sin(phase) + 0.25 * band.process(rng.bipolar()));
    }
    // The brakes' air let out.
    if (t > 0.55) {
      const double u = t - 0.55;
      const double env = dm::smoothstep(0.0, 0.03, u) * dm::exp(-u / 0.3);
      s[static_cast<std::size_t>(i)] += 0.3 * env * hp.process(rng.bipolar());
    }
  }
  // Driven hard, so the bang lands as a blow and not a knock.
  for (double& v : s) v = dm::tanh(1.8 * v);
  return s;
}

}  // namespace assetgen::snd
