// Station chimes and the train door.
#include "DetMath.h"
#include "Noise.h"
#include "Sounds.h"

namespace assetgen::snd {

using synth::Samples;

namespace {

// A soft electronic chime: mostly fundamental, a little octave and twelfth.
const std::vector<synth::Partial> kChime = {
    {1.0, 1.0, 0.55}, {2.0, 0.22, 0.30}, {3.0, 0.08, 0.18}, {4.01, 0.03, 0.1}};

}  // namespace

Samples preparation(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  synth::addTone(s, 0.02, 659.25, 0.8, 0.012, kChime);  // E5
  synth::addTone(s, 0.48, 523.25, 0.8, 0.012, kChime);  // C5
  synth::taperEnd(s, 0.3);
  return s;
}

Samples arrival(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  const std::vector<synth::Partial> longer = {{1.0, 1.0, 0.7}, {2.0, 0.2, 0.35}, {3.0, 0.07, 0.2}};
  synth::addTone(s, 0.02, 783.99, 0.8, 0.012, longer);  // G5
  synth::addTone(s, 0.50, 659.25, 0.8, 0.012, longer);  // E5
  synth::addTone(s, 0.98, 523.25, 0.9, 0.012, longer);  // C5
  synth::taperEnd(s, 0.4);
  return s;
}

Samples door(int n) {
  Samples s(static_cast<std::size_t>(n), 0.0);
  // Warning chime, two quick notes.
  const std::vector<synth::Partial> beep = {{1.0, 1.0, 0.22}, {2.0, 0.25, 0.12}};
  synth::addTone(s, 0.02, 880.0, 0.7, 0.006, beep);
  synth::addTone(s, 0.26, 698.46, 0.7, 0.006, beep);
  // Pneumatic hiss as the doors move, then the thud of them meeting.
  Rng rng(1201);
  auto hp = synth::Biquad::highpass(1800, 0.7);
  auto bp = synth::Biquad::bandpass(3800, 1.2);
  auto air = synth::Biquad::lowpass(9000, 0.7);
  const double hissStart = 0.70;
  for (int i = 0; i < n; ++i) {
    const double t = synth::timeOf(i);
    const double noise = rng.bipolar();
    const double h = air.process(bp.process(hp.process(noise)));
    double env = 0.0;
    if (t >= hissStart) {
      // Sharp burst of air, held while the leaves slide, then bleeding away.
      const double u = t - hissStart;
      env = u < 0.02 ? u / 0.02
                     : (u < 0.35 ? 1.0 - 0.4 * (u - 0.02) / 0.33 : 0.6 * dm::exp(-(u - 0.35) / 0.18));
    }
    s[static_cast<std::size_t>(i)] += h * env * 1.8;
  }
  const double thud = 1.20;
  auto lp = synth::Biquad::lowpass(400, 0.7);
  for (int i = synth::frames(thud); i < n; ++i) {
    const double u = synth::timeOf(i) - thud;
    const double body = dm::sin(dm::kTwoPi * (75.0 * u - 40.0 * u * u)) * dm::exp(-u / 0.09);
    const double knock = lp.process(rng.bipolar()) * dm::exp(-u / 0.03);
    s[static_cast<std::size_t>(i)] += 0.55 * body + 0.5 * knock;
  }
  return s;
}

}  // namespace assetgen::snd
