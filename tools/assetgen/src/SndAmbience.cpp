// The station's bed of sound, each a loop that runs into its own start: the lamps' hum, trains
// far off in the tunnels, air moving through the passages. Like the ride, everything repeats
// exactly every n frames: noise is filtered as a loop and every tone and swell makes whole cycles.
#include "DetMath.h"
#include "Noise.h"
#include "Sounds.h"

namespace assetgen::snd {

using synth::Samples;

namespace {

double loopSeconds(int n) { return static_cast<double>(n) / synth::kRate; }

// An angle for `cycles` whole turns over the loop.
double cycle(int cycles, double t, int n) { return dm::kTwoPi * cycles * t / loopSeconds(n); }

}  // namespace

Samples hum(int n) {
  // Mains hum from the lamps' chokes: 100 Hz and its harmonics, the odd ones buzzing harder,
  // with a faint flutter as a tube strikes and restrikes.
  Samples s = synth::loopNoise(n, 2101, {synth::Biquad::bandpass(3200, 1.5)});
  const int base = static_cast<int>(100 * loopSeconds(n) + 0.5);
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double flutter = 1.0 + 0.06 * dm::sin(cycle(3, t, n)) + 0.03 * dm::sin(cycle(11, t, n) + 0.7);
    double tone = 0.0;
    const double amps[6] = {1.0, 0.55, 0.42, 0.22, 0.18, 0.08};
    for (int h = 0; h < 6; ++h) tone += amps[h] * dm::sin(cycle(base * (h + 1), t, n) + 0.3 * h);
    s[static_cast<std::size_t>(i)] = dm::tanh(0.9 * tone) * flutter + 0.05 * s[static_cast<std::size_t>(i)];
  }
  return s;
}

Samples farTrains(int n) {
  // A deep rumble that swells twice a loop, a train passing somewhere down the line and another
  // further off, with the rails' whine riding faintly on the nearer one.
  Samples s = synth::loopNoise(n, 2201, {synth::Biquad::lowpass(140, 0.7), synth::Biquad::lowpass(90, 0.8)});
  const Samples whine = synth::loopNoise(n, 2202, {synth::Biquad::bandpass(1800, 6.0)});
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    // Raised cosines, peaked: long lulls, slow swells.
    const double a = 0.5 - 0.5 * dm::cos(cycle(1, t, n));
    const double b = 0.5 - 0.5 * dm::cos(cycle(1, t, n) + 2.4);
    const double swell = 0.2 + 0.8 * a * a * a + 0.35 * b * b * b * b;
    const double drone = 0.04 * dm::sin(cycle(static_cast<int>(48 * loopSeconds(n)), t, n));
    s[static_cast<std::size_t>(i)] = (4.0 * s[static_cast<std::size_t>(i)] + drone) * swell +
                                     0.04 * whine[static_cast<std::size_t>(i)] * a * a;
  }
  return s;
}

Samples air(int n) {
  // Air drawn through the tunnels: broad filtered noise in slow gusts, a hollow tone where it
  // passes the tunnel mouths.
  Samples s = synth::loopNoise(n, 2301,
                               {synth::Biquad::lowpass(900, 0.6), synth::Biquad::lowpass(1400, 0.7),
                                synth::Biquad::highpass(120, 0.7)});
  const Samples hollow = synth::loopNoise(n, 2302, {synth::Biquad::bandpass(260, 4.0)});
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double gust = 0.75 + 0.18 * dm::sin(cycle(2, t, n)) + 0.07 * dm::sin(cycle(5, t, n) + 1.3);
    s[static_cast<std::size_t>(i)] =
        (s[static_cast<std::size_t>(i)] + 0.9 * hollow[static_cast<std::size_t>(i)]) * gust;
  }
  return s;
}

}  // namespace assetgen::snd
