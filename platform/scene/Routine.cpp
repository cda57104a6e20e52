#include "platform/scene/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace ow::routine_pool {

namespace {
// Frames are pooled by size in classes of 64 bytes: class c holds frames of (c - 1) * 64 + 1 to
// c * 64 bytes, so the last class, 31, ends at 1,984 bytes; larger frames go to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct Pool {
  std::vector<void*> free[kClasses];
  std::size_t heldByClass[kClasses] = {};
  std::size_t held = 0;
};
// Never destroyed: routines may give frames back during static destruction, and a pool torn
// down at exit would leave its blocks unreachable (the leak checker reports them).
Pool& pool() {
  static Pool& p = *new Pool;
  return p;
}
std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* take(std::size_t size) {
  std::size_t c = classOf(size);
  if (c >= kClasses) return ::operator new(size);
  auto& list = pool().free[c];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  ++pool().held;
  list.reserve(++pool().heldByClass[c]);  // so giving it back later never allocates
  return ::operator new(c* kGrain);
}

void give(void* p, std::size_t size) {
  std::size_t c = classOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  pool().free[c].push_back(p);
}

std::size_t blocksHeld() { return pool().held; }

}  // namespace ow::routine_pool
