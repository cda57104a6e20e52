#pragma once
// How the program takes memory from the system, set once at the start of main (the game's and
// the benchmarks' that report its peak resident memory).

namespace ow {

// Blocks of 128 KiB and more (decoded pictures, the driver's textures and targets, its shader
// compiler's scratch space) are mapped from the system one by one and handed back when freed.
// Left to itself, the C library raises that bar after the first such block is freed and keeps
// the larger ones in its heap from then on, where the holes they leave stay resident: some
// fifteen megabytes in a window. Nothing to do where the library is another.
void takeLargeBlocksFromTheSystem();

}  // namespace ow
