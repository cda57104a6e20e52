// Boarding: the dwell count on a train's base, the door-close procedure and the departure
// 3 s later, with real contact reports from the physics step.
#include <gtest/gtest.h>

#include "metro/MetroScene.h"

namespace ow {
namespace {

using test::MetroScene;
using test::Train;

// The whole line is compared, so the wording and spacing must match the log exactly. The train's
// base comes first, the body touching it second.
std::string enterLine(const std::string& self, const std::string& other) {
  return self + " 오브젝트가 " + other + " 와 collision enter.";
}
std::string exitLine(const std::string& self, const std::string& other) {
  return self + " 오브젝트가 " + other + " 와 collision exit.";
}

// The fields the scene file sets and what they hold: tests/sceneio/ShippedSceneTest.cpp.
TEST(MetroBoarding, KindHasItsDepartureCallsAndTheFieldsStartWithTheirDefaults) {
  const ComponentKind& k = kindOf<metroManager>();
  EXPECT_NE(k.method("SetDeparture1"), nullptr);
  EXPECT_NE(k.method("SetDeparture2"), nullptr);
  test::Harness h;  // registers the game's kinds
  EXPECT_EQ(ComponentKinds::find("metroManager"), &k);

  metroManager m;
  EXPECT_EQ(m.doorSpeed, 15.0f);
  EXPECT_EQ(m.shakeTime, 1.0f);
  EXPECT_EQ(m.shakeSpeed, 2.0f);
  EXPECT_EQ(m.stayCountValue(), 0);
  EXPECT_FALSE(m.stayValue());
  EXPECT_FALSE(m.enterValue());
}

TEST(MetroBoarding, StartupFindsTheCameraOrFailsWithoutOne) {
  {
    test::Harness h;
    MetroScene s(h);
    s.load();
    EXPECT_EQ(s.train1.metro->camValue().get(), s.camera);
    EXPECT_EQ(s.train2.metro->camValue().get(), s.camera);
    EXPECT_TRUE(h.errors().empty());
  }
  {
    test::Harness h;
    MetroScene s(h, {.camera = false});
    s.load();
    EXPECT_FALSE(s.train1.metro->camValue().present());
    // Two errors also show that the first train's failure does not keep the second from starting
    // up.
    ASSERT_EQ(h.errors().size(), 2u) << "one start-up failure per train";
    EXPECT_NE(h.errors()[0].find("start-up"), std::string::npos) << h.errors()[0];
  }
}

// At 50 physics steps a second: begin on the first step, a continue on every later one.
TEST(MetroBoarding, DoorsCloseOnThe301stContinueReportAndTheTrainDeparts3sOfScaledTimeLater) {
  // Both trains go through the same steps. The references below pick the flag that this train
  // should set and the one it must leave alone, so a mix-up of the two departures would show.
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    test::Harness h;
    MetroScene s(h);
    s.load();
    Train& t = which == 1 ? s.train1 : s.train2;
    Train& other = which == 1 ? s.train2 : s.train1;
    bool& mine = which == 1 ? s.scenario->departure_metro1 : s.scenario->departure_metro2;
    bool& theirs = which == 1 ? s.scenario->departure_metro2 : s.scenario->departure_metro1;

    s.touch(t);
    s.steps(1);
    EXPECT_TRUE(t.metro->enterValue());
    EXPECT_EQ(t.metro->stayCountValue(), 0) << "the begin report is not counted";
    // A count of 300 is still not enough: the doors close when the count goes past 300, not when
    // it reaches it.
    s.steps(300);
    EXPECT_EQ(t.metro->stayCountValue(), 300);
    EXPECT_FALSE(t.metro->stayValue());
    EXPECT_FALSE(s.scenario->close_door);
    EXPECT_EQ(MetroScene::doorSounds(t), 0u);

    s.steps(1);  // the 301st continue report
    EXPECT_TRUE(t.metro->stayValue());
    EXPECT_EQ(t.metro->stayCountValue(), 0);
    EXPECT_TRUE(s.scenario->close_door);
    ASSERT_EQ(MetroScene::doorSounds(t), 1u);
    EXPECT_EQ(t.audio->history[0].clip, s.doorSound) << "clip 0 is the door sound";
    EXPECT_EQ(MetroScene::doorSounds(other), 0u);
    EXPECT_FALSE(other.metro->stayValue());
    // The one call waiting is the departure; the checks below follow it until it comes due.
    EXPECT_EQ(h.rt->pendingDelayedCalls(), 1u);

    // Paused: the delayed call does not come due, however many frames go by.
    h.rt->time().timeScale = 0;
    // As 180 frames make 3 s below, these 600 would be 10 s, far past the delay if it ran on
    // unscaled time.
    h.frames(600, MetroScene::kFrame);
    EXPECT_FALSE(mine);
    h.rt->time().timeScale = 1;
    // With the single frame after it this makes 180 frames, exactly 3 s, so the departure is
    // pinned to one frame.
    h.frames(179, MetroScene::kFrame);
    EXPECT_FALSE(mine) << "before 3 s";
    h.frame(MetroScene::kFrame);
    EXPECT_TRUE(mine) << "at 3 s";
    EXPECT_FALSE(theirs);

    // Boarded: the player still standing there is not counted again.
    s.steps(400);
    EXPECT_EQ(MetroScene::doorSounds(t), 1u);
    EXPECT_EQ(t.metro->stayCountValue(), 0);
    EXPECT_EQ(h.rt->pendingDelayedCalls(), 0u);
    EXPECT_TRUE(h.errors().empty());
  }
}

// The count is of reports, not of time or of players, so a second body on the floor halves the
// wait. Two bodies give 20 after 10 steps and 300 after 150, and the doors close on step 151 after
// the begin instead of 301.
TEST(MetroBoarding, EveryTouchingBodyIsCountedOnceThePlayerIsAboard) {
  test::Harness h;
  MetroScene s(h);
  Collider& crate = s.body("Crate");
  s.load();
  h.physics->touch(*s.train1.floor, crate);
  s.touch(s.train1);
  s.steps(1);  // both begin
  s.steps(10);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 20) << "two reports a step";
  s.steps(140);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 300);
  EXPECT_FALSE(s.scenario->close_door);
  s.steps(1);  // the step's first report makes 301; the second finds the train boarded
  EXPECT_TRUE(s.scenario->close_door);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 0);
  EXPECT_EQ(MetroScene::doorSounds(s.train1), 1u);
}

TEST(MetroBoarding, OnlyThePlayerByItsExactNameBoardsOrResetsButEveryoneRidesAndIsCounted) {
  // Near misses in case, spaces, added or lost letters, and no name at all: a comparison that
  // trims, ignores case or looks for a part of the name would let one of them board.
  for (const char* name :
       {"player", "PLAYER", "Player ", " Player", "Player1", "Player(Clone)", "Playe", ""}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    test::Harness h;
    MetroScene s(h);
    Collider& impostor = s.body(name);
    s.load();
    h.physics->touch(*s.train2.floor, impostor);
    // Longer than the 302 steps a player needs, so a body wrongly taken for the player would have
    // closed the doors by now.
    s.steps(400);
    EXPECT_FALSE(s.train2.metro->enterValue());
    EXPECT_EQ(s.train2.metro->stayCountValue(), 0);
    EXPECT_FALSE(s.scenario->close_door);
    EXPECT_EQ(impostor.object().parent(), s.train2.base) << "re-parented all the same";

    s.touch(s.train2);
    s.steps(1);  // begins are reported before continues: the other body's report of this step counts
    EXPECT_TRUE(s.train2.metro->enterValue());
    EXPECT_EQ(s.train2.metro->stayCountValue(), 1);
    s.steps(5);
    // One report from the step in which the player began, then two in each of five steps: 1 + 5 *
    // 2 = 11.
    EXPECT_EQ(s.train2.metro->stayCountValue(), 11) << "the other body's reports count too";

    h.physics->separate(*s.train2.floor, impostor);
    s.steps(1);  // its contact ends: no reset
    EXPECT_TRUE(s.train2.metro->enterValue());
    // Just the player's own report is added in this step: 11 + 1 = 12.
    EXPECT_EQ(s.train2.metro->stayCountValue(), 12);
    EXPECT_EQ(impostor.object().parent(), s.train2.base) << "never re-parented back";
    EXPECT_EQ(s.player->parent(), s.train2.base);
  }
}

TEST(MetroBoarding, LeavingBeforeThe301stReportResetsTheCountAndComingBackStartsAgain) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  s.touch(s.train1);
  s.steps(300);
  // The first of the 300 steps gives the begin report, which is not counted, so 299 remain.
  EXPECT_EQ(s.train1.metro->stayCountValue(), 299);
  s.leave(s.train1);
  s.steps(1);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 0);
  EXPECT_FALSE(s.train1.metro->enterValue());
  s.steps(10);

  s.touch(s.train1);
  // One begin and 300 continues, one short of closing. Had the earlier 299 been kept, the doors
  // would have closed on the second continue.
  s.steps(301);
  EXPECT_FALSE(s.scenario->close_door) << "the old count did not carry over";
  s.steps(1);
  EXPECT_TRUE(s.scenario->close_door);

  // Stepping off a boarded train before the departure returns it to idle.
  s.leave(s.train1);
  s.steps(1);
  EXPECT_FALSE(s.train1.metro->stayValue());
  EXPECT_FALSE(s.train1.metro->enterValue());
}

TEST(MetroBoarding, ContactBeginAndEndChangeNothingDuringARide) {
  // Train 1 is the one touched first under either flag, so a ride of the other train must block
  // its boarding just as its own does.
  for (int flag : {1, 2}) {
    SCOPED_TRACE(flag);
    test::Harness h;
    MetroScene s(h);
    s.load();
    bool& ride = flag == 1 ? s.scenario->departure_metro1 : s.scenario->departure_metro2;

    ride = true;
    s.touch(s.train1);
    s.steps(20);
    EXPECT_FALSE(s.train1.metro->enterValue()) << "no boarding during a ride";
    EXPECT_EQ(s.train1.metro->stayCountValue(), 0);
    // Re-parenting does not wait for boarding: the player is attached to the base during a ride
    // too.
    EXPECT_EQ(s.player->parent(), s.train1.base);
    s.leave(s.train1);
    s.steps(1);

    // Counting when the ride starts: stepping off does not reset.
    ride = false;
    s.touch(s.train1);
    // One begin and 50 continues. The ride flag goes up before the contact ends, so the end report
    // meets a train that is counting and must leave both the count and the entered state as they
    // are.
    s.steps(51);
    EXPECT_EQ(s.train1.metro->stayCountValue(), 50);
    ride = true;
    s.leave(s.train1);
    s.steps(1);
    EXPECT_TRUE(s.train1.metro->enterValue());
    EXPECT_EQ(s.train1.metro->stayCountValue(), 50);

    // Boarded when the ride starts: stays boarded.
    ride = false;
    s.touch(s.train2);
    // One begin and 301 continues, just enough to board. The flag is raised before the next step,
    // so the end report finds the ride already on.
    s.steps(302);
    ASSERT_TRUE(s.train2.metro->stayValue());
    ride = true;
    s.leave(s.train2);
    s.steps(1);
    EXPECT_TRUE(s.train2.metro->stayValue());
    EXPECT_TRUE(s.train2.metro->enterValue());
  }
}

// The player steps off between the door sound and the departure, and back on: the train counts
// on through the ride and closes the doors once more.
TEST(MetroBoarding, ATrainStillCountingDuringARideClosesTheDoorsAgain) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  // The departure called for here stays due although the player steps off: it still comes 3 s
  // later, while the train is counting anew.
  s.board(s.train1);
  s.leave(s.train1);
  s.steps(1);
  s.touch(s.train1);
  s.steps(1);  // begins anew before the departure
  EXPECT_TRUE(s.train1.metro->enterValue());
  EXPECT_FALSE(s.train1.metro->stayValue());
  s.steps(150);  // 3 s after the door sound
  ASSERT_TRUE(s.scenario->departure_metro1);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 150) << "counting on through the ride";

  // Lowered by hand so that a second closing can be seen. The count stands at 150, so 150 more
  // steps bring it to 300 and the one after that closes the doors.
  s.scenario->close_door = false;
  s.steps(150);
  EXPECT_FALSE(s.scenario->close_door);
  s.steps(1);
  EXPECT_TRUE(s.scenario->close_door);
  EXPECT_EQ(MetroScene::doorSounds(s.train1), 2u);
  // Lowered so that the second departure can be told from the first. At 50 steps a second 3 s are
  // 150 steps: 149 must not be enough, and one more must be.
  s.scenario->departure_metro1 = false;
  s.steps(149);
  EXPECT_FALSE(s.scenario->departure_metro1);
  s.steps(1);
  EXPECT_TRUE(s.scenario->departure_metro1) << "departs once more";
}

TEST(MetroBoarding, AtStation8NothingIsReparentedAndNoDoorCloses) {
  test::Harness h;
  MetroScene s(h);
  Collider& crate = s.body("Crate");
  s.load();
  // Set after loading and before any contact, so the begin reports already meet station 8.
  s.scenario->station_num = 8;
  s.touch(s.train1);
  h.physics->touch(*s.train2.floor, crate);
  s.touch(s.train2);
  // Past the 302 steps that would board a player elsewhere, so the zero counts and missing sounds
  // are not just a matter of waiting too little.
  s.steps(400);
  EXPECT_EQ(s.player->parent(), nullptr);
  EXPECT_EQ(crate.object().parent(), nullptr);
  EXPECT_FALSE(s.scenario->close_door);
  EXPECT_EQ(s.train1.metro->stayCountValue(), 0);
  EXPECT_FALSE(s.train1.metro->stayValue());
  EXPECT_EQ(MetroScene::doorSounds(s.train1) + MetroScene::doorSounds(s.train2), 0u);
  EXPECT_EQ(h.rt->pendingDelayedCalls(), 0u);
}

// Begin and end write their lines for any object, at any time; continue writes none.
TEST(MetroBoarding, EveryContactBeginAndEndIsLoggedAndContinueNever) {
  enum class When { Idle, Ride, Station8 };
  // The three states treat boarding differently, yet the expected lines are the same for all of
  // them: logging must come before, or apart from, the checks that stop boarding.
  for (When when : {When::Idle, When::Ride, When::Station8}) {
    SCOPED_TRACE(static_cast<int>(when));
    test::Harness h;
    MetroScene s(h);
    Collider& crate = s.body("Crate");
    s.load();
    if (when == When::Ride) s.scenario->departure_metro2 = true;
    if (when == When::Station8) s.scenario->station_num = 8;
    h.clearLog();
    s.touch(s.train1);
    h.physics->touch(*s.train1.floor, crate);
    s.steps(30);
    h.physics->separate(*s.train1.floor, crate);
    s.steps(30);
    s.leave(s.train1);
    s.touch(s.train2);
    s.steps(2);
    // The player leaves the first train and touches the second before the same step. Begins are
    // reported ahead of ends, so the line for Base2 comes before the exit from Base1. The 30 steps
    // of lasting contact add nothing.
    EXPECT_EQ(s.infoLines(),
              (std::vector<std::string>{enterLine("Base1", "Player"), enterLine("Base1", "Crate"),
                                        exitLine("Base1", "Crate"), enterLine("Base2", "Player"),
                                        exitLine("Base1", "Player")}));
  }
}

TEST(MetroBoarding, OverlapsOfTheTrainsVolumeAreLoggedByTheOtherCollidersObject) {
  test::Harness h;
  MetroScene s(h);
  Collider& volume = s.train1.base->add<Collider>();
  volume.trigger = true;
  // A child of the player with a collider of its own: the line must name Feet, the object holding
  // the collider, and not the player above it.
  SceneObject& feet = h.object("Feet", s.player);
  Collider& feetCollider = feet.add<Collider>();
  s.load();
  s.scenario->station_num = 8;
  h.clearLog();
  h.physics->overlap(volume, feetCollider);
  // Five steps of overlap must still give a single line, the one for its beginning.
  s.steps(5);
  h.physics->leave(volume, feetCollider);
  s.steps(1);
  EXPECT_EQ(s.infoLines(), (std::vector<std::string>{"Base1 오브젝트가 Feet 와 충돌했습니다.",
                                                     "Base1 오브젝트가 Feet 와 떨어졌습니다."}));
}

// Without an audio source or a door sound the procedure ends at its first step, with the train
// already boarded: it does not try again until the player steps off and on.
TEST(MetroBoarding, DoorCloseStopsAtTheDoorSoundWithoutASourceOrClip) {
  enum class Lack { Source, ClipList, Clip };
  for (Lack lack : {Lack::Source, Lack::ClipList, Lack::Clip}) {
    SCOPED_TRACE(static_cast<int>(lack));
    test::Harness h;
    MetroScene s(h, {.trainAudio = lack != Lack::Source});
    // Taken away before loading. An empty list and a list whose first entry refers to nothing are
    // separate cases, since a check of the size alone would miss the second.
    if (lack == Lack::ClipList) s.train1.metro->arrAudio.clear();
    if (lack == Lack::Clip) s.train1.metro->arrAudio[0] = Ref<AudioClip>();
    s.load();
    s.board(s.train1);
    // The boarded state and the zeroed count are set before the sound is tried, while the door
    // flag and the delayed departure come after it. That order is why a failure leaves the train
    // boarded with its doors open.
    EXPECT_TRUE(s.train1.metro->stayValue());
    EXPECT_EQ(s.train1.metro->stayCountValue(), 0);
    EXPECT_FALSE(s.scenario->close_door);
    EXPECT_EQ(h.rt->pendingDelayedCalls(), 0u);
    ASSERT_EQ(h.errors().size(), 1u);
    // The error names the component, its object and the report being handled, which shows that the
    // failure arose in the contact continue.
    EXPECT_NE(h.errors()[0].find("metroManager on \"Base1\", contact continue"), std::string::npos)
        << h.errors()[0];

    s.steps(400);
    EXPECT_EQ(h.errors().size(), 1u) << "no second try while the player stays";
    // The end report clears the boarded state, and without that step the second boarding would not
    // count at all.
    s.leave(s.train1);
    s.steps(1);
    s.board(s.train1);
    EXPECT_EQ(h.errors().size(), 2u) << "a new contact tries again";
    EXPECT_FALSE(s.riding());
  }
}

}  // namespace
}  // namespace ow
