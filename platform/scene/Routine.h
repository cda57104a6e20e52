#pragma once
// Stepped routines: C++20 coroutines that a component starts. The first step runs inside the
// call that starts the routine; after that it resumes once per frame, after the per-frame
// hooks. `co_await ow::nextFrame;` waits for the next frame. Coroutine frames come from a pool,
// so a game that keeps starting routines allocates nothing once the pool is warm.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace ow {

namespace routine_pool {
void* take(std::size_t size);
void give(void* p, std::size_t size);
std::size_t blocksHeld();  // for the benchmark: blocks the pool has ever taken from the heap
}  // namespace routine_pool

class Routine {
 public:
  struct promise_type {
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    static void* operator new(std::size_t size) { return routine_pool::take(size); }
    static void operator delete(void* p, std::size_t size) { routine_pool::give(p, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};
inline constexpr NextFrame nextFrame{};

}  // namespace ow
