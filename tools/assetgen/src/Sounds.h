#pragma once
#include "Synth.h"

// The clip routines; each fills `frames` samples at 44100 Hz, level not yet set.
namespace assetgen::snd {

synth::Samples preparation(int frames);
synth::Samples arrival(int frames);
synth::Samples door(int frames);

synth::Samples ride(int frames);
synth::Samples brakes(int frames);
synth::Samples lightsOut(int frames);
synth::Samples redLight(int frames);

synth::Samples zombie(int frames);
synth::Samples doorCreak(int frames);
synth::Samples cans(int frames);
synth::Samples footstep(int frames);
synth::Samples runningFootstep(int frames);

synth::Samples hum(int frames);
synth::Samples farTrains(int frames);
synth::Samples air(int frames);

}  // namespace assetgen::snd
