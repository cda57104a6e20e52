#pragma once
// How the program takes memory from the system, set once at the start of main (the game's and
// the benchmarks' that report its peak resident memory), before any other thread starts.

namespace ow {

// Blocks of a megabyte and more (decoded pictures, the driver's textures and targets) are
// mapped from the system one by one and handed back when freed. Left to itself, the C library
// raises that bar after the first large block is freed and keeps larger ones in its heap from
// then on, where the holes they leave stay resident. The bar is no lower because mapping costs
// too: a lower one makes the first frame later.
// What a frame frees (a software rasteriser's bins and vertices, taken anew every frame) stays
// in the heap for the next frame instead of going back to the system at once and being faulted
// in again page by page on the game's thread, which made the slowest frames. Every thread takes
// from the one heap, so the threads' own heaps do not each keep a store of free memory on top.
// Nothing to do where the C library is another. docs/platform.md gives what each of these
// saved when it was measured.
void setUpTheHeap();

}  // namespace ow
