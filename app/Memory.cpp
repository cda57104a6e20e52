#include "app/Memory.h"

#include <cstdlib>  // says which C library this is
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ow {

void setUpTheHeap() {
#ifdef __GLIBC__
  // Setting a bar by hand also stops the C library from moving it as blocks are freed.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);       // blocks from a megabyte up are mapped one by one
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);  // a heap keeps up to this much free for later frames
  mallopt(M_ARENA_MAX, 1);                      // one heap for every thread
#endif
}

}  // namespace ow
