/*
 * Lists the clips with their settings and renders one on request: findSound looks an entry up by
 * name, and renderSound runs that entry's routine and finishes the samples with the helpers from
 * Synth.
 */
#include "SoundTable.h"

#include "Sounds.h"

namespace assetgen {

const std::vector<SoundEntry>& soundTable() {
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
  };
  return table;
}

const SoundEntry* findSound(std::string_view name) {
  for (const SoundEntry& s : soundTable()) {
    // The pointer leads into the static table, so the caller must not free it.
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::vector<std::int16_t> renderSound(const SoundEntry& s) {
  synth::Samples x = s.make(synth::frames(s.seconds));
  // Fading comes before normalising so that the peak is measured on the faded samples; a loud
  // onset cut by a later fade would leave the clip below peakDb.
  if (!s.loops) synth::fadeEdges(x, 5.0, 12.0);
  synth::normalizePeak(x, s.peakDb);
  return synth::quantize(x);
}

}  // namespace assetgen
