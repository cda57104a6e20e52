// Where a sound is heard from: the listener rides on the camera, spatial sources on their
// objects (or a clip on the object the scene places it at), and a sound beyond its source's
// range is gone.
#include "AudioFixture.h"
#include "platform/audio/ClipVoice.h"

namespace ow::test {
namespace {

enum class Side { Left, Right, Centre, Silent };

struct Placement {
  const char* what;
  Vec3 cameraEuler;
  Vec3 sourceAt;
  Side heard;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }

class SpatialTest : public AudioTest, public ::testing::WithParamInterface<Placement> {};

Side sideOf(const Heard& heard) {
  const double l = heard.leftLevel(), r = heard.rightLevel();
  if (std::max(l, r) < kSilent) return Side::Silent;
  if (r > 1.5 * l) return Side::Right;
  if (l > 1.5 * r) return Side::Left;
  return Side::Centre;
}

const char* name(Side s) {
  switch (s) {
    case Side::Left:
      return "left";
    case Side::Right:
      return "right";
    case Side::Centre:
      return "centre";
    case Side::Silent:
      return "silent";
  }
  return "?";
}

TEST_P(SpatialTest, IsHeardFromWhereItIsSeenFromTheCamera) {
  const Placement& p = GetParam();
  camera(p.cameraEuler);
  AudioSource& s = source("Train", p.sourceAt, true);
  s.range = 40;
  s.clip = clip("rumble", tone(5.0f));
  h.load();
  s.play();
  h.frame();
  listen(0.05);
  EXPECT_STREQ(name(sideOf(listen(0.2))), name(p.heard));
}

// Forward is +z, right is +x; a positive yaw turns forward toward the right.
INSTANTIATE_TEST_SUITE_P(
    Placements, SpatialTest,
    ::testing::Values(
        Placement{"right of the camera", {}, {5, 0, 0}, Side::Right},
        Placement{"left of the camera", {}, {-5, 0, 0}, Side::Left},
        Placement{"straight ahead", {}, {0, 0, 5}, Side::Centre},
        Placement{"camera turned round", {0, 180, 0}, {5, 0, 0}, Side::Left},
        Placement{"camera turned right, source ahead", {0, 90, 0}, {5, 0, 0}, Side::Centre},
        Placement{"camera turned right, source behind the start", {0, 90, 0}, {0, 0, -5}, Side::Right},
        Placement{"beyond its range", {}, {45, 0, 0}, Side::Silent}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(AudioTest, ASpatialSoundFollowsItsObjectAndTheListenerFollowsTheCamera) {
  SceneObject& cam = camera();
  AudioSource& s = source("Door", {5, 0, 0}, true);
  s.clip = clip("creak", tone(5.0f));
  h.load();
  s.play();
  h.frame();
  listen(0.05);
  EXPECT_EQ(sideOf(listen(0.2)), Side::Right);
  s.object().setPosition({-5, 0, 0});
  h.frame();
  listen(0.05);
  EXPECT_EQ(sideOf(listen(0.2)), Side::Left);
  // The player walks past it: now it is on the player's right again.
  cam.setPosition({-10, 0, 0});
  h.frame();
  listen(0.05);
  EXPECT_EQ(sideOf(listen(0.2)), Side::Right);
}

TEST_F(AudioTest, ANonSpatialSoundIsTheSameOnBothSidesWhereverThingsAre) {
  camera({0, 70, 0});
  AudioSource& s = source("Scenario", {30, 0, 2}, false);
  s.clip = clip("chime", tone(5.0f));
  h.load();
  s.play();
  h.frame();
  listen(0.05);
  const Heard heard = listen(0.2);
  EXPECT_GT(heard.level(), kAudible);
  EXPECT_NEAR(heard.leftLevel(), heard.rightLevel(), heard.level() * 0.02);
}

TEST_F(AudioTest, FartherIsQuieterWithinTheRange) {
  camera();
  AudioSource& near = source("Near", {0, 0, 5}, true);
  h.load();
  near.clip = clip("hum", tone(5.0f));
  near.play();
  h.frame();
  listen(0.05);
  const double atFive = listen(0.2).level();
  near.object().setPosition({0, 0, 30});
  h.frame();
  listen(0.05);
  const double atThirty = listen(0.2).level();
  EXPECT_GT(atThirty, kAudible / 10);
  EXPECT_LT(atThirty, atFive * 0.5);
}

// One speaker in the middle plays the growl and the creak, yet each is heard from its own thing,
// once-off or as its clip, and follows it; the speaker's other clips stay where the speaker is.
struct PlacedCase {
  const char* what;
  bool placedClip, asItsClip;
  Side heard, heardOnceMoved;
};

void PrintTo(const PlacedCase& c, std::ostream* os) { *os << c.what; }

class PlacedClipTest : public AudioTest, public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedClipTest, IsHeardFromTheObjectTheScenePlacesItAtWhicheverSourcePlaysIt) {
  const PlacedCase& c = GetParam();
  camera();
  AudioSource& speaker = source("Scenario", {}, false);
  Ref<AudioClip> growl = clip("growl", tone(5.0f)), chime = clip("chime", tone(5.0f));
  SceneObject& zombie = h.object("Zombie");
  zombie.setPosition({5, 0, 0});
  zombie.setActive(false);  // shown only as it growls; the place holds all the same
  ClipVoice& voice = zombie.add<ClipVoice>();
  voice.clip = growl;
  voice.placed = true;
  SceneObject& elsewhere = h.object("Elsewhere");
  elsewhere.setPosition({5, 0, 0});
  elsewhere.add<ClipVoice>().clip = chime;  // named there, not placed there
  h.load();
  const Ref<AudioClip>& played = c.placedClip ? growl : chime;
  if (c.asItsClip) {
    speaker.clip = played;
    speaker.play();
  } else {
    speaker.playOneShot(played);
  }
  h.frame();
  listen(0.05);
  EXPECT_STREQ(name(sideOf(listen(0.2))), name(c.heard));
  zombie.setPosition({-5, 0, 0});
  elsewhere.setPosition({-5, 0, 0});
  h.frame();
  listen(0.05);
  EXPECT_STREQ(name(sideOf(listen(0.2))), name(c.heardOnceMoved));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, PlacedClipTest,
    ::testing::Values(PlacedCase{"placed, once", true, false, Side::Right, Side::Left},
                      PlacedCase{"placed, as its clip", true, true, Side::Right, Side::Left},
                      PlacedCase{"not placed, once", false, false, Side::Centre, Side::Centre},
                      PlacedCase{"not placed, as its clip", false, true, Side::Centre, Side::Centre}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace ow::test
