// What a frame frees stays in the heap for the next: taken again, it is not faulted in anew,
// even when another thread freed it (the rasteriser's threads and the game's share one heap).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/Memory.h"
#include "support/OwnHeap.h"

namespace ow {
namespace {

constexpr std::size_t kBlock = 64 * 1024;  // a software rasteriser's blocks are this size
constexpr int kBlocks = 100;               // 6.4 MB, more than a busy frame takes

// The frame's taking and freeing: every block written through, as the driver fills its bins.
void frame() {
  std::vector<void*> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    void* p = std::malloc(kBlock);
    ASSERT_NE(p, nullptr);
    std::memset(p, i, kBlock);
    blocks.push_back(p);
  }
  for (void* p : blocks) std::free(p);
}

long pageFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

TEST(Heap, WhatAFrameFreesIsTakenAgainWithoutFaultingItIn) {
  if (!OSTWICK_OWN_HEAP) GTEST_SKIP() << "the heap is the sanitiser's or another C library's";
  setUpTheHeap();
  if (std::string(OSTWICK_BINARY_RUNNER).empty()) {
    std::thread other(frame);  // the first frame, freed on another thread
    other.join();
  } else {
    frame();  // a second thread hangs under the emulator
  }
  const long before = pageFaults();
  frame();
  const long faults = pageFaults() - before;
  // Handed back to the system, every page of it would fault again.
  const long pages = static_cast<long>(kBlock) * kBlocks / sysconf(_SC_PAGESIZE);
  EXPECT_LT(faults, pages / 10) << faults << " page faults for " << pages << " pages taken again";
}

}  // namespace
}  // namespace ow
