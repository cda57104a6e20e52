// The render scale follows the frame time: machines of different speed, simulated by what a
// frame costs at each scale, settle at the largest scale that holds 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/ScaleFollower.h"

namespace ow::render {
namespace {

struct Played {
  float scale = 1;
  int changes = 0;
  double secondsAtFull = 0;
};

// Feeds `seconds` of frames, each as long as `cost` says for the scale in use (a display that
// paces frames shows none shorter than `paced`).
Played play(ScaleFollower& f, double seconds, const std::function<double(float)>& cost, double paced = 0) {
  Played r;
  std::string why;
  for (double t = 0; t < seconds;) {
    const double frame = std::max(cost(f.scale()), paced);
    t += frame;
    if (f.scale() == 1.0f) r.secondsAtFull += frame;
    if (f.frame(frame, why)) {
      ++r.changes;
      EXPECT_FALSE(why.empty());
    }
  }
  r.scale = f.scale();
  return r;
}

// A frame's cost: a part for the draws, a part for every pixel.
std::function<double(float)> machine(double draws, double pixelsAtFull) {
  return [=](float s) { return draws + pixelsAtFull * s * s; };
}

TEST(ScaleFollower, SettlesAtTheLargestScaleThatHoldsTheRate) {
  struct Case {
    const char* what;
    double draws, pixels, paced;
    float settles;
  };
  const Case cases[] = {
      {"a fast machine stays at full size", 0.004, 0.006, 0, 1.0f},
      {"a fast machine on a paced display", 0.004, 0.006, 1.0 / 60, 1.0f},
      {"full size a little too slow", 0.004, 0.0145, 0, 0.85f},
      {"a slow machine", 0.006, 0.023, 0, 0.67f},
      {"a very slow one goes no lower than the ladder", 0.02, 0.04, 0, 0.5f},
  };
  for (const Case& c : cases) {
    ScaleFollower f;
    Played r = play(f, 120, machine(c.draws, c.pixels), c.paced);
    EXPECT_EQ(r.scale, c.settles) << c.what;
    // Tries that fail wait longer each time: few changes in two minutes.
    EXPECT_LE(r.changes, 12) << c.what;
  }
}

TEST(ScaleFollower, StepsDownUnderLoadAndBackUpWhenItPasses) {
  ScaleFollower f;
  EXPECT_EQ(play(f, 5, machine(0.004, 0.006)).changes, 0) << "no change while the frames fit";
  Played loaded = play(f, 10, machine(0.012, 0.02));
  EXPECT_LT(loaded.scale, 1.0f);
  EXPECT_EQ(loaded.scale, ScaleFollower::kLadder[ScaleFollower::kSteps - 1]) << "as low as it must";
  for (double paced : {0.0, 1.0 / 60}) {
    ScaleFollower g;
    play(g, 10, machine(0.012, 0.02));
    ASSERT_LT(g.scale(), 1.0f);
    Played after = play(g, 60, machine(0.004, 0.006), paced);
    EXPECT_EQ(after.scale, 1.0f) << "back to full size once the load passed, paced " << paced;
  }
}

TEST(ScaleFollower, HitchesAndAFewSlowFramesChangeNothing) {
  ScaleFollower f;
  std::string why;
  int changes = 0;
  for (int i = 0; i < 600; ++i) {
    double frame = 0.01;
    if (i % 100 == 50) frame = 0.6;  // a load, the app coming back
    if (i % 30 < 5) frame = 0.03;    // a few slow frames in every half second
    if (i == 7) frame = -1;          // nonsense from a clock
    if (i == 8) frame = std::nan("");
    changes += f.frame(frame, why);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(f.scale(), 1.0f);
}

}  // namespace
}  // namespace ow::render
