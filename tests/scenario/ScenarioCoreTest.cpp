// The scenario's core: its field table, registration, start-up, the preparation of a station
// (roll, kinds, log) and the judgement of a ride.
#include <gtest/gtest.h>

#include "support/ScenarioScene.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

bool same(const Quat& a, Vec3 euler) { return sameRotation(a, Quat::fromEulerDegrees(euler), 1e-4f); }

// Which fields the scene file sets and what they hold: tests/sceneio/ShippedSceneTest.cpp.
TEST(ScenarioFields, StartWithTheirDefaultsAndASceneValueGoesWhereItsNameSays) {
  test::Harness h;  // registers the game's kinds
  const ComponentKind* kind = ComponentKinds::find("ScenarioManager");
  ASSERT_NE(kind, nullptr);
  ScenarioManager m;
  EXPECT_FALSE(m.departure_metro1);
  EXPECT_FALSE(m.departure_metro2);
  EXPECT_FALSE(m.close_door);
  EXPECT_EQ(m.station_num, 0);
  EXPECT_FALSE(m.abnormalStation);
  EXPECT_EQ(m.abnormalNum, 100);
  EXPECT_FALSE(m.rideSoundStarted());
  EXPECT_TRUE(kind->field("abnormalNum")->write(m, std::int32_t{7}));
  EXPECT_TRUE(kind->field("close_door")->write(m, true));
  EXPECT_EQ(m.abnormalNum, 7);
  EXPECT_TRUE(m.close_door);
}

TEST(ScenarioRegistration, FirstCreatedWinsAndANewSceneRegistersItsOwnOnceTheOldIsGone) {
  test::Harness h;
  test::ScenarioScene first(h);
  test::ScenarioScene second(h);
  second.scenario->station_num = 5;
  h.load();
  EXPECT_EQ(ScenarioManager::instance.get(), first.scenario);
  // The second one does not register but still runs its own start-up on its own fields.
  EXPECT_EQ(second.scenario->station_num, 0);
  EXPECT_EQ(second.scenario->abnormalNum, 99);

  // The game scene loaded anew: the old scenario is destroyed before the new one is created.
  auto next = std::make_unique<Scene>("Again");
  test::ScenarioScene again(*next, h.rt->resources());
  h.rt->loadScene(std::move(next));
  EXPECT_EQ(ScenarioManager::instance.get(), again.scenario);
  EXPECT_TRUE(h.errors().empty());
}

TEST(ScenarioStartup, PreparesANormalStationZeroShowsItsSignsThenSeedsFromTheClock) {
  test::Harness h;
  test::ScenarioScene s(h);
  s.scenario->station_num = 6;  // whatever the scene says, the run starts at station 0
  s.scenario->abnormalStation = true;
  s.exit->setActive(false);
  h.rt->clockMillisecondOverride = 123;
  h.rt->random().queue(10);  // a roll that would make any other station abnormal
  h.rt->random().queue(7);   // and a kind that must not be drawn
  h.load();

  ScenarioManager& m = *s.scenario;
  EXPECT_EQ(m.station_num, 0);
  EXPECT_EQ(m.abnormalNum, 99);
  EXPECT_FALSE(m.abnormalStation);
  EXPECT_TRUE(s.exit->activeSelf());
  EXPECT_FALSE(s.abnomal3->activeSelf());
  EXPECT_EQ(test::infoLines(h), (Lines{"result:10", "##0000SCENARIO ABNORMAL:True", "normal station",
                                       "##1111SCENARIO ABNORMAL:False", "##2222SCENARIO ABNORMAL:False"}));
  EXPECT_EQ(s.audioActions(), (Lines{"oneshot Audio/preparation"}));
  for (Material* sign : {s.sign1Mat, s.sign2Mat})
    for (const char* prop : {"_MainTex", "_EmissionMap"})
      EXPECT_EQ(test::texturePath(*sign, prop), "Image/station0_01");

  // The kind was never drawn, and the generator now runs from the clock's millisecond.
  ASSERT_EQ(h.rt->random().queued(), 1u);
  h.rt->random().clearQueue();
  Random seeded;
  seeded.seed(123);
  EXPECT_EQ(h.rt->random().range(0, 1 << 30), seeded.range(0, 1 << 30));
  EXPECT_TRUE(h.errors().empty());
}

TEST(ScenarioStartup, FirstRollComesFromTheUnseededGenerator) {
  test::Harness h;
  test::ScenarioScene s(h);
  h.load();
  Random unseeded;
  EXPECT_EQ(test::infoLines(h).at(0), "result:" + std::to_string(unseeded.range(0, 100)));
}

// A loaded scenario scene, moved to a station other than 0 so the roll counts.
struct Prepared {
  test::Harness h;
  test::ScenarioScene s{h};
  ScenarioManager& m = *s.scenario;
  explicit Prepared(std::int32_t station = 3) {
    h.load();
    m.station_num = station;
    h.clearLog();
  }
  // One preparation with the roll (and the kind, for an abnormal roll) queued.
  void prepare(std::int32_t roll, std::int32_t kind = -1) {
    h.rt->random().queue(roll);
    if (kind >= 0) h.rt->random().queue(kind);
    m.setNewStation();
    EXPECT_EQ(h.rt->random().queued(), 0u);
  }
};

// The roll is drawn from 0 to 99 and the kind from 0 to 11: each end of each can come up (a
// draw asked for narrower limits fails on the queued end it cannot reach).
TEST(ScenarioPreparation, EveryRollAndEveryKindCanBeDrawn) {
  for (std::int32_t kind = 0; kind < 12; ++kind) {
    Prepared p;
    p.prepare(kind % 2 ? 0 : 49, kind);
    EXPECT_TRUE(p.m.abnormalStation) << kind;
    EXPECT_EQ(p.m.abnormalNum, kind);
    EXPECT_TRUE(p.h.errors().empty()) << kind;
  }
  Prepared p;
  for (std::int32_t roll : {50, 99}) {
    p.prepare(roll);
    EXPECT_FALSE(p.m.abnormalStation) << roll;
  }
}

TEST(ScenarioPreparation, LogsInOrderWithTheOldFlagFirstAndTheRollSplitsAtFifty) {
  Prepared p;
  p.prepare(49, 7);
  EXPECT_EQ(test::infoLines(p.h),
            (Lines{"result:49", "##0000SCENARIO ABNORMAL:False", "abnormal station target:7",
                   "##1111SCENARIO ABNORMAL:True", "##2222SCENARIO ABNORMAL:True"}));
  EXPECT_TRUE(p.m.abnormalStation);
  EXPECT_EQ(p.m.abnormalNum, 7);

  // A normal station after an abnormal one keeps the old kind while the flag is down.
  p.h.clearLog();
  p.prepare(50);
  EXPECT_EQ(test::infoLines(p.h), (Lines{"result:50", "##0000SCENARIO ABNORMAL:True", "normal station",
                                         "##1111SCENARIO ABNORMAL:False", "##2222SCENARIO ABNORMAL:False"}));
  EXPECT_FALSE(p.m.abnormalStation);
  EXPECT_EQ(p.m.abnormalNum, 7);

  for (std::int32_t roll : {0, 99}) {
    p.prepare(roll, roll < 50 ? 1 : -1);
    EXPECT_EQ(p.m.abnormalStation, roll < 50) << roll;
  }
  EXPECT_EQ(p.s.audioActions(), Lines(5, "oneshot Audio/preparation"));  // every one, start-up's too
}

TEST(ScenarioPreparation, ShowsThePoorManHidesTheZombieAndClearsTheRideSound) {
  Prepared p;
  p.s.poorMan->setActive(false);
  p.s.zombie->setActive(true);
  p.m.departure_metro1 = true;
  p.h.frame();  // the ride sound starts on the ride's first frame
  ASSERT_TRUE(p.m.rideSoundStarted());
  p.m.departure_metro1 = false;
  p.prepare(80);
  EXPECT_TRUE(p.s.poorMan->activeSelf());
  EXPECT_FALSE(p.s.zombie->activeSelf());
  EXPECT_FALSE(p.m.rideSoundStarted());
}

// What each kind puts in place at preparation; everything else stays normal.
class KindAtPreparation : public ::testing::TestWithParam<int> {};

TEST_P(KindAtPreparation, PutsOnlyItsOwnChangeInPlaceAndTheExtraObjectOnlyForKindThree) {
  const int kind = GetParam();
  Prepared p;
  p.s.abnomal3->setActive(kind != 3);  // the preparation must set it either way
  p.prepare(12, kind);
  const ScenarioManager& m = p.m;
  EXPECT_TRUE(m.abnormalStation);
  EXPECT_EQ(m.abnormalNum, kind);
  EXPECT_EQ(test::infoLines(p.h).at(2), "abnormal station target:" + std::to_string(kind));

  EXPECT_EQ(p.s.abnomal3->activeSelf(), kind == 3);
  EXPECT_EQ(p.s.poorMan->localScale(), kind == 6 ? Vec3(1.32f, 1.32f, 1.32f) : Vec3(1, 1, 1));
  EXPECT_EQ(p.s.baby->activeSelf(), kind == 8);
  EXPECT_EQ(p.s.marker->activeSelf(), kind != 10);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(
        same(p.s.timeSigns[i]->rotation(), kind == 11 ? Vec3(0, 0, 0) : Vec3(0, i < 2 ? -90.f : 90.f, 0)))
        << "time sign " << i + 1;
  // The contact kinds show nothing yet.
  EXPECT_TRUE(p.s.platformLight->activeSelf() && p.s.exitLight->activeSelf() &&
              p.s.underwayLight->activeSelf());
  EXPECT_FALSE(p.s.zombie->activeSelf());
  EXPECT_FALSE(p.s.ghost->activeSelf());
  EXPECT_TRUE(same(p.s.door->rotation(), {0, 180, 0}));
  EXPECT_EQ(test::texturePath(*p.s.trainMat, "_MainTex"), "Image/train_clean");
  EXPECT_EQ(test::texturePath(*p.s.posterMats[0], "_MainTex"), "Image/T_Advertisement_Metro_01");

  // The next station, normal, takes the extra object away again.
  p.prepare(60);
  EXPECT_FALSE(p.s.abnomal3->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, KindAtPreparation, ::testing::Range(0, 12));

// Station 8: the exit opens, no train departs, the look is reset a second time, but the roll stays.
TEST(ScenarioPreparation, StationEightOpensTheExitKeepsTheRollAndResetsTheLookAgain) {
  struct Case {
    int kind;
    bool abnomal3Stands;
  };
  for (Case c :
       {Case{3, true}, Case{6, false}, Case{8, false}, Case{10, false}, Case{11, false}, Case{9, false}}) {
    Prepared p(8);
    p.m.departure_metro1 = true;
    p.m.departure_metro2 = true;
    p.prepare(5, c.kind);
    SCOPED_TRACE(c.kind);
    EXPECT_FALSE(p.s.exit->activeSelf());
    EXPECT_FALSE(p.m.departure_metro1);
    EXPECT_FALSE(p.m.departure_metro2);
    EXPECT_TRUE(p.m.abnormalStation);
    EXPECT_EQ(p.m.abnormalNum, c.kind);
    EXPECT_EQ(p.m.station_num, 8);
    EXPECT_EQ(p.s.abnomal3->activeSelf(), c.abnomal3Stands);
    EXPECT_EQ(p.s.poorMan->localScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(p.s.baby->activeSelf());
    EXPECT_TRUE(p.s.marker->activeSelf());
    EXPECT_TRUE(same(p.s.timeSigns[0]->rotation(), {0, -90, 0}));
    EXPECT_TRUE(same(p.s.timeSigns[3]->rotation(), {0, 90, 0}));
  }
}

struct JudgementCase {
  const char* name;
  bool abnormal;
  bool metro1, metro2;
  std::int32_t from;
  std::int32_t to;  // station_num afterwards
  bool counted;     // the counter, the signs and "station num:" were updated
};

class Judgement : public ::testing::TestWithParam<JudgementCase> {};

TEST_P(Judgement, RightTrainAdvancesWrongTrainRestartsAtOneNeitherChangesNothing) {
  const JudgementCase& c = GetParam();
  Prepared p(c.from);
  p.m.abnormalStation = c.abnormal;
  p.m.abnormalNum = 4;
  p.m.departure_metro1 = c.metro1;
  p.m.departure_metro2 = c.metro2;
  const auto writes = p.s.sign1Mat->writes;
  p.m.determine();

  EXPECT_EQ(p.m.station_num, c.to);
  Lines expected{"Determine", c.abnormal ? "abnomal" : "normal"};
  if (c.counted) expected.push_back("station num:" + std::to_string(c.to));
  EXPECT_EQ(test::infoLines(p.h), expected);
  const std::string n = std::to_string(c.counted ? c.to : 0);  // start-up showed station 0
  EXPECT_EQ(test::texturePath(*p.s.sign1Mat, "_MainTex"), "Image/station" + n + "_01");
  EXPECT_EQ(test::texturePath(*p.s.sign2Mat, "_EmissionMap"),
            "Image/station" + n + (n == "0" ? "_01" : "_02"));
  EXPECT_EQ(p.s.sign1Mat->writes, writes + (c.counted ? 2 : 0));
  // Nothing else moves: the flags are the travel's to clear, the roll the next preparation's.
  EXPECT_EQ(p.m.departure_metro1, c.metro1);
  EXPECT_EQ(p.m.departure_metro2, c.metro2);
  EXPECT_EQ(p.m.abnormalStation, c.abnormal);
  EXPECT_EQ(p.m.abnormalNum, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, Judgement,
                         ::testing::Values(JudgementCase{"NormalOnTrain1", false, true, false, 3, 4, true},
                                           JudgementCase{"NormalOnTrain2", false, false, true, 3, 1, true},
                                           JudgementCase{"AbnormalOnTrain2", true, false, true, 5, 6, true},
                                           JudgementCase{"AbnormalOnTrain1", true, true, false, 5, 1, true},
                                           JudgementCase{"NormalNoTrain", false, false, false, 3, 3, false},
                                           JudgementCase{"AbnormalNoTrain", true, false, false, 3, 3, false},
                                           JudgementCase{"NormalBothTrains", false, true, true, 2, 3, true},
                                           JudgementCase{"AbnormalBothTrains", true, true, true, 2, 3, true},
                                           JudgementCase{"StationZeroTrain1", false, true, false, 0, 1, true},
                                           JudgementCase{"StationZeroTrain2", false, false, true, 0, 1, true},
                                           JudgementCase{"WrongFromOne", true, true, false, 1, 1, true},
                                           JudgementCase{"SevenToEight", false, true, false, 7, 8, true}),
                         [](const ::testing::TestParamInfo<JudgementCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace ow
