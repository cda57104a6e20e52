// Train and station machinery: the looping ride, brakes, the lights failing, the red drone.
#include <cmath>

#include "DetMath.h"
#include "Noise.h"
#include "Sounds.h"

namespace assetgen::snd {

using synth::Samples;

namespace {

// A wheel passing a rail joint: a knock with a short metallic ring.
void addClack(Samples& s, double at, double amp, Rng& rng) {
  const int n = static_cast<int>(s.size());
  const int first = synth::frames(at);
  auto bp = synth::Biquad::bandpass(900, 2.0);
  for (int k = 0; k < synth::frames(0.18); ++k) {
    const double u = synth::timeOf(k);
    const double knock = dm::sin(dm::kTwoPi * 95.0 * u) * dm::exp(-u / 0.035);
    const double ring = bp.process(rng.bipolar()) * dm::exp(-u / 0.02);
    // The rail's own short ring after the wheel has hit the joint.
    const double steel =
        (dm::sin(dm::kTwoPi * 1730.0 * u) + 0.6 * dm::sin(dm::kTwoPi * 2390.0 * u)) * dm::exp(-u / 0.05);
    // Wraps round the end so a clack near the loop point carries on at the start.
    s[static_cast<std::size_t>((first + k) % n)] += amp * (0.9 * knock + 1.2 * ring + 0.12 * steel);
  }
}

}  // namespace

Samples ride(int n) {
  // Everything here repeats exactly every n frames: the noise is filtered as a loop, the
  // tones and the swell complete whole cycles, and the clacks wrap.
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1301);
  for (double& v : s) v = rng.bipolar();
  auto lp1 = synth::Biquad::lowpass(220, 0.7);
  auto lp2 = synth::Biquad::lowpass(160, 0.9);
  lp1.processLoop(s);
  lp2.processLoop(s);
  Samples hiss(static_cast<std::size_t>(n), 0.0);
  for (double& v : hiss) v = rng.bipolar();
  auto bp = synth::Biquad::bandpass(700, 0.8);
  bp.processLoop(hiss);
  const double loopSeconds = static_cast<double>(n) / synth::kRate;
  auto cyc = [&](int cycles, double t) { return dm::kTwoPi * cycles * t / loopSeconds; };
  // The wheels' flanges singing faintly on the rails, and the car's panels rattling.
  Samples sing(static_cast<std::size_t>(n), 0.0), rattle(static_cast<std::size_t>(n), 0.0);
  for (double& v : sing) v = rng.bipolar();
  for (double& v : rattle) v = rng.bipolar();
  auto flange = synth::Biquad::bandpass(2650, 18.0);
  auto panels = synth::Biquad::bandpass(1150, 3.0);
  flange.processLoop(sing);
  panels.processLoop(rattle);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double swell = 1.0 + 0.18 * dm::sin(cyc(2, t)) + 0.08 * dm::sin(cyc(7, t) + 1.0);
    const double motor = 0.05 * dm::sin(cyc(4 * 55, t)) + 0.025 * dm::sin(cyc(4 * 110, t) + 0.4);
    // The traction motors' whine: two tones that waver together, a slow pull on their pitch.
    const double pull = 0.9 * dm::sin(cyc(1, t));
    const double whine =
        0.035 * dm::sin(cyc(4 * 430, t) + pull) + 0.018 * dm::sin(cyc(4 * 860, t) + 2 * pull + 0.3);
    const double singing = 0.5 + 0.5 * dm::sin(cyc(3, t) + 0.6);
    const double shake = 0.5 + 0.5 * dm::sin(cyc(4 * 13, t));
    s[static_cast<std::size_t>(i)] =
        (3.0 * s[static_cast<std::size_t>(i)] + 0.05 * hiss[static_cast<std::size_t>(i)]) * swell + motor +
        whine + 0.05 * singing * singing * sing[static_cast<std::size_t>(i)] +
        0.06 * shake * shake * rattle[static_cast<std::size_t>(i)];
  }
  // Two bogies per car pass each joint: clack-clack ... clack-clack.
  const double joints[4] = {0.30, 1.30, 2.30, 3.30};
  for (double j : joints) {
    addClack(s, j * loopSeconds / 4.0, 0.55, rng);
    addClack(s, (j + 0.13) * loopSeconds / 4.0, 0.45, rng);
  }
  return s;
}

Samples brakes(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1401);
  auto hp = synth::Biquad::highpass(1500, 0.7);
  auto lp = synth::Biquad::lowpass(300, 0.7);
  double phase = 0.0;
  double phase2 = 0.0;
  double wobble = 0.0;
  const double total = synth::timeOf(n);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double slow = t / total;
    // Noise steps with a slight pull back to zero, so the squeal's pitch strays but stays near its
    // glide from 2900 down to 2400 Hz.
    wobble += (rng.bipolar() * 0.002 - wobble * 0.0005);
    const double f = 2900.0 - 500.0 * slow + 35.0 * dm::sin(dm::kTwoPi * 6.5 * t) + 400.0 * wobble;
    // The phase is summed frame by frame because f keeps changing; computing it as f times t would
    // make the pitch swing ever wider as t grows. The second phase runs at one and a half times
    // the frequency.
    phase += dm::kTwoPi * f / synth::kRate;
    phase2 += dm::kTwoPi * f * 1.5 / synth::kRate;
    // These times are fixed in seconds and do not follow n: squeal and friction are silent from
    // 1.95 s on.
    const double env = dm::smoothstep(0.0, 0.25, t) * (1.0 - dm::smoothstep(1.45, 1.95, t));
    const double flutter = 0.75 + 0.25 * dm::sin(dm::kTwoPi * 11.0 * t + 2.0 * dm::sin(dm::kTwoPi * 3.0 * t));
    const double squeal = (dm::sin(phase) + 0.25 * dm::sin(phase2)) * env * flutter;
    const double friction = hp.process(rng.bipolar()) * 0.25 * env;
    // The rumble instead fades in a straight line over the whole buffer, so it follows whatever
    // length is asked for.
    const double rumble = lp.process(rng.bipolar()) * 2.0 * (1.0 - slow);
    s[static_cast<std::size_t>(i)] = 0.6 * squeal + friction + rumble;
  }
  return s;
}

Samples lightsOut(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1501);
  auto lp = synth::Biquad::lowpass(2500, 0.7);
  auto click = synth::Biquad::highpass(3000, 0.7);
  const double cut = 0.62;
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    double v = 0.0;
    // The relay's clunk.
    if (t >= 0.01) {
      const double u = t - 0.01;
      // The pitch sinks as the clunk decays, from 70 Hz at the start to 58 Hz after 0.1 s.
      v += 0.9 * dm::sin(dm::kTwoPi * (70.0 * u - 60.0 * u * u)) * dm::exp(-u / 0.08);
      v += 0.7 * click.process(rng.bipolar()) * dm::exp(-u / 0.006);
    }
    // Mains buzz that stutters and then dies.
    if (t >= 0.05 && t < cut) {
      const double u = t - 0.05;
      double buzz = 0.0;
      // Odd harmonics from 100 to 900 Hz, each weighted by 1/h, approximate a square wave.
      for (int h = 1; h <= 9; h += 2) buzz += dm::sin(dm::kTwoPi * 100.0 * h * u) / h;
      // Time is cut into 25 ms slots, and the hash gives one value for a whole slot: at u = 0.06
      // the slot is 2. About a quarter of slots drop to 30 percent level. The hash draws nothing
      // from rng, so the noise sequence is unaffected.
      const double stutter = hash01(static_cast<int>(u * 40.0), 0, 1502) < 0.25 ? 0.3 : 1.0;
      // Closes the buzz over the last 6 ms before the cut, so it does not stop in mid-wave with a
      // click.
      const double edge = 1.0 - dm::smoothstep(cut - 0.006, cut, t);
      v += 0.45 * lp.process(buzz + 0.2 * rng.bipolar()) * stutter * dm::smoothstep(0.05, 0.07, t) * edge;
    }
    // A last fizz after the cut.
    if (t >= cut) v += 0.08 * rng.bipolar() * dm::exp(-(t - cut) / 0.03);
    s[static_cast<std::size_t>(i)] = v;
  }
  return s;
}

Samples redLight(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  Rng rng(1601);
  auto lp = synth::Biquad::lowpass(500, 0.9);
  double saw = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    // A 55 Hz sawtooth kept as a phase from 0 to 1; the drone below stretches it to -1 to 1 and
    // filters off its upper harmonics.
    saw += 55.0 / synth::kRate;
    if (saw >= 1.0) saw -= 1.0;
    const double drone = lp.process(2.0 * saw - 1.0 + 0.05 * rng.bipolar());
    double hum = 0.0;
    hum += 0.35 * dm::sin(dm::kTwoPi * 100.0 * t);
    // Slightly off 150 Hz, so it slides against the 100 and 200 Hz tones by about 0.3 of a cycle
    // each second and the hum does not stand still.
    hum += 0.18 * dm::sin(dm::kTwoPi * 150.3 * t);
    hum += 0.10 * dm::sin(dm::kTwoPi * 200.0 * t);
    const double beat = 0.8 + 0.2 * dm::sin(dm::kTwoPi * 0.7 * t);
    // The fade-out runs from 2.4 to 3.0 s whatever n is, and frames after that are silent.
    const double env = dm::smoothstep(0.0, 0.35, t) * (1.0 - dm::smoothstep(2.4, 3.0, t));
    s[static_cast<std::size_t>(i)] = env * (0.9 * drone * beat + hum);
  }
  return s;
}

}  // namespace assetgen::snd
