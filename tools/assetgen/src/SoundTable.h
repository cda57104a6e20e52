#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Synth.h"

// The one list of every sound the game loads: resource name (file Audio/<name>.wav),
// length, whether the game loops it, and the routine that makes it.
namespace assetgen {

struct SoundEntry {
  std::string_view name;
  double seconds;
  bool loops;     // looped clips get no fades: their end runs straight into their start
  double peakDb;  // level the clip is normalised to
  std::function<synth::Samples(int frames)> make;
};

const std::vector<SoundEntry>& soundTable();
const SoundEntry* findSound(std::string_view name);

// The finished 16-bit samples: made, faded (one-shots), normalised, quantised.
std::vector<std::int16_t> renderSound(const SoundEntry& s);

}  // namespace assetgen
