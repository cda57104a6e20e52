// The underway: on the player's contact, on an abnormal station, the lights go out (kind 0),
// the train turns dirty (2), the lights turn red (4) or the posters turn to horror (5); every
// new contact repeats it. Its trigger volume only writes a line per overlap event.
#include <gtest/gtest.h>

#include "Script/UnderwayManager.h"
#include "platform/render/Light.h"
#include "triggers/TriggerWorld.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

// Lamps are compared with this value through EXPECT_EQ and no tolerance is given here, so the
// expected red has to be written as the same float the manager sets.
constexpr Rgba kRed{0.54509807f, 0, 0, 1};
// The lamps' starting colour differs from kRed and from the plain white used for repainting, so a
// lamp that was left alone can be told from one that was painted.
constexpr Rgba kWarm{1, 0.96f, 0.88f, 1};

// Members are built in the order written, and later ones use earlier ones: the clips come from
// assets, and the scenario and the objects come from the harness, so reordering them breaks the
// setup. Both colliders sit on the one object: touching wall raises contact events, while
// overlapping volume raises trigger events.
struct Underway {
  test::Assets assets;
  test::Harness h;
  test::ScenarioScene scenario{h, {.running = false}};
  SceneObject& object = h.object("Underway");
  UnderwayManager& manager = object.add<UnderwayManager>();
  Collider& wall = object.add<Collider>();
  Collider& volume = test::addVolume(object);
  // Stays null when the fixture is built with false, so a test that does so must not read the
  // history through it.
  AudioSource* audio = nullptr;
  Ref<AudioClip> lightsOut = assets.clip("lights out");
  Ref<AudioClip> redDrone = assets.clip("red light");

  explicit Underway(bool withAudio = true) {
    if (withAudio) audio = &object.add<AudioSource>();
    // The order matters: kind 0 is expected to sound entry 0 and kind 4 entry 1, so a list with a
    // single entry is enough for kind 0 only.
    manager.arrAudio = {lightsOut, redDrone};
  }
  // Call this after the objects are added and before the station is set. The log is cleared last,
  // so whatever loading and registering write is not counted against the contact under test.
  void load() {
    h.load();
    scenario.registerIt();
    h.clearLog();
  }
  // A fresh contact: it begins on the next physics step and ends on the one after.
  void contact(Collider& who) {
    // Touching and separating each need a frame of one physics step before the manager hears of
    // them. Ending the contact here is what makes the next call a new begin rather than a
    // continue.
    h.physics->touch(who, wall);
    h.frame(test::kStep);
    h.physics->separate(who, wall);
    h.frame(test::kStep);
  }
};

// A lamp tagged "Light" with its own light, as the scene's light groups hold them.
Light& lamp(test::Harness& h, const std::string& name, SceneObject* parent = nullptr,
            const char* tag = "Light") {
  // Tag and light go on the same object by default. Passing another tag or a parent gives the
  // lamps that the red light must pass over.
  SceneObject& o = h.object(name, parent);
  o.setTag(tag);
  Light& l = o.add<Light>();
  l.colour = kWarm;
  return l;
}

// Each name misses "Player" by case, a space, a suffix or altogether, and each is tried with all
// four kinds that would show something for the player. A fresh world per round keeps one case from
// hiding another.
TEST(Underway, OnlyAnObjectNamedExactlyPlayerCountsAndOthersWriteNothing) {
  for (const char* name :
       {"player", "PLAYER", "Player ", " Player", "Player1", "Player(Clone)", "Crate", ""}) {
    for (std::int32_t kind : {0, 2, 4, 5}) {
      SCOPED_TRACE(testing::Message() << "other \"" << name << "\", kind " << kind);
      Underway u;
      Light& light = lamp(u.h, "Lamp");
      Collider& other = test::addWalker(u.h, name);
      u.load();
      u.scenario.setStation(true, kind);
      // Taken after the station is set, so the comparison below covers the contact alone and not
      // the setup.
      auto before = u.scenario.stationState();
      u.contact(other);
      EXPECT_TRUE(u.h.lines().empty());
      EXPECT_EQ(u.scenario.stationState(), before);
      EXPECT_TRUE(u.audio->history.empty());
      EXPECT_EQ(light.colour, kWarm);
    }
  }
}

// On a normal station the kind left from an earlier station means nothing; on an abnormal one
// only the underway's four kinds show here.
TEST(Underway, ANormalStationOrAKindOfElsewhereShowsNothing) {
  struct Case {
    bool abnormal;
    std::int32_t kind;
  };
  std::vector<Case> cases;
  // The four kinds that do show on an abnormal station are used here with the flag off, which
  // proves that the flag is tested and not just the kind.
  for (std::int32_t k : {0, 2, 4, 5, 99}) cases.push_back({false, k});
  // The gaps between the underway's kinds, plus values beyond both ends such as -1 and 100, must
  // fall through without an effect or a line.
  for (std::int32_t k : {1, 3, 6, 7, 8, 9, 10, 11, 12, 99, 100, -1}) cases.push_back({true, k});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.abnormal ? "abnormal" : "normal") << " station, kind " << c.kind);
    Underway u;
    Light& light = lamp(u.h, "Lamp");
    Collider& player = test::addWalker(u.h);
    u.load();
    u.scenario.setStation(c.abnormal, c.kind);
    auto before = u.scenario.stationState();
    u.contact(player);
    EXPECT_TRUE(u.h.lines().empty());
    EXPECT_EQ(u.scenario.stationState(), before);
    EXPECT_TRUE(u.audio->history.empty());
    EXPECT_EQ(light.colour, kWarm);
  }
}

// The spy looks at the lights from inside the sound call, which is the only way to see the order:
// after the frame both the sound and the darkness are already there.
TEST(Underway, KindZeroSoundsThenPutsTheLightsOutOnEveryNewContact) {
  Underway u;
  test::AudioSpy& spy = test::AudioSpy::on(*u.h.rt);
  Collider& player = test::addWalker(u.h);
  u.load();
  u.scenario.setStation(true, 0);
  std::vector<bool> litWhenSounding;
  spy.onOneShot = [&](AudioSource&, AudioClip&) {
    // One entry per sound, true only if all three lights are still on at that moment. If even one
    // went out before the sound, the entry would be false.
    litWhenSounding.push_back(u.scenario.platformLight->activeSelf() && u.scenario.exitLight->activeSelf() &&
                              u.scenario.underwayLight->activeSelf());
  };

  u.h.physics->touch(player, u.wall);
  u.h.frames(5, test::kStep);  // a begin and four continues: one showing
  ASSERT_EQ(u.audio->history.size(), 1u);
  EXPECT_EQ(u.audio->history[0].action, AudioSource::Action::OneShot);
  EXPECT_EQ(u.audio->history[0].clip, u.lightsOut);
  EXPECT_EQ(litWhenSounding, (std::vector<bool>{true})) << "the sound comes before the lights go out";
  EXPECT_FALSE(u.scenario.platformLight->activeSelf());
  EXPECT_FALSE(u.scenario.exitLight->activeSelf());
  EXPECT_FALSE(u.scenario.underwayLight->activeSelf());

  // The lights back on (as a station reset would), then a second contact: sound, lights out.
  u.h.physics->separate(player, u.wall);
  // The end of the contact has to be stepped through before the next touch, so that the touch
  // counts as new.
  u.h.frame(test::kStep);
  // Without this the lights would still be out from the first contact, the second entry would be
  // false, and the darkness checks below would prove nothing.
  u.scenario.scenario->LightOn();
  u.h.physics->touch(player, u.wall);
  u.h.frame(test::kStep);
  EXPECT_EQ(u.audio->count(AudioSource::Action::OneShot), 2u);
  EXPECT_EQ(litWhenSounding, (std::vector<bool>{true, true}));
  EXPECT_FALSE(u.scenario.platformLight->activeSelf());
  EXPECT_FALSE(u.scenario.exitLight->activeSelf());
  EXPECT_FALSE(u.scenario.underwayLight->activeSelf());
  EXPECT_TRUE(u.h.lines().empty()) << "kind 0 writes nothing";
}

// Four lamps must keep their colour, each for its own reason: switched off itself, active under a
// parent that is off, not tagged, or untagged below a tagged object. The last one shows that the
// light is looked up on the tagged object and not among its children.
TEST(Underway, KindFourLogsSoundsAndPaintsOnlyActiveTaggedLampsOwnLightsRed) {
  Underway u;
  test::AudioSpy& spy = test::AudioSpy::on(*u.h.rt);
  Light& a = lamp(u.h, "LampA");
  Light& b = lamp(u.h, "LampB");
  Light& off = lamp(u.h, "LampOff");
  off.object().setActive(false);
  SceneObject& darkGroup = u.h.object("DarkGroup");
  darkGroup.setActive(false);
  Light& underDark = lamp(u.h, "LampUnderDark", &darkGroup);
  Light& untagged = lamp(u.h, "Spot", nullptr, "Untagged");
  SceneObject& bare = u.h.object("BareFixture");  // tagged, but carries no light itself
  bare.setTag("Light");
  Light& childOfBare = lamp(u.h, "Bulb", &bare, "Untagged");
  // Set by hand so that a painter that replaced or reset the whole light, and not just its colour,
  // would be noticed.
  a.intensity = 0.7f;
  a.range = 9;
  Collider& player = test::addWalker(u.h);
  u.load();
  u.scenario.setStation(true, 4);
  std::vector<Lines> linesWhenSounding;
  std::vector<Rgba> lampWhenSounding;
  // Copies the log and the lamp's colour at the moment of the sound. One log line and a warm lamp
  // there fix the order as line, sound, paint.
  spy.onOneShot = [&](AudioSource&, AudioClip&) {
    linesWhenSounding.push_back(u.h.lines());
    lampWhenSounding.push_back(a.colour);
  };
  auto before = u.scenario.stationState();

  u.contact(player);
  EXPECT_EQ(u.h.lines(), (Lines{"RED LIGHT"}));
  ASSERT_EQ(u.audio->history.size(), 1u);
  EXPECT_EQ(u.audio->history[0].action, AudioSource::Action::OneShot);
  EXPECT_EQ(u.audio->history[0].clip, u.redDrone);
  EXPECT_EQ(linesWhenSounding, (std::vector<Lines>{{"RED LIGHT"}})) << "the line, then the sound";
  EXPECT_EQ(lampWhenSounding, (std::vector<Rgba>{kWarm})) << "the sound, then the colour";
  EXPECT_EQ(a.colour, kRed);
  EXPECT_EQ(b.colour, kRed);
  EXPECT_EQ(a.intensity, 0.7f) << "only the colour changes";
  EXPECT_EQ(a.range, 9.0f);
  for (Light* kept : {&off, &underDark, &untagged, &childOfBare})
    EXPECT_EQ(kept->colour, kWarm) << kept->object().name();
  EXPECT_EQ(u.scenario.stationState(), before) << "nothing else of the station changes";

  // Repainted white (as a station reset would) and one lamp switched on: the next contact
  // writes the line, sounds and paints again, the newly active lamp included.
  a.colour = b.colour = Rgba{1, 1, 1, 1};
  // A lamp skipped by the first contact is painted by the second, so the manager has to look for
  // lamps on each contact and cannot keep the list it found first.
  off.object().setActive(true);
  u.h.clearLog();
  u.contact(player);
  EXPECT_EQ(u.h.lines(), (Lines{"RED LIGHT"}));
  EXPECT_EQ(u.audio->count(AudioSource::Action::OneShot), 2u);
  EXPECT_EQ(u.audio->history[1].clip, u.redDrone);
  EXPECT_EQ(a.colour, kRed);
  EXPECT_EQ(b.colour, kRed);
  EXPECT_EQ(off.colour, kRed);
  EXPECT_EQ(underDark.colour, kWarm);
}

// The line and the sound come before the painting, so having nothing to paint must not hold them
// back.
TEST(Underway, KindFourWithNoTaggedLampStillLogsAndSounds) {
  Underway u;
  Collider& player = test::addWalker(u.h);
  u.load();
  u.scenario.setStation(true, 4);
  u.contact(player);
  EXPECT_EQ(u.h.lines(), (Lines{"RED LIGHT"}));
  EXPECT_EQ(u.audio->count(AudioSource::Action::OneShot), 1u);
}

TEST(Underway, KindsTwoAndFiveChangeTheTrainOrThePostersSilentlyOnEveryContact) {
  for (std::int32_t kind : {2, 5}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Underway u;
    Collider& player = test::addWalker(u.h);
    u.load();
    u.scenario.setStation(true, kind);
    // The state before the contact serves as the reference for the half that the kind must leave
    // alone: the posters for kind 2, the train for kind 5.
    auto normal = u.scenario.stationState();
    u.contact(player);
    auto shown = u.scenario.stationState();
    if (kind == 2) {
      EXPECT_EQ(shown.train, u.scenario.dirtyTex);
      EXPECT_EQ(shown.posters, normal.posters);
    } else {
      EXPECT_EQ(shown.train, normal.train);
      // Checks only that each poster now has a texture, not which one.
      for (auto& p : shown.posters) EXPECT_TRUE(p.present());
    }
    EXPECT_TRUE(u.audio->history.empty());
    EXPECT_TRUE(u.h.capture->texts(LogLevel::Info).empty());

    // Undone by hand; the next contact shows it again.
    u.scenario.trainMat->setTexture("_MainTex", {});
    for (Material* m : u.scenario.posterMats) m->setTexture("_MainTex", {});
    u.contact(player);
    EXPECT_EQ(u.scenario.stationState(), shown);
  }
}

// The station is set to kind 0, which would sound and darken on a contact, so silence on the
// abnormal round proves that overlaps do not take the contact's path.
TEST(Underway, EachOverlapEventWritesOneLineForAnyoneAndShowsNothing) {
  for (bool abnormal : {false, true}) {
    SCOPED_TRACE(abnormal ? "abnormal station" : "normal station");
    Underway u;
    Collider& player = test::addWalker(u.h);
    Collider& crate = u.h.object("Crate").add<Collider>();
    u.load();
    u.scenario.setStation(abnormal, 0);
    auto before = u.scenario.stationState();
    u.h.physics->overlap(player, u.volume);
    u.h.frame(test::kStep);
    // The crate enters one step after the player, which fixes the order of the first two lines.
    // The frames spent inside the volume add none, so two visitors give four lines: two begins,
    // then two ends.
    u.h.physics->overlap(crate, u.volume);
    u.h.frames(4, test::kStep);
    u.h.physics->leave(player, u.volume);
    u.h.physics->leave(crate, u.volume);
    u.h.frames(3, test::kStep);
    EXPECT_EQ(
        u.h.lines(),
        (Lines{"Underway 오브젝트가 Player 와 충돌했습니다.", "Underway 오브젝트가 Crate 와 충돌했습니다.",
               "Underway 오브젝트가 Player 와 떨어졌습니다.", "Underway 오브젝트가 Crate 와 떨어졌습니다."}));
    EXPECT_EQ(u.scenario.stationState(), before);
    EXPECT_TRUE(u.audio->history.empty());
  }
}

// What the scene leaves out ends that contact at that point, with one error line; what came
// before stays done, and the next contact tries again.
TEST(Underway, AMissingPieceEndsTheContactWithOneErrorLine) {
  {
    SCOPED_TRACE("no scenario registered");
    Underway u;
    Collider& player = test::addWalker(u.h);
    u.load();
    u.scenario.setStation(true, 0);
    // Drops only the registered reference. The station set above stays as it was, which is why the
    // later contact shows kind 0 without setting it again.
    ScenarioManager::instance.reset();
    u.contact(player);
    EXPECT_EQ(u.h.errors().size(), 1u);
    EXPECT_TRUE(u.audio->history.empty());
    u.scenario.registerIt();
    u.contact(player);
    EXPECT_FALSE(u.scenario.platformLight->activeSelf()) << "back once the scenario is there";
    // The log is not cleared in between, so a count still at one means that the second contact
    // added no error.
    EXPECT_EQ(u.h.errors().size(), 1u);
  }
  {
    SCOPED_TRACE("one clip only, kind 4");
    Underway u;
    Light& l = lamp(u.h, "Lamp");
    // Entry 1, the clip for kind 4, is now missing. The line is written before the clip is needed
    // and the paint comes after it, so the line appears and the lamp stays warm.
    u.manager.arrAudio = {u.lightsOut};
    Collider& player = test::addWalker(u.h);
    u.load();
    u.scenario.setStation(true, 4);
    u.contact(player);
    EXPECT_EQ(u.h.capture->texts(LogLevel::Info), (Lines{"RED LIGHT"}));
    EXPECT_EQ(u.h.errors().size(), 1u);
    EXPECT_EQ(l.colour, kWarm);
  }
  {
    SCOPED_TRACE("no audio source, kind 0");
    // Here u.audio is null, so the test looks at the error count and the lights instead of the
    // sound history.
    Underway u(false);
    Collider& player = test::addWalker(u.h);
    u.load();
    u.scenario.setStation(true, 0);
    u.contact(player);
    EXPECT_EQ(u.h.errors().size(), 1u);
    EXPECT_TRUE(u.scenario.platformLight->activeSelf()) << "the call ended before the lights";
  }
}

}  // namespace
}  // namespace ow
