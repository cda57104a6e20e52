// The player walks, runs, turns and looks from the virtual pad, through the same input stage as
// every other source, on the real physics; it keeps walking right under a turned and scaled
// parent, and one who falls out of the world is put back. Its feet sound at its pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/VirtualPad.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/StepSurface.h"

namespace ow::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plain pointers into the harness's scene, usable only while that harness lives.
struct Kit {
  SceneObject* player;
  SceneObject* camera;
  PlayerController* controller;
};

// Call it before load(): the controller looks for its camera by tag, so the tagged child has to be
// there by then.
Kit makePlayer(PhysicsHarness& h, Vec3 feet, float yaw) {
  Kit k;
  k.player = &h.player(feet);
  k.player->setEulerDegrees({0, yaw, 0});
  k.controller = &k.player->add<PlayerController>();
  // A standing player's origin is about 0.9 above the floor, so one unit above the feet means a
  // short drop onto it.
  k.controller->respawnPoint = {feet.x, feet.y + 1, feet.z};
  k.camera = &h.object("PlayerCamera", k.player);
  k.camera->setTag("MainCamera");
  k.camera->setLocalPosition({0, 0.7f, 0});
  k.camera->add<CameraRig>();
  return k;
}

// Goes through install() on each call. The tests count on getting the same pad back, since one
// call sets the look and the next the stick.
VirtualPad& pad(PhysicsHarness& h) { return InputStage::install(*h.rt).pad(); }

// Height is dropped so that settling or falling never counts as walking.
Vec3 flatDelta(Vec3 a, Vec3 b) { return {b.x - a.x, 0, b.z - a.z}; }

TEST(PlayerController, WalksRunsAndTurnsFromThePad) {
  PhysicsHarness h;
  h.floor("Floor", 0, {0, 0, 0}, 80);
  Kit k = makePlayer(h, {0, 0, 0}, 90);  // facing +x
  h.load();
  h.frames(30, kFrame);
  EXPECT_EQ(k.controller->camera.get(), k.camera) << "found its camera by the tag";

  struct Case {
    const char* what;
    float moveX, moveY, lookX;
    bool run;
    Vec3 direction;
    float speed;
  };
  // The cases share one player and depend on their order. Yaw starts at 90, the third case adds
  // 90, and the later ones keep 180, where forward is -z and the player's own +x is the world's
  // -x. Unlimited, the diagonal would cover 1.6 times 1.41, about 2.26.
  const Case cases[] = {
      {"walk forward", 0, 1, 0, false, {1, 0, 0}, 1.6f},
      {"run forward", 0, 1, 0, true, {1, 0, 0}, 3.2f},
      {"turn a quarter, walk", 0, 1, 90, false, {0, 0, -1}, 1.6f},
      {"strafe to its own +x", 1, 0, 0, false, {-1, 0, 0}, 1.6f},
      {"walk back", 0, -1, 0, false, {0, 0, 1}, 1.6f},
      {"diagonal is no faster", 1, 1, 0, false, normalised({-1, 0, -1}), 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The look is used up by the first frame, while the stick and the run button stay held through
    // both stretches below.
    pad(h).look(c.lookX, 0);
    pad(h).move(c.moveX, c.moveY);
    pad(h).holdRun(c.run);
    h.frames(15, kFrame);  // get going
    const Vec3 from = k.player->position();
    h.frames(60, kFrame);
    const Vec3 d = flatDelta(from, k.player->position());
    // Sixty frames make one second, so the distance covered is the speed itself.
    EXPECT_NEAR(length(d), c.speed, 0.08f);
    // A cosine of 0.995 allows a little under 6 degrees off course.
    EXPECT_GT(dot(normalised(d), c.direction), 0.995f);
    EXPECT_NEAR(k.player->position().y, 0.9f, 0.03f) << "on its feet";
  }
  pad(h).releaseAll();
  h.frames(15, kFrame);
  const Vec3 from = k.player->position();
  h.frames(30, kFrame);
  EXPECT_LT(length(flatDelta(from, k.player->position())), 0.01f) << "it stops when the stick is let go";
  // The remainder makes 180 and -180 the same heading.
  EXPECT_NEAR(std::remainder(k.controller->yaw() - 180, 360.0f), 0, 0.01f);
}

TEST(PlayerController, LooksUpAndDownWithinTheLimit) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  Kit k = makePlayer(h, {0, 0, 0}, 0);
  h.load();
  pad(h).look(0, 30);
  h.frame(kFrame);
  EXPECT_NEAR(k.controller->pitch(), 30, 1e-4f);
  Vec3 sight = k.camera->rotation().rotate({0, 0, 1});
  // The sine of 30 degrees is 0.5, the height of a unit sight line pitched up that far.
  EXPECT_NEAR(sight.y, 0.5f, 1e-4f) << "positive pitch looks up";
  pad(h).look(0, 500);
  h.frame(kFrame);
  EXPECT_EQ(k.controller->pitch(), 80);
  pad(h).look(0, -1000);
  h.frame(kFrame);
  EXPECT_EQ(k.controller->pitch(), -80);
  EXPECT_TRUE(sameRotation(k.player->rotation(), Quat{})) << "pitch turns the camera only";
}

TEST(PlayerController, IgnoresTheSticksWhilePaused) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  Kit k = makePlayer(h, {0, 0, 0}, 0);
  h.load();
  h.frames(10, kFrame);
  h.rt->time().timeScale = 0;
  // A look counts once, so it is spent during the paused frames; the stick below stays held and
  // takes effect when time runs again.
  pad(h).look(45, 20);
  pad(h).move(0, 1);
  h.frames(10, kFrame);
  EXPECT_NEAR(k.controller->yaw(), 0, 1e-3f);
  EXPECT_EQ(k.controller->pitch(), 0);
  h.rt->time().timeScale = 1;
  h.frames(60, kFrame);
  // A full second at 1.6 would give 1.6; the lower bound leaves room for getting up to speed.
  EXPECT_GT(k.player->position().z, 1.0f) << "the held stick walks on once the game goes on";
}

TEST(PlayerController, WalksTheSameUnderATurnedAndScaledParent) {
  PhysicsHarness h;
  h.floor("Floor", 0, {0, 0, 0}, 80);
  SceneObject& base = h.object("Base1");
  base.setPosition({3, 0.2f, -2});
  base.setEulerDegrees({0, 30, 0});
  // Walking in the parent's units would double the ground speed to 3.2 and swing the course by 30
  // degrees, and both checks below would catch it.
  base.setLocalScale({2, 0.5f, 2});
  Kit k = makePlayer(h, {0, 0, 0}, 90);
  h.load();
  h.frames(10, kFrame);
  k.player->setParent(&base);  // as a train does while the player stands on its base
  h.frames(10, kFrame);
  EXPECT_NEAR(k.player->position().y, 0.9f, 0.03f);

  pad(h).move(0, 1);
  h.frames(15, kFrame);
  Vec3 from = k.player->position();
  h.frames(60, kFrame);
  Vec3 d = flatDelta(from, k.player->position());
  EXPECT_NEAR(length(d), 1.6f, 0.08f);
  EXPECT_GT(dot(normalised(d), Vec3{1, 0, 0}), 0.995f);

  pad(h).look(-90, 0);  // now facing +z, in the world
  h.frames(15, kFrame);
  from = k.player->position();
  h.frames(60, kFrame);
  d = flatDelta(from, k.player->position());
  EXPECT_NEAR(length(d), 1.6f, 0.08f);
  EXPECT_GT(dot(normalised(d), Vec3{0, 0, 1}), 0.995f);
  // The controller must get this right while still attached, not by leaving its parent.
  EXPECT_EQ(k.player->parent(), &base);
  EXPECT_NEAR(k.player->position().y, 0.9f, 0.03f);
}

TEST(PlayerController, OneWhoFallsOutIsPutBackAtRest) {
  PhysicsHarness h;
  h.floor("Platform", 0, {20, 0, 0}, 4);
  Kit k = makePlayer(h, {0, 3, 0}, 0);  // over nothing
  // Replaces the point makePlayer chose, which hangs over nothing here and would lead to one fall
  // after another.
  k.controller->respawnPoint = {20, 1.0f, 0};
  h.load();
  pad(h).move(0, 1);  // still walking as it goes over
  float lowest = 0;
  // Ten seconds at most, so a player who is never put back fails the assertion below instead of
  // looping for ever.
  for (int i = 0; i < 600 && k.controller->respawns() == 0; ++i) {
    h.frame(kFrame);
    lowest = std::min(lowest, k.player->position().y);
  }
  ASSERT_EQ(k.controller->respawns(), 1);
  EXPECT_LT(lowest, -29.0f) << "put back only once it had fallen out";
  EXPECT_NEAR(k.player->position().x, 20, 0.01f);
  // A stick still held would walk the player off the small platform during the next two seconds.
  pad(h).releaseAll();
  h.frames(120, kFrame);
  EXPECT_EQ(k.controller->respawns(), 1);
  EXPECT_NEAR(k.player->position().x, 20, 0.05f);
  EXPECT_NEAR(k.player->position().y, 0.9f, 0.03f) << "standing on the platform";
  // Speed kept from the fall would show here or as a second respawn.
  EXPECT_LT(length(k.player->find<Body>()->velocity), 0.05f);
}

// One step each stride it really covers on the ground: walking, running, and never while it
// stands, pushes against a wall, falls or waits out the pause.
TEST(PlayerController, ItsFeetSoundAtItsPaceOnlyWhileItReallyMoves) {
  enum class Where { OpenFloor, FacingAWall, OverNothing };
  struct Case {
    const char* what;
    float moveY;
    bool run, paused;
    Where where;
    float interval;  // seconds between steps; 0: none at all
    bool runningClip;
  };
  // The interval is stride over speed: 0.75 / 1.6 is about 0.47 s walking, 1.1 / 3.2 about 0.34 s
  // running.
  const Case cases[] = {
      {"walking", 1, false, false, Where::OpenFloor, 0.75f / 1.6f, false},
      {"walking backwards", -1, false, false, Where::OpenFloor, 0.75f / 1.6f, false},
      {"running", 1, true, false, Where::OpenFloor, 1.1f / 3.2f, true},
      {"standing", 0, false, false, Where::OpenFloor, 0, false},
      {"pushing against a wall", 1, false, false, Where::FacingAWall, 0, false},
      {"falling", 1, false, false, Where::OverNothing, 0, false},
      {"paused", 1, false, true, Where::OpenFloor, 0, false},
  };
  // Declared outside the loop so that the clips outlive each harness whose controller and history
  // refer to them.
  AudioClip walkClip{"Audio/footstep"}, runClip{"Audio/footstep_run"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsHarness h;
    if (c.where != Where::OverNothing) h.floor("Floor", 0, {0, 0, 0}, 80);
    if (c.where == Where::FacingAWall) h.box("Wall", {0, 1, 0.6f}, {4, 2, 0.2f});
    // The respawn point is then at 41, also over nothing, so being put back only starts another
    // fall and the player never lands.
    Kit k = makePlayer(h, {0, c.where == Where::OverNothing ? 40.0f : 0.0f, 0}, 0);
    k.controller->footstep = Ref<AudioClip>(walkClip);
    k.controller->runningFootstep = Ref<AudioClip>(runClip);
    AudioSource& feet = k.player->add<AudioSource>();
    h.load();
    h.frames(30, kFrame);  // settled on its feet
    if (c.paused) h.rt->time().timeScale = 0;
    pad(h).move(0, c.moveY);
    pad(h).holdRun(c.run);
    h.frames(60, kFrame);  // under way, or up against the wall
    // Steps made while getting under way are left out; only the steady pace is measured.
    const std::size_t before = feet.history.size();
    h.frames(360, kFrame);
    std::vector<double> at;
    for (std::size_t i = before; i < feet.history.size(); ++i) {
      EXPECT_EQ(feet.history[i].action, AudioSource::Action::OneShot);
      EXPECT_EQ(feet.history[i].clip.get(), c.runningClip ? &runClip : &walkClip);
      at.push_back(feet.history[i].time);
    }
    if (c.interval == 0) {
      EXPECT_TRUE(at.empty()) << at.size() << " steps";
      continue;
    }
    ASSERT_GE(at.size(), 3u);
    // The 360 frames last 6 s: about 12.8 walking steps or 17.5 running ones. One either way
    // depends on where in a stride the window opens.
    EXPECT_NEAR(double(at.size()), 6.0 / c.interval, 1.0);
    // Steps can only fall on frames, so a gap may be off by one frame, about 0.017 s.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.interval, 0.02);
  }
}

TEST(PlayerController, AWalksFirstStepComesHalfAStrideInAndWithoutAClipItWalksSilently) {
  PhysicsHarness h;
  h.floor("Floor", 0, {0, 0, 0}, 80);
  Kit k = makePlayer(h, {0, 0, 0}, 0);
  AudioClip walkClip{"Audio/footstep"};
  k.controller->footstep = Ref<AudioClip>(walkClip);  // and no running clip: running uses it
  AudioSource& feet = k.player->add<AudioSource>();
  h.load();
  h.frames(30, kFrame);
  pad(h).move(0, 1);
  pad(h).holdRun(true);
  int frames = 0;
  // The cap of two seconds turns a silent controller into a failed assertion. Half a running
  // stride takes about 0.17 s; a whole one would take 0.34 s and miss the tolerance below.
  while (feet.history.empty() && frames < 120) {
    h.frame(kFrame);
    ++frames;
  }
  ASSERT_EQ(feet.history.size(), 1u);
  EXPECT_EQ(feet.history[0].clip.get(), &walkClip);
  // Half of 1.1 m at 3.2 m/s, with a few frames to get up to speed.
  EXPECT_NEAR(frames * kFrame, 0.55 / 3.2, 0.1);

  // With neither clip set and the run still held, two more seconds must add no step and log no
  // error.
  k.controller->footstep = Ref<AudioClip>();
  const std::size_t steps = feet.history.size();
  h.frames(120, kFrame);
  EXPECT_EQ(feet.history.size(), steps);
  EXPECT_TRUE(h.errors().empty());
}

// Takes of a step follow each other without one ever following itself, each a little higher or
// lower and louder or softer; on a floor of its own (a box on the path) its own takes sound,
// and running with none of its own lands its walking ones harder.
TEST(PlayerController, StepsVaryTheirTakesAndSoundTheFloorTheyAreOn) {
  struct Case {
    const char* what;
    bool run;
    bool onFloor;  // the path lies inside the step surface
    int takes;     // of the list that should sound; from 1 a single clip
  };
  const Case cases[] = {
      {"walking on the tiles", false, false, 4},
      {"running on the tiles", true, false, 3},
      {"walking on the floor of its own", false, true, 3},
      {"running there: its walking takes", true, true, 3},
      {"a single take", false, false, 1},
  };
  std::vector<AudioClip> clips;
  clips.reserve(10);
  for (int i = 0; i < 10; ++i) clips.emplace_back("Audio/take" + std::to_string(i));
  auto list = [&](int from, int n) {
    List<Ref<AudioClip>> l;
    for (int i = from; i < from + n; ++i) l.push_back(Ref<AudioClip>(clips[std::size_t(i)]));
    return l;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsHarness h;
    h.floor("Floor", 0, {0, 0, 0}, 80);
    Kit k = makePlayer(h, {0, 0, 0}, 0);
    k.controller->footsteps = list(0, c.takes == 1 ? 1 : 4);
    k.controller->runningFootsteps = list(4, 3);
    // The other floor lies ahead or well away to one side.
    StepSurface& other = h.object("Concrete").add<StepSurface>();
    other.object().setPosition({c.onFloor ? 0.0f : 30.0f, 0, 10});
    other.size = {4, 4, 24};
    other.walk = list(7, 3);
    AudioSource& feet = k.player->add<AudioSource>();
    h.load();
    h.frames(30, kFrame);
    pad(h).move(0, 1);
    pad(h).holdRun(c.run);
    h.frames(420, kFrame);
    std::vector<const AudioSource::Event*> steps;
    for (const auto& e : feet.history)
      if (e.action == AudioSource::Action::OneShot) steps.push_back(&e);
    ASSERT_GE(steps.size(), 8u);
    const int first = c.onFloor ? 7 : c.run ? 4 : 0;
    std::set<const AudioClip*> heard;
    std::set<float> pitches, gains;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const AudioClip* clip = steps[i]->clip.get();
      heard.insert(clip);
      pitches.insert(steps[i]->pitch);
      gains.insert(steps[i]->gain);
      EXPECT_GE(clip, &clips[std::size_t(first)]);
      EXPECT_LT(clip, &clips[std::size_t(first + c.takes)]);
      if (c.takes > 1 && i > 0) {
        EXPECT_NE(clip, steps[i - 1]->clip.get()) << "step " << i;
      }
      EXPECT_NEAR(steps[i]->pitch, 1.0f, 0.061f);
      const float loudest = c.run && c.onFloor ? 1.15f : 1.0f;
      EXPECT_LE(steps[i]->gain, loudest + 1e-4f);
      EXPECT_GE(steps[i]->gain, 0.8f * loudest - 1e-4f);
    }
    EXPECT_EQ(heard.size(), std::size_t(c.takes)) << "every take comes round";
    EXPECT_GT(pitches.size(), steps.size() / 2) << "the pitch varies";
    EXPECT_GT(gains.size(), steps.size() / 2) << "the level varies";
  }
}

}  // namespace
}  // namespace ow::test
