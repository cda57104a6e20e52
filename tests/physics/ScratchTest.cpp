#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include "physics/PhysicsFixture.h"
namespace ow::test {
TEST(Scratch, Heap) {
  PhysicsHarness h;
  h.floor("Floor", -0.5f, {16.8f, 0, 84.9f});
  SceneObject& t = h.scene->createTemplate("Can");
  Collider& c = t.add<Collider>(); c.shape = "cylinder"; c.radius = 0.033f; c.height = 0.12f;
  Body& b = t.add<Body>(); b.mass = 0.35f; b.friction = 0.5f; b.restitution = 0.2f;
  h.load(); h.steps(2);
  std::vector<SceneObject*> cans;
  for (int i = 0; i < 100; ++i) cans.push_back(h.scene->copyOf(t, {16.8f, -0.325f, 84.914f}, Quat{}).get());
  for (int k = 0; k < 50; ++k) {
    auto t0 = std::chrono::steady_clock::now();
    h.steps(k < 10 ? 1 : 10);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    float spread = 0, vmax = 0, ymax = -9;
    for (SceneObject* o : cans) { Vec3 p = o->position(); spread = std::max(spread, length(Vec3{p.x-16.8f,0,p.z-84.914f})); vmax = std::max(vmax, length(o->find<Body>()->velocity)); ymax = std::max(ymax, p.y); }
    std::printf("k=%d steps=%llu spread=%.3f vmax=%.3f ymax=%.3f awake=%zu us=%.0f\n", k, (unsigned long long)h.bullet->steps(), spread, vmax, ymax, h.bullet->awakeDynamicBodies(), us);
  }
}
}
