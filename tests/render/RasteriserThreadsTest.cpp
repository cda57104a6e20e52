// On a machine without a graphics card the software rasteriser's drawing threads leave one core to
// the game's own thread, unless whoever started the game chose their count.
#include <gtest/gtest.h>

#include <sched.h>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/window/sdl/GlContext.h"

namespace ow::test {
namespace {

unsigned usableCores() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return static_cast<unsigned>(CPU_COUNT(&usable));
  return std::thread::hardware_concurrency();
}

std::string threadsAfterMakingAContext() {
  std::string error;
  auto gl = OffscreenGl::create(error);  // the count is settled before any GL is made, made or not
  const char* v = std::getenv("LP_NUM_THREADS");
  return v ? v : "(unset)";
}

TEST(RasteriserThreads, OneCoreIsLeftToTheGameUnlessTheCountWasChosen) {
  setenv("LP_NUM_THREADS", "3", 1);
  EXPECT_EQ(threadsAfterMakingAContext(), "3") << "a count chosen by the caller stays";

  unsetenv("LP_NUM_THREADS");
  const unsigned cores = usableCores();
  EXPECT_EQ(threadsAfterMakingAContext(), cores >= 3 ? std::to_string(cores - 1) : "(unset)")
      << cores << " usable cores";
}

}  // namespace
}  // namespace ow::test
