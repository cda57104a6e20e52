// The station's look: the reset at every preparation, the anomaly setters, the posters and the
// station signs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "support/ScenarioScene.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

// The expected rotation is written in degrees and converted here; the comparison is between
// quaternions with a tolerance of 1e-4, so rounding in the conversion does not fail a test.
bool same(const Quat& a, Vec3 euler) { return sameRotation(a, Quat::fromEulerDegrees(euler), 1e-4f); }

// The index is the poster slot, in the order of posterMats and of posterTexture(slot), so
// reordering these entries changes what is expected of each material.
const char* const kNormalPosters[5] = {"Image/T_Advertisement_Metro_01", "Image/Guide",
                                       "Image/T_Advertisement_Metro_03", "Image/T_Advertisement_Metro_04",
                                       "Image/T_AdsLarge_01"};
const char* const kHorrorPosters[5] = {"Image/ab_ad01", "Image/ab_ad02", "Image/ab_ad05", "Image/ab_ad06",
                                       "Image/ab_ad08"};

// The order of the members matters: the scene is built on the harness, and m is bound through the
// scene's scenario pointer. The constructor loads first and clears the log last, so errors() in a
// test tells of that test's own actions and not of start-up.
struct Loaded {
  test::Harness h;
  test::ScenarioScene s{h};
  ScenarioManager& m = *s.scenario;
  Loaded() {
    h.load();
    m.station_num = 4;
    h.clearLog();
  }
  // Fixes the draws of one preparation: the roll comes first, then the kind. In these tests roll
  // 75 gives a normal station, while roll 1 with kind 6 gives the big poor man. Clearing the queue
  // afterwards keeps a value that was not drawn from leaking into a later draw.
  void prepare(std::int32_t roll, std::int32_t kind = 0) {
    h.rt->random().queue(roll);
    h.rt->random().queue(kind);
    m.setNewStation();
    h.rt->random().clearQueue();
  }
};

// Compares the materials and the scenario's own record of the poster textures with the same five
// paths. Taking the array by reference to exactly five elements makes a list of another length a
// compile error.
void expectPosters(const test::ScenarioScene& s, const char* const (&paths)[5]) {
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(test::texturePath(*s.posterMats[slot], "_MainTex"), paths[slot]);
    EXPECT_EQ(test::texturePath(*s.posterMats[slot], "_EmissionMap"), paths[slot]);
    // Guards the dereference on the next line. A failed ASSERT leaves this helper alone; the
    // calling test carries on.
    ASSERT_TRUE(s.scenario->posterTexture(slot).present());
    EXPECT_EQ(s.scenario->posterTexture(slot)->path(), paths[slot]);
  }
}

// Everything the reset puts back.
void expectNormalLook(const test::ScenarioScene& s) {
  for (Light* l : s.lights) EXPECT_EQ(l->colour, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(s.poorMan->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(test::texturePath(*s.trainMat, "_MainTex"), "Image/train_clean");
  EXPECT_TRUE(s.platformLight->activeSelf());
  EXPECT_TRUE(s.exitLight->activeSelf());
  EXPECT_TRUE(s.underwayLight->activeSelf());
  expectPosters(s, kNormalPosters);
  EXPECT_FALSE(s.zombie->activeSelf());
  EXPECT_FALSE(s.baby->activeSelf());
  EXPECT_FALSE(s.ghost->activeSelf());
  EXPECT_TRUE(s.marker->activeSelf());
  // The four signs stand in two pairs turned opposite ways: 0 and 1 at -90 degrees, 2 and 3 at
  // +90.
  EXPECT_TRUE(same(s.timeSigns[0]->rotation(), {0, -90, 0}));
  EXPECT_TRUE(same(s.timeSigns[1]->rotation(), {0, -90, 0}));
  EXPECT_TRUE(same(s.timeSigns[2]->rotation(), {0, 90, 0}));
  EXPECT_TRUE(same(s.timeSigns[3]->rotation(), {0, 90, 0}));
  EXPECT_TRUE(same(s.door->rotation(), {0, 180, 0}));
}

// One anomaly to be undone: apply brings it about and shows tells whether it can be seen, so a
// case can prove its starting state before the reset is judged.
struct ResetCase {
  const char* name;
  std::function<void(Loaded&)> apply;  // puts the anomaly in place, as its trigger would
  std::function<bool(const test::ScenarioScene&)> shows;
};

class ResetUndoes : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetUndoes, TheAnomalyAtTheNextPreparation) {
  const ResetCase& c = GetParam();
  Loaded l;
  c.apply(l);
  // Without this check a case whose anomaly failed to appear would pass, since the scene would
  // look normal all along.
  ASSERT_TRUE(c.shows(l.s)) << "the anomaly was not in place";
  l.prepare(75);  // the next station, normal
  expectNormalLook(l.s);
  EXPECT_TRUE(l.h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResetUndoes,
    ::testing::Values(ResetCase{"Kind0LightsOut", [](Loaded& l) { l.m.LightOff(); },
                                [](const test::ScenarioScene& s) {
                                  return !s.platformLight->activeSelf() && !s.exitLight->activeSelf() &&
                                         !s.underwayLight->activeSelf();
                                }},
                      ResetCase{"Kind2DirtyTrain", [](Loaded& l) { l.m.DirtyTexture(); },
                                [](const test::ScenarioScene& s) {
                                  return test::texturePath(*s.trainMat, "_MainTex") == "Image/train_dirty";
                                }},
                      ResetCase{"Kind4RedLight",
                                [](Loaded& l) {
                                  // The colour is set directly on the lights, so this case covers
                                  // the reset of the colour and not the way the scenario turns
                                  // them red.
                                  for (Light* x : l.s.lights) x->colour = Rgba{0.5f, 0, 0, 1};
                                },
                                [](const test::ScenarioScene& s) {
                                  return s.lights[1]->colour == Rgba{0.5f, 0, 0, 1};
                                }},
                      ResetCase{"Kind5HorrorPosters", [](Loaded& l) { l.m.HorrorTexture(); },
                                [](const test::ScenarioScene& s) {
                                  return test::texturePath(*s.posterMats[4], "_MainTex") == "Image/ab_ad08";
                                }},
                      ResetCase{
                          "Kind6BigPoorMan", [](Loaded& l) { l.prepare(1, 6); },
                          [](const test::ScenarioScene& s) { return s.poorMan->localScale().x == 1.32f; }},
                      ResetCase{"Kind9DoorAjar", [](Loaded& l) { l.m.DoorOpen(); },
                                [](const test::ScenarioScene& s) {
                                  // The door stands at 180 degrees when shut, so ajar is 8 degrees
                                  // further; the ghost has to be showing as well.
                                  return s.ghost->activeSelf() && same(s.door->rotation(), {0, 188, 0});
                                }},
                      ResetCase{"Kind10NoMarker", [](Loaded& l) { l.prepare(1, 10); },
                                [](const test::ScenarioScene& s) { return !s.marker->activeSelf(); }},
                      ResetCase{"Kind11TurnedSigns", [](Loaded& l) { l.prepare(1, 11); },
                                [](const test::ScenarioScene& s) {
                                  return same(s.timeSigns[2]->rotation(), {0, 0, 0});
                                }},
                      ResetCase{"Kind7And8Figures",
                                [](Loaded& l) {
                                  // The zombie comes through the scenario's method, the baby by
                                  // activating its object directly; one reset has to hide both.
                                  l.m.Zombie();
                                  l.s.baby->setActive(true);
                                },
                                [](const test::ScenarioScene& s) {
                                  return s.zombie->activeSelf() && s.baby->activeSelf();
                                }}),
    [](const ::testing::TestParamInfo<ResetCase>& i) { return std::string(i.param.name); });

TEST(Reset, PaintsOnlyTheOwnLightOfActiveTaggedObjectsAndLeavesTheRestAlone) {
  Loaded l;
  const Rgba red{0.5f, 0, 0, 1};
  // Builds an object with a red light of intensity 3. Both values differ from what the reset would
  // leave or what a plain white light has, so a change to either can be seen.
  auto lit = [&](const char* name, const char* tag, SceneObject* parent = nullptr) -> Light& {
    SceneObject& o = l.h.scene->createObject(name, parent);
    o.setTag(tag);
    Light& x = o.add<Light>();
    x.colour = red;
    x.intensity = 3;
    return x;
  };
  Light& tagged = lit("Lamp", "Light");
  Light& untagged = lit("Torch", "Untagged");
  Light& asleep = lit("Sleeper", "Light");
  // Its tag is right, so being inactive is the one thing that keeps this light red.
  asleep.object().setActive(false);
  SceneObject& group = l.h.scene->createObject("Group");
  group.setTag("Light");  // tagged, but its light sits on a child
  Light& child = lit("Bulb", "Untagged", &group);
  l.s.abnomal3->setActive(true);
  l.s.exit->setActive(false);
  l.m.abnormalStation = true;
  l.m.abnormalNum = 4;
  // Counting writes also catches a sign being given the same texture again, which a comparison of
  // paths would miss.
  const auto signWrites = l.s.sign1Mat->writes;

  // Calls the reset by itself rather than through a preparation, so no new roll can alter the
  // fields checked below.
  l.m.normalSettings();
  EXPECT_EQ(tagged.colour, (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(tagged.intensity, 3);
  EXPECT_EQ(untagged.colour, red);
  EXPECT_EQ(asleep.colour, red);
  EXPECT_EQ(child.colour, red);
  // Outside the reset: the extra object, the exit, the roll and the signs.
  EXPECT_TRUE(l.s.abnomal3->activeSelf());
  EXPECT_FALSE(l.s.exit->activeSelf());
  EXPECT_TRUE(l.m.abnormalStation);
  EXPECT_EQ(l.m.abnormalNum, 4);
  EXPECT_EQ(l.s.sign1Mat->writes, signWrites);
  EXPECT_TRUE(l.h.errors().empty());
}

TEST(Setters, DoorAndZombieSoundOnEveryCallAndRotationsAreSetNotAdded) {
  Loaded l;
  // Remembers where the audio history stands, so sounds from loading are left out of the
  // comparison.
  const std::size_t from = l.s.audio->history.size();
  l.m.DoorOpen();
  l.m.DoorOpen();
  EXPECT_TRUE(l.s.ghost->activeSelf());
  // After two calls the door is at 188 degrees; adding 8 to the shut 180 each time would have
  // given 196.
  EXPECT_TRUE(same(l.s.door->rotation(), {0, 188, 0}));
  l.m.Zombie();
  l.m.Zombie();
  EXPECT_TRUE(l.s.zombie->activeSelf());
  EXPECT_EQ(l.s.audioActions(from), (Lines{"oneshot Audio/door_creak", "oneshot Audio/door_creak",
                                           "oneshot Audio/zombie", "oneshot Audio/zombie"}));
  l.m.rotateTimesign();
  l.m.rotateTimesign();
  for (SceneObject* t : l.s.timeSigns) EXPECT_TRUE(same(t->rotation(), {0, 0, 0}));
  l.m.originTimesign();
  EXPECT_TRUE(same(l.s.timeSigns[1]->rotation(), {0, -90, 0}));
  EXPECT_TRUE(same(l.s.timeSigns[2]->rotation(), {0, 90, 0}));
  l.m.markerDelete();
  EXPECT_FALSE(l.s.marker->activeSelf());
  l.m.LightOff();
  EXPECT_FALSE(l.s.exitLight->activeSelf());
  l.m.LightOn();
  EXPECT_TRUE(l.s.platformLight->activeSelf() && l.s.exitLight->activeSelf() &&
              l.s.underwayLight->activeSelf());
}

TEST(Setters, TrainTexturesGoToTheirOwnMaterialUnderMainTexOnly) {
  Loaded l;
  // A second material tells the two setters apart: while both use one material, a write to the
  // wrong one would go unnoticed.
  Material& other = l.h.scene->createMaterial("otherTrain");
  l.m.cleanMetroMat = &other;  // dirty and clean no longer share a material
  l.m.DirtyTexture();
  EXPECT_EQ(test::texturePath(*l.s.trainMat, "_MainTex"), "Image/train_dirty");
  EXPECT_EQ(test::texturePath(*l.s.trainMat, "_EmissionMap"), "");
  l.m.CleanTexture();
  EXPECT_EQ(test::texturePath(*l.s.trainMat, "_MainTex"), "Image/train_dirty");  // nothing undoes it here
  EXPECT_EQ(test::texturePath(other, "_MainTex"), "Image/train_clean");
  // A single entry shows that the clean texture was set under _MainTex and no other property.
  EXPECT_EQ(other.textures().size(), 1u);
}

TEST(Posters, EachOperationSetsBothPropertiesOfAllFiveMaterials) {
  Loaded l;
  // Empties the emission maps first, so the paths found later must come from the operation under
  // test and not from loading. The two operations then use different pictures, so each must write
  // every slot to pass.
  for (Material* m : l.s.posterMats) m->setTexture("_EmissionMap", Ref<Texture>());
  l.m.HorrorTexture();
  expectPosters(l.s, kHorrorPosters);
  l.m.CleanhorrorTexture();
  expectPosters(l.s, kNormalPosters);
}

TEST(StationSigns, EachStationShowsItsOwnPicturesAndStationZeroShowsOneTwice) {
  Loaded l;
  for (std::int32_t n = 0; n <= 8; ++n) {
    SCOPED_TRACE(n);
    l.m.StationTexture(n);
    const std::string first = "Image/station" + std::to_string(n) + "_01";
    // Station 3 expects station3_01 and station3_02, but station 0 expects station0_01 on both
    // signs.
    const std::string second = n == 0 ? first : "Image/station" + std::to_string(n) + "_02";
    EXPECT_EQ(test::texturePath(*l.s.sign1Mat, "_MainTex"), first);
    EXPECT_EQ(test::texturePath(*l.s.sign1Mat, "_EmissionMap"), first);
    EXPECT_EQ(test::texturePath(*l.s.sign2Mat, "_MainTex"), second);
    EXPECT_EQ(test::texturePath(*l.s.sign2Mat, "_EmissionMap"), second);
    EXPECT_EQ(l.m.stationSignTexture(0)->path(), first);
    EXPECT_EQ(l.m.stationSignTexture(1)->path(), second);
  }
}

TEST(StationSigns, OutOfRangeLoadsNothingAndShowsTheLastValidPicturesAgain) {
  Loaded l;
  l.m.StationTexture(3);
  // 9 and -1 lie just outside the valid 0 to 8; the INT limits also try numbers where arithmetic
  // on the index could overflow.
  for (std::int32_t n : {9, -1, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(n);
    // Blanks one property of the second sign, so finding station3_02 there again proves that it
    // was written anew and not merely left alone.
    l.s.sign2Mat->setTexture("_EmissionMap", Ref<Texture>());
    const auto writes = l.s.sign1Mat->writes;
    l.m.StationTexture(n);
    // Two writes, one for _MainTex and one for _EmissionMap: an invalid number still assigns the
    // textures already held.
    EXPECT_EQ(l.s.sign1Mat->writes, writes + 2);
    EXPECT_EQ(test::texturePath(*l.s.sign1Mat, "_MainTex"), "Image/station3_01");
    EXPECT_EQ(test::texturePath(*l.s.sign2Mat, "_EmissionMap"), "Image/station3_02");
  }
}

TEST(StationSigns, OutOfRangeBeforeAnyValidNumberClearsTheSigns) {
  test::Harness h;
  test::ScenarioScene s(h);  // not loaded: start-up has shown nothing yet
  // Gives the first sign a picture beforehand, so the empty path expected below shows a real
  // clearing and not a material that was blank from the start.
  s.sign1Mat->setTexture("_MainTex", h.rt->resources().texture("Image/station5_01"));
  s.scenario->StationTexture(-1);
  EXPECT_EQ(test::texturePath(*s.sign1Mat, "_MainTex"), "");
  EXPECT_EQ(test::texturePath(*s.sign2Mat, "_EmissionMap"), "");
  // Counted on the second sign because the first has already taken a write from the set-up above.
  // Two writes mean both properties were assigned, even with no texture to show.
  EXPECT_EQ(s.sign2Mat->writes, 2u);
}

}  // namespace
}  // namespace ow
