// The cost of one frame: a scene of 1,000 objects (a hundred pillars of ten parts each), every
// object with a per-frame hook, lasting contacts reported every physics step, a delayed call
// that keeps rescheduling itself, and stepped routines that end and are started anew all the
// time, as the ride's shake does. Also counts heap allocations per steady-state frame (the goal
// is none), by counting every global operator new of this executable.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/physics/ScriptedPhysics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Runtime.h"

namespace {
std::atomic<std::size_t> g_allocations{0};

void* counted(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace ow {
namespace {

// Every object has one: reads the frame time, and one in ten moves its object along the track.
class Mover : public Component {
 public:
  static constexpr std::string_view kKind = "BenchMover";
  bool moves = false;
  float travelled = 0;
  void onFrame() override {
    float dt = frameTime();
    travelled += dt;
    if (moves) object().setLocalPosition(object().localPosition() + Vec3{0, 0, dt * 0.01f});
  }
};

// Runs one shake routine at a time and starts the next the frame after it ends; starting
// them at different frames keeps a steady number running with some ending every frame.
class Shaker : public Component {
 public:
  static constexpr std::string_view kKind = "BenchShaker";
  int life = 60;
  bool running = false;
  void onFrame() override {
    if (!running) {
      running = true;
      startRoutine(Shake());
    }
  }
  Routine Shake() {
    Vec3 start = object().localPosition();
    for (int k = 0; k < life; ++k) {
      object().setLocalPosition(object().localPosition() + Vec3{0, 0.001f, 0});
      co_await nextFrame;
    }
    object().setLocalPosition(start);
    running = false;
  }
};

// Keeps one delayed call pending, by name, as the trains do with their departures.
class Ticker : public Component {
 public:
  static constexpr std::string_view kKind = "BenchTicker";
  static void describe(Describe<Ticker>& d) { d.method("Tick", &Ticker::Tick); }
  int ticks = 0;
  void onStartup() override { callLater("Tick", 0.25f); }
  void Tick() {
    ++ticks;
    callLater("Tick", 0.25f);
  }
};

class Contacts : public Component {
 public:
  static constexpr std::string_view kKind = "BenchContacts";
  int reports = 0;
  void onContactContinue(const Contact&) override { ++reports; }
};

struct World {
  Runtime rt;
  std::shared_ptr<ScriptedPhysics> physics = std::make_shared<ScriptedPhysics>();

  World(int objects, int routines) {
    rt.setPhysics(physics);
    auto scene = std::make_unique<Scene>("Bench");
    std::vector<Collider*> colliders;
    std::vector<SceneObject*> all;
    SceneObject* pillar = nullptr;
    for (int i = 0; i < objects; ++i) {
      SceneObject& o = scene->createObject("Part" + std::to_string(i), i % 10 == 0 ? nullptr : pillar);
      if (i % 10 == 0) pillar = &o;
      o.setLocalPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
      o.add<MeshRenderer>();
      o.add<Mover>().moves = i % 10 == 0;
      if (i % 10 == 1) {
        colliders.push_back(&o.add<Collider>());
        o.add<Contacts>();
      }
      all.push_back(&o);
    }
    for (int r = 0; r < routines; ++r)
      all[static_cast<std::size_t>(r) % all.size()]->add<Shaker>().life = 30 + r % 60;
    scene->createObject("Train").add<Ticker>();
    rt.loadScene(std::move(scene));
    // Half the colliders rest on their neighbour: a lasting contact reported every step.
    for (std::size_t c = 0; c + 1 < colliders.size(); c += 2)
      physics->touch(*colliders[c], *colliders[c + 1]);
  }
};

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  const std::size_t atStart = g_allocations.load();
  World w(objects, routines);
  if (g_allocations.load() == atStart) state.SkipWithError("the allocation counter sees nothing");
  for (int i = 0; i < 600; ++i) w.rt.frame(1.0f / 60);  // warm: every pool and list at its size
  const std::size_t before = g_allocations.load();
  const std::uint64_t framesBefore = w.rt.time().frame;
  for (auto _ : state) w.rt.frame(1.0f / 60);
  const double frames = static_cast<double>(w.rt.time().frame - framesBefore);
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / frames;
  state.counters["routines_running"] = static_cast<double>(w.rt.runningRoutines());
  state.counters["pool_blocks_ever"] = static_cast<double>(routine_pool::blocksHeld());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Frame)
    ->ArgNames({"objects", "routines"})
    ->Args({1000, 100})
    ->Args({1000, 0})
    ->Args({1000, 1000});

}  // namespace
}  // namespace ow

BENCHMARK_MAIN();
