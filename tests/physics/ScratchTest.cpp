/*
 * Plays one bot run in up to 60 slices and prints, for each, its wall-clock cost beside the
 * scenario's state and the physics stage's body, piece and contact counts. Nothing is asserted
 * beyond the start: the numbers are there to be read, and the loop stops early once the runtime
 * reports the run finished.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include "Script/ScenarioManager.h"
#include "game/GameRun.h"
#include "platform/physics/bullet/BulletPhysics.h"
namespace ow {
TEST(Scratch, Profile) {
  Options o = test::bot("perfect", 7);
  o.untilExit = true;
  test::GameRun g(o);
  ASSERT_TRUE(g.start());
  auto* bp = dynamic_cast<BulletPhysics*>(g.rt().physics());
  for (int k = 0; k < 60; ++k) {
    auto t0 = std::chrono::steady_clock::now();
    g.run(10);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ScenarioManager* s = ScenarioManager::instance.get();
    // A station of -1 means there was no scenario manager at that moment.
    std::printf("t=%4.0f ms=%6.1f station=%d ride=%d dyn=%zu awake=%zu pieces=%zu contacts=%zu\n", g.rt().time().gameTime, ms, s ? s->station_num : -1,
                s ? (s->departure_metro1 || s->departure_metro2) : 0, bp->dynamicBodiesInWorld(), bp->awakeDynamicBodies(), bp->piecesInWorld(), bp->tracker().contacts().size());
    if (g.rt().runFinished()) break;
    if (k == 22 || k == 26) for (auto& obj : g.rt().scene()->objects()) {
      if (!obj->alive() || obj->name() != "Can" || !bp->simulated(*obj)) continue;
      Vec3 p = obj->position(); Vec3 v = obj->find<Body>()->velocity;
      std::printf("  can at %.2f %.3f %.2f parent=%s v=%.3f %.3f %.3f awake=%d\n", p.x, p.y, p.z, obj->parent() ? obj->parent()->name().c_str() : "-", v.x, v.y, v.z, bp->awake(*obj));
    }
  }
}
}
