/*
 * Lists the clips and turns one entry into finished 16-bit samples. A caller takes an entry from
 * the table, directly or by name, and passes it to renderSound. That converts seconds to frames,
 * runs the entry's own routine, then fades, levels and quantises the result. The lambdas bind a
 * take number, so a routine with a second argument still fits the one-argument slot.
 */
#include "SoundTable.h"

#include "SndCues.h"
#include "Sounds.h"

namespace assetgen {

const std::vector<SoundEntry>& soundTable() {
  // Built on the first call and kept until the program ends, so the pointers findSound hands out
  // stay valid.
  static const std::vector<SoundEntry> table = {
      {"preparation", 1.2, false, -3.0, snd::preparation},
      {"arrival", 2.0, false, -3.0, snd::arrival},
      {"ride", 4.0, true, -4.0, snd::ride},
      {"brakes", 2.0, false, -4.0, snd::brakes},
      {"door", 2.5, false, -3.0, snd::door},
      {"zombie", 2.0, false, -3.0, snd::zombie},
      {"door_creak", 1.8, false, -3.0, snd::doorCreak},
      {"cans", 0.6, false, -3.0, snd::cans},
      {"lights_out", 1.0, false, -3.0, snd::lightsOut},
      {"red_light", 3.0, false, -4.0, snd::redLight},
      {"footstep", 0.25, false, -3.0, snd::footstep},
      {"footstep_run", 0.2, false, -3.0, snd::runningFootstep},
      {"hum", 4.0, true, -3.0, snd::hum},
      {"far_trains", 12.0, true, -3.0, snd::farTrains},
      {"air", 6.0, true, -3.0, snd::air},
      {"footstep_2", 0.25, false, -3.0, [](int n) { return snd::tileStep(n, 1); }},
      {"footstep_3", 0.25, false, -3.0, [](int n) { return snd::tileStep(n, 2); }},
      {"footstep_4", 0.25, false, -3.0, [](int n) { return snd::tileStep(n, 3); }},
      {"footstep_run_2", 0.2, false, -3.0, [](int n) { return snd::tileRunStep(n, 1); }},
      {"footstep_run_3", 0.2, false, -3.0, [](int n) { return snd::tileRunStep(n, 2); }},
      {"step_concrete_1", 0.3, false, -3.0, [](int n) { return snd::concreteStep(n, 0); }},
      {"step_concrete_2", 0.3, false, -3.0, [](int n) { return snd::concreteStep(n, 1); }},
      {"step_concrete_3", 0.3, false, -3.0, [](int n) { return snd::concreteStep(n, 2); }},
      {"step_car_1", 0.25, false, -3.0, [](int n) { return snd::carStep(n, 0); }},
      {"step_car_2", 0.25, false, -3.0, [](int n) { return snd::carStep(n, 1); }},
      {"step_car_3", 0.25, false, -3.0, [](int n) { return snd::carStep(n, 2); }},
      {"title", 10.0, true, -3.0, snd::title},
      {"distant", 12.0, true, -3.0, snd::distantNoises},
      {"jolt", 1.6, false, -1.5, snd::jolt},
      {"cue_aboard", 0.8, false, -9.0, snd::cueAboard},
      {"cue_right", 0.9, false, -12.0, snd::cueRight},
      {"cue_wrong", 1.4, false, -6.0, snd::cueWrong},
  };
  return table;
}

const SoundEntry* findSound(std::string_view name) {
  // Scans in table order for an exact match, so if two entries shared a name the first would win.
  for (const SoundEntry& s : soundTable()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::vector<std::int16_t> renderSound(const SoundEntry& s) {
  synth::Samples x = s.make(synth::frames(s.seconds));
  // The fades come before normalising because they can lower the peak; this way the finished clip
  // still reaches peakDb. On a loop they would leave a dip at every repeat.
  if (!s.loops) synth::fadeEdges(x, 5.0, 12.0);
  synth::normalizePeak(x, s.peakDb);
  return synth::quantize(x);
}

}  // namespace assetgen
