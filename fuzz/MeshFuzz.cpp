// libFuzzer's entry point for the mesh file reader (see fuzz/Inputs.h).
#include "fuzz/Inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ow::fuzz::meshBytes({data, size});
  return 0;
}
