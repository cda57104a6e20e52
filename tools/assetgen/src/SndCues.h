#pragma once
#include "Synth.h"

// The game's cues to the player, kept modest under the station's own sounds: a soft rising
// pair when boarding starts to count, a small settled pair after a right answer, and a low,
// falling, slightly sour sting after a wrong one.
namespace assetgen::snd {

synth::Samples cueAboard(int frames);
synth::Samples cueRight(int frames);
synth::Samples cueWrong(int frames);

}  // namespace assetgen::snd
