#include "app/Memory.h"

#include <cstdlib>  // says which C library this is
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ow {

void takeLargeBlocksFromTheSystem() {
#ifdef __GLIBC__
  // Set, the bar stays where it is put.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace ow
