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
// Takes of a step, numbered from 1 (take 0 is the plain step above): on the station's tiles,
// walking and running, on the passage's concrete, on a car's floor.
synth::Samples tileStep(int frames, int take);
synth::Samples tileRunStep(int frames, int take);
synth::Samples concreteStep(int frames, int take);
synth::Samples carStep(int frames, int take);

synth::Samples hum(int frames);
synth::Samples farTrains(int frames);
synth::Samples air(int frames);

synth::Samples title(int frames);
synth::Samples distantNoises(int frames);
synth::Samples jolt(int frames);

}  // namespace assetgen::snd
