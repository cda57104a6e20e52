// One physics step on the Bullet stage: a station-like scene (one kinematic compound of ~300
// boxes, a player standing on a floor, two static train bases, a few triggers) at rest and while
// the compound moves, the game scene itself at rest, and a heap of sleeping cans.
// Reported per step in microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/bullet/BulletPhysics.h"
#include "platform/scene/Runtime.h"
#include "platform/sceneio/SceneFile.h"

namespace {

using namespace ow;

constexpr float kStep = 0.02f;

SceneObject& box(Scene& s, const std::string& name, Vec3 at, Vec3 size, SceneObject* parent = nullptr) {
  SceneObject& o = s.createObject(name, parent);
  o.setPosition(at);
  Collider& c = o.add<Collider>();
  c.size = size;
  return o;
}

struct World {
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<BulletPhysics> physics;
  SceneObject* station = nullptr;

  World() {
    registerAllComponentKinds();
    rt = std::make_unique<Runtime>();
    physics = std::make_shared<BulletPhysics>();
    rt->setPhysics(physics);
  }
  void load(std::unique_ptr<Scene> s) { rt->loadScene(std::move(s)); }
  void settle(int steps) {
    for (int i = 0; i < steps; ++i) rt->frame(kStep);
  }
  void step() { physics->step(*rt, kStep); }
};

// The station: a kinematic body whose 300 child boxes are floors, walls and fittings; two static
// train bases each with its trigger; the exit's trigger under the station; the player on the
// platform.
std::unique_ptr<World> stationLike() {
  auto w = std::make_unique<World>();
  auto s = std::make_unique<Scene>("Bench");
  SceneObject& station = s->createObject("Station");
  station.setPosition({0, -1, -10});
  station.add<Body>().motion = "kinematic";
  box(*s, "Platform", {10, -1.65f, 78}, {18, 0.3f, 40}, &station);
  for (int i = 0; i < 299; ++i) {
    const float x = 2 + static_cast<float>(i % 15) * 1.2f, z = 60 + static_cast<float>(i / 15) * 2.0f;
    box(*s, "Part" + std::to_string(i), {x, 1.5f + static_cast<float>(i % 3), z}, {0.5f, 0.5f, 0.5f},
        &station);
  }
  box(*s, "ExitTrigger", {10, 0.6f, 47}, {2, 2.2f, 2}, &station).find<Collider>()->trigger = true;
  box(*s, "UnderwayTrigger", {10, -2, 84}, {2, 3, 12}, &station).find<Collider>()->trigger = true;
  for (int t = 0; t < 2; ++t) {
    SceneObject& base =
        box(*s, t == 0 ? "Base1" : "Base2", {t == 0 ? 0.0f : 22.0f, -0.6f, 78}, {3.2f, 0.2f, 24});
    Collider& trig = base.add<Collider>();
    trig.size = {3, 2.4f, 23.6f};
    trig.centre = {0, 1.3f, 0};
    trig.trigger = true;
  }
  SceneObject& player = s->createObject("Player");
  player.setPosition({6, 0.4f, 80});
  Collider& pc = player.add<Collider>();
  pc.shape = "capsule";
  pc.radius = 0.3f;
  pc.height = 1.8f;
  Body& pb = player.add<Body>();
  pb.mass = 70;
  pb.friction = 0;
  pb.keepAwake = true;
  pb.uprightOnly = true;
  w->station = &station;
  w->load(std::move(s));
  w->settle(200);  // the station falls asleep, the player stands
  return w;
}

void BM_StationAtRest(benchmark::State& state) {
  auto w = stationLike();
  for (auto _ : state) w->step();
  state.counters["pieces"] = static_cast<double>(w->physics->piecesInWorld());
}
BENCHMARK(BM_StationAtRest)->Unit(benchmark::kMicrosecond);

void BM_StationMoving(benchmark::State& state) {
  auto w = stationLike();
  Vec3 at = w->station->position();
  for (auto _ : state) {
    at.z += 10 * kStep;  // the ride's speed
    if (at.z > 140) at.z = -150;
    w->station->setPosition(at);
    w->step();
  }
}
BENCHMARK(BM_StationMoving)->Unit(benchmark::kMicrosecond);

void BM_GameSceneAtRest(benchmark::State& state) {
  auto w = std::make_unique<World>();
  w->rt->resources().setRoot(OSTWICK_BUILD_DIR "/assets");
  w->rt->clockMillisecondOverride = 1;
  std::string error;
  auto s = loadSceneFile(OSTWICK_SOURCE_DIR "/assets/scenes/Ostwick.json", w->rt->resources(), error);
  if (!s) {
    state.SkipWithError(error.c_str());
    return;
  }
  w->load(std::move(s));
  w->settle(200);
  for (auto _ : state) w->step();
  state.counters["pieces"] = static_cast<double>(w->physics->piecesInWorld());
}
BENCHMARK(BM_GameSceneAtRest)->Unit(benchmark::kMicrosecond);

// A floor and the can template of the vending machine's heap.
std::unique_ptr<World> canFloor(SceneObject*& can) {
  auto w = std::make_unique<World>();
  auto s = std::make_unique<Scene>("Cans");
  box(*s, "Floor", {0, -1, 0}, {20, 1, 20});
  can = &s->createTemplate("Can");
  Collider& c = can->add<Collider>();
  c.shape = "cylinder";
  c.radius = 0.033f;
  c.height = 0.12f;
  Body& b = can->add<Body>();
  b.mass = 0.35f;
  b.friction = 0.5f;
  b.restitution = 0.2f;
  w->load(std::move(s));
  w->settle(2);
  return w;
}

void heapOf100(World& w, SceneObject& can) {
  for (int i = 0; i < 100; ++i) w.rt->scene()->copyOf(can, {0, -0.325f, 0}, Quat{});
}

// The first second after the hundred cans appear at one point, per step.
void BM_CanHeapFirstSecond(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SceneObject* can = nullptr;
    auto w = canFloor(can);
    heapOf100(*w, *can);
    state.ResumeTiming();
    for (int i = 0; i < 50; ++i) w->step();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_CanHeapFirstSecond)->Unit(benchmark::kMillisecond);

void BM_SleepingCanHeap(benchmark::State& state) {
  SceneObject* can = nullptr;
  auto w = canFloor(can);
  heapOf100(*w, *can);
  w->settle(600);
  for (auto _ : state) w->step();
  state.counters["awake"] = static_cast<double>(w->physics->awakeDynamicBodies());
  state.counters["contacts"] = static_cast<double>(w->physics->tracker().contacts().size());
}
BENCHMARK(BM_SleepingCanHeap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
