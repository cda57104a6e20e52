// Things in the station: the figure's growl, the door, falling cans, footsteps walking and running.
#include "DetMath.h"
#include "Noise.h"
#include "Sounds.h"

namespace assetgen::snd {

using synth::Samples;

Samples zombie(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1701);
  auto f1 = synth::Biquad::bandpass(420, 3.0);
  auto f2 = synth::Biquad::bandpass(950, 4.0);
  auto f3 = synth::Biquad::lowpass(1400, 0.7);
  double phase = 0.0;
  double drift = 0.0;
  const double total = synth::timeOf(n);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    drift += rng.bipolar() * 0.02 - drift * 0.001;
    const double f0 = 72.0 + 10.0 * dm::sin(dm::kTwoPi * 0.6 * t) + 14.0 * drift;
    phase += f0 / synth::kRate;
    if (phase >= 1.0) phase -= 1.0;
    // A pulse per vocal-fold cycle, roughened by noise: the growl.
    const double pulse = dm::exp(-phase * 9.0) - 0.11;
    const double rasp = rng.bipolar() * (0.5 + 0.5 * dm::exp(-phase * 6.0));
    const double src = pulse + 0.6 * rasp;
    const double voiced = 0.9 * f1.process(src) + 0.6 * f2.process(src) + 0.3 * f3.process(src);
    const double env = dm::smoothstep(0.0, 0.3, t) * (1.0 - dm::smoothstep(total - 0.6, total, t)) *
                       (0.8 + 0.2 * dm::sin(dm::kTwoPi * 7.5 * t + dm::sin(dm::kTwoPi * 1.3 * t)));
    s[static_cast<std::size_t>(i)] = dm::tanh(7.0 * voiced) * env;
  }
  return s;
}

Samples doorCreak(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1801);
  auto r1 = synth::Biquad::bandpass(620, 12.0);
  auto r2 = synth::Biquad::bandpass(1340, 14.0);
  auto r3 = synth::Biquad::bandpass(2250, 10.0);
  double phase = 0.0, groanPhase = 0.0;
  const double total = synth::timeOf(n);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    // Stick-slip: the hinge lets go in ticks whose rate wanders as the door swings.
    const double rate = 28.0 + 55.0 * dm::smoothstep(0.0, 0.7, t) - 30.0 * dm::smoothstep(0.9, 1.6, t) +
                        12.0 * dm::sin(dm::kTwoPi * 2.3 * t);
    phase += rate * (1.0 + 0.1 * rng.bipolar()) / synth::kRate;
    double impulse = 0.0;
    if (phase >= 1.0) {
      phase -= 1.0;
      impulse = 1.0 + 0.3 * rng.bipolar();
    }
    const double x = impulse + 0.01 * rng.bipolar();
    const double v = 1.0 * r1.process(x) + 0.8 * r2.process(x) + 0.4 * r3.process(x);
    const double env = dm::smoothstep(0.0, 0.12, t) * (1.0 - dm::smoothstep(total - 0.35, total, t));
    // The old hinge groans under the ticks, and the whole is driven hard: it has to carry.
    groanPhase += (95.0 + 0.9 * rate) / synth::kRate;
    const double groan = 0.1 * dm::sin(dm::kTwoPi * groanPhase) * (0.6 + 0.4 * dm::sin(dm::kTwoPi * 5.3 * t));
    s[static_cast<std::size_t>(i)] = dm::tanh(4.0 * (v + groan)) * env;
  }
  return s;
}

Samples cans(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1901);
  // A few cans knocking together and bouncing, each hit quieter than the last.
  const double hits[7] = {0.010, 0.075, 0.150, 0.205, 0.290, 0.350, 0.430};
  for (int h = 0; h < 7; ++h) {
    const double base = rng.range(1700, 3100);
    const double amp = 1.0 - 0.11 * h;
    const std::vector<synth::Partial> shell = {
        {1.0, 1.0, 0.045}, {1.58, 0.7, 0.035}, {2.37, 0.5, 0.025}, {3.11, 0.35, 0.018}, {0.46, 0.6, 0.05}};
    synth::addTone(s, hits[h], base, amp * 0.5, 0.0008, shell);
    const int first = synth::frames(hits[h]);
    auto hp = synth::Biquad::highpass(2500, 0.7);
    for (int k = 0; k < synth::frames(0.012) && first + k < n; ++k) {
      s[static_cast<std::size_t>(first + k)] += amp * 0.6 * hp.process(rng.bipolar()) * dm::exp(-k / 120.0);
    }
  }
  // Hit hard enough to carry across the platform.
  for (double& v : s) v = dm::tanh(2.5 * v);
  return s;
}

namespace {

// A shoe on a floor: the heel's thump and scuff, then the toe a moment later; a running step
// lands harder and rolls onto the toe sooner. Hard soles tick on tiles; the passage's concrete
// is gritty and throws the step back off its walls; a car's ribbed floor booms over its frame.
struct Step {
  std::uint64_t seed;
  double toeAt, toeLevel;
  double thumpHz, scuffHz;
  double tick = 0.0;                       // the heel's click on a hard floor
  double grit = 0.3;                       // sand and dust under the sole
  double ringHz = 0, ringQ = 1, ring = 0;  // the floor's own resonance
  double echoAt = 0, echo = 0;             // a wall's answer, seconds later
};

Samples step(int n, const Step& shoe) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(shoe.seed);
  auto lp = synth::Biquad::lowpass(shoe.scuffHz, 0.7);
  auto lp2 = synth::Biquad::lowpass(700, 0.7);
  auto click = synth::Biquad::bandpass(3600, 2.5);
  auto body = synth::Biquad::bandpass(shoe.ringHz > 0 ? shoe.ringHz : 200, shoe.ringQ);
  const double parts[2][2] = {{0.008, 1.0}, {shoe.toeAt, shoe.toeLevel}};
  for (const auto& p : parts) {
    const int first = synth::frames(p[0]);
    for (int i = first; i < n; ++i) {
      const double u = synth::timeOf(i - first);
      const double thump = dm::sin(dm::kTwoPi * (shoe.thumpHz * u - 80.0 * u * u)) * dm::exp(-u / 0.035);
      const double scuff = lp.process(rng.bipolar()) * dm::exp(-u / 0.025);
      const double grit = lp2.process(rng.bipolar()) * dm::exp(-u / 0.06) * shoe.grit;
      const double tick = click.process(rng.bipolar()) * dm::exp(-u / 0.004) * shoe.tick;
      const double hit = 0.9 * thump + 1.2 * scuff + grit + tick;
      const double ring = shoe.ring > 0 ? body.process(hit) * shoe.ring : 0.0;
      s[static_cast<std::size_t>(i)] += p[1] * (hit + ring);
    }
  }
  if (shoe.echo > 0) {
    // Two answers from the walls, the second fainter and later.
    const int d = synth::frames(shoe.echoAt);
    auto dull = synth::Biquad::lowpass(1800, 0.7);
    for (int i = n - 1; i >= d; --i) {
      const double back = s[static_cast<std::size_t>(i - d)] +
                          (i >= 2 * d ? 0.5 * s[static_cast<std::size_t>(i - 2 * d)] : 0.0);
      s[static_cast<std::size_t>(i)] += shoe.echo * back;
    }
    for (double& v : s) v = 0.6 * v + 0.4 * dull.process(v);
  }
  return s;
}

// Takes of one step differ as real steps do: where the toe lands, how hard, the shoe's scuff.
Step take(Step base, int k) {
  base.seed += static_cast<std::uint64_t>(k) * 17;
  base.toeAt *= 1.0 + 0.09 * ((k * 5) % 3 - 1);
  base.toeLevel *= 1.0 - 0.12 * (k % 2);
  base.thumpHz *= 1.0 + 0.06 * ((k * 7) % 5 - 2) / 2.0;
  base.scuffHz *= 1.0 + 0.1 * ((k * 3) % 4 - 1.5) / 1.5;
  base.tick *= 1.0 - 0.25 * ((k * 2) % 3) / 2.0;
  return base;
}

const Step kTileWalk{2001, 0.075, 0.55, 95.0, 1200.0, 0.5};
const Step kTileRun{2011, 0.045, 0.4, 82.0, 1700.0, 0.6};
const Step kConcrete{2101, 0.07, 0.5, 88.0, 900.0, 0.1, 0.8, 0, 1, 0, 0.047, 0.32};
const Step kCarFloor{2201, 0.07, 0.45, 72.0, 650.0, 0.0, 0.15, 230.0, 5.0, 1.6};

}  // namespace

Samples footstep(int n) { return step(n, kTileWalk); }
Samples runningFootstep(int n) { return step(n, kTileRun); }
Samples tileStep(int n, int k) { return step(n, take(kTileWalk, k)); }
Samples tileRunStep(int n, int k) { return step(n, take(kTileRun, k)); }
Samples concreteStep(int n, int k) { return step(n, take(kConcrete, k)); }
Samples carStep(int n, int k) { return step(n, take(kCarFloor, k)); }

}  // namespace assetgen::snd
