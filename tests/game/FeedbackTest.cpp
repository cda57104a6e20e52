// What the game tells the player as they play, in the real game scene: the cue aboard (from
// the first counted contact, not in the doorway), the cue after each answer (the wrong one at
// the first station too), the review on the exit panel and the pause screen's counter. The
// cues follow the ride just taken and never what the next station holds.
#include <gtest/gtest.h>

#include "Script/ScenarioManager.h"
#include "Script/metroManager.h"
#include "game/GameRun.h"
#include "game/GameTexts.h"
#include "game/PlayerTexts.h"
#include "game/RunRecord.h"
#include "platform/audio/AudioSource.h"

namespace ow {
namespace {

using test::bot;
using test::GameRun;

// A run with the session's own cues, read from the scene: the caption panel's lines and the
// cues' speaker.
struct CuedRun {
  explicit CuedRun(Options o) : g(std::move(o)) {}
  bool shows(const char* name) {
    Ref<SceneObject> o = g.rt().scene()->findAnyByName(name);
    return o && o->activeInHierarchy();
  }
  std::vector<std::string> captionLines() {
    std::vector<std::string> out;
    if (!shows("CueCaption")) return out;
    for (const auto& c : g.rt().scene()->findAnyByName("CueCaption")->components())
      if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->text.empty() && t->text != " ")
        out.push_back(t->text);
    return out;
  }
  std::string caption() {
    const auto lines = captionLines();
    return lines.empty() ? "" : lines[0];
  }
  int playedOf(const std::string& clip) {
    int n = 0;
    for (const auto& e : g.rt().scene()->findAnyByName("Cues")->component<AudioSource>()->history)
      if (e.action == AudioSource::Action::OneShot && e.clip && e.clip->path().ends_with(clip)) ++n;
    return n;
  }
  metroManager* train(int n) {
    for (Component* c : g.rt().scene()->components())
      if (auto* m = dynamic_cast<metroManager*>(c); m && m->object().name() == (n == 1 ? "Base1" : "Base2"))
        return m;
    return nullptr;
  }
  GameRun g;
};

TEST(Feedback, AboardShowsFromTheFirstCountedContactAndTheDoorwaySaysItDoesNotCount) {
  CuedRun r(bot("train2", 1));
  ASSERT_TRUE(r.g.start());
  // Walking over to train 2: nothing is said until the train counts the player in.
  r.g.run(30, 1.0 / 60, [&] {
    metroManager* m = r.train(2);
    if (!m->enterValue()) {
      EXPECT_FALSE(r.shows("Train2AboardLamps"));
      EXPECT_EQ(r.playedOf("cue_aboard"), 0);
      return true;
    }
    return false;
  });
  ASSERT_TRUE(r.train(2)->enterValue());
  EXPECT_TRUE(r.shows("Train2AboardLamps"));
  EXPECT_FALSE(r.shows("Train1AboardLamps"));
  EXPECT_EQ(r.playedOf("cue_aboard"), 1);
  EXPECT_EQ(r.caption(), tell::aboard(r.g.texts(), 2, 7)) << "301 reports of 0.02 s, rounded up";
  // The count runs down with the train's, and the doors' own sound follows the count.
  r.g.run(3.05);
  EXPECT_EQ(r.caption(), tell::aboard(r.g.texts(), 2, 3));
  r.g.run(4);
  EXPECT_TRUE(ScenarioManager::instance->close_door);
  EXPECT_EQ(r.caption(), tell::doorsClosing(r.g.texts(), 2));
  EXPECT_EQ(r.playedOf("cue_aboard"), 1) << "one chime a boarding";
  // During the ride: nothing aboard is said or lit.
  r.g.run(5);
  ASSERT_TRUE(ScenarioManager::instance->departure_metro2);
  EXPECT_FALSE(r.shows("Train2AboardLamps"));

  // In the doorway of train 1 at the next station, on the platform's edge: the sill glows and
  // the caption says to step in; nothing counts.
  r.g.run(60, 1.0 / 60, [&] { return ScenarioManager::instance->departure_metro2; });
  r.g.run(6);
  SceneObject& player = *r.g.rt().scene()->findAnyByName("Player");
  const Vec3 doorway{1.9f, player.position().y, 78.0f};
  player.setParent(nullptr, true);
  player.setPosition(doorway);
  for (int i = 0; i < 30; ++i) r.g.session->frame(1.0 / 60);
  ASSERT_FALSE(r.train(1)->enterValue()) << "the doorway does not count";
  EXPECT_TRUE(r.shows("Train1DoorwayLamp"));
  EXPECT_FALSE(r.shows("Train1AboardLamps"));
  EXPECT_EQ(r.caption(), tell::inTheDoorway(r.g.texts()));
  // One step in, onto the car's floor: it counts, and says so.
  player.setPosition({1.2f, doorway.y, 78.0f});
  for (int i = 0; i < 30; ++i) r.g.session->frame(1.0 / 60);
  ASSERT_TRUE(r.train(1)->enterValue());
  EXPECT_FALSE(r.shows("Train1DoorwayLamp"));
  EXPECT_TRUE(r.shows("Train1AboardLamps"));
  EXPECT_EQ(r.caption().substr(0, 15), tell::aboard(r.g.texts(), 1, 1).substr(0, 15));
  EXPECT_EQ(r.g.errors(), std::vector<std::string>{});
}

// The cue on arrival, for the ride at the first station and the one after, whatever the next
// station rolled: the same words, the same sounds, the same flicker of the signs.
struct Arrival {
  std::vector<std::string> caption;
  int right = 0, wrong = 0;
  bool signsFlickered = false;
};

Arrival arriveAfter(const char* mode, std::vector<std::int32_t> rolls) {
  Options o = bot(mode, 1);
  o.rolls = std::move(rolls);
  CuedRun r(o);
  EXPECT_TRUE(r.g.start());
  bool rode = false;
  r.g.run(120, 1.0 / 60, [&] {
    const ScenarioManager& sm = *ScenarioManager::instance;
    if (sm.departure_metro1 || sm.departure_metro2) rode = true;
    return !rode || sm.departure_metro1 || sm.departure_metro2;
  });
  Arrival a;
  a.caption = r.captionLines();
  a.right = r.playedOf("cue_right");
  a.wrong = r.playedOf("cue_wrong");
  r.g.run(1.6, 1.0 / 60, [&] {
    if (!r.shows("StationSign1")) a.signsFlickered = true;
    return true;
  });
  EXPECT_TRUE(r.shows("StationSign1")) << "the signs are lit again";
  EXPECT_EQ(r.g.errors(), std::vector<std::string>{});
  return a;
}

TEST(Feedback, EachAnswerHasItsCueAndNoneTellsWhatTheNextStationHolds) {
  // The first station's roll, then the next station's: normal (99) or an anomaly (0, kind 4).
  const struct Case {
    const char* mode;
    bool right;
  } cases[] = {{"train2", false}, {"train1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Texts texts;
    ASSERT_TRUE(useGameTexts(texts));
    const Arrival toNormal = arriveAfter(c.mode, {0, 99});
    const Arrival toAnomaly = arriveAfter(c.mode, {0, 0, 4});
    EXPECT_EQ(toNormal.caption, toAnomaly.caption);
    EXPECT_EQ(toNormal.signsFlickered, toAnomaly.signsFlickered);
    EXPECT_EQ(toNormal.right, toAnomaly.right);
    EXPECT_EQ(toNormal.wrong, toAnomaly.wrong);
    if (c.right) {
      EXPECT_EQ(toNormal.caption, std::vector<std::string>{tell::rightAnswer(texts, 1)});
      EXPECT_EQ(toNormal.right, 1);
      EXPECT_EQ(toNormal.wrong, 0);
      EXPECT_FALSE(toNormal.signsFlickered);
    } else {
      // The wrong train from the first station: it leads to station 1 all the same, and says so.
      EXPECT_EQ(toNormal.caption,
                (std::vector<std::string>{tell::wrongAnswer(texts), tell::wrongBecause(texts, false, -1)}));
      EXPECT_EQ(toNormal.wrong, 1);
      EXPECT_EQ(toNormal.right, 0);
      EXPECT_TRUE(toNormal.signsFlickered);
    }
  }
}

TEST(Feedback, TheRecordJudgesEveryRideAndTheExitPanelReviewsThem) {
  // The train-2 bot: the first station (normal) wrong, then right only where the roll is an anomaly.
  GameRun g(bot("train2", 42));
  ASSERT_TRUE(g.start());
  g.run(900);
  const auto& visits = g.session->runRecord()->visits();
  ASSERT_GE(visits.size(), 3u);
  int wrong = 0;
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const StationVisit& v = visits[i];
    EXPECT_EQ(v.train, 2);
    EXPECT_EQ(v.right, v.abnormal);
    EXPECT_EQ(v.station, i == 0 ? 0 : (visits[i - 1].right ? visits[i - 1].station + 1 : 1));
    if (v.abnormal) {
      EXPECT_TRUE(v.kind >= 0 && v.kind < 12);
    }
    wrong += !v.right;
  }
  EXPECT_EQ(visits[0].station, 0);
  EXPECT_FALSE(visits[0].right) << "train 2 from the first station is a wrong answer";
  EXPECT_EQ(g.session->runRecord()->summary().wrongAnswers, wrong);

  // The panel holds the review under the figures, the stations in order.
  std::vector<std::string> panel;
  for (const auto& c : g.rt().scene()->findAnyByName("ExitCanvas")->components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->text.empty()) panel.push_back(t->text);
  const auto review = reviewLines(g.texts(), visits, RunRecorder::kReviewLines);
  ASSERT_GE(panel.size(), review.size());
  EXPECT_EQ(std::vector<std::string>(panel.end() - static_cast<std::ptrdiff_t>(review.size()), panel.end()),
            review);
}

TEST(Feedback, TheReviewFitsAnyRunAndSaysWhatItLeavesOut) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  auto visit = [](std::int32_t station) {
    return StationVisit{station, station % 2 == 1, 4, 2, station % 3 != 0};
  };
  EXPECT_EQ(reviewLines(texts, {}, 10), std::vector<std::string>{});
  EXPECT_EQ(reviewLines(texts, {visit(0), visit(1)}, 10),
            (std::vector<std::string>{"Your stations", "0: normal, train 2, wrong",
                                      "1: red light, train 2, right"}));
  const struct Case {
    std::size_t visits, lines, firstShown;
  } cases[] = {{9, 10, 0}, {10, 10, 0}, {18, 10, 0}, {19, 10, 3}, {200, 10, 184}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visits);
    std::vector<StationVisit> visits;
    for (std::size_t i = 0; i < c.visits; ++i) visits.push_back(visit(static_cast<std::int32_t>(i % 9)));
    const auto lines = reviewLines(texts, visits, 10);
    EXPECT_LE(lines.size(), 10u);
    std::size_t entries = 0;
    for (const auto& l : lines)
      for (std::size_t at = l.find(", train "); at != std::string::npos; at = l.find(", train ", at + 1))
        ++entries;
    EXPECT_EQ(entries, c.visits - c.firstShown) << "every station shown, but those said to be left out";
    if (c.firstShown > 0) {
      EXPECT_EQ(lines[1], tell::visitsLeftOut(texts, c.firstShown));
    }
    EXPECT_EQ(lines.back().substr(lines.back().rfind(tell::visitEntry(texts, visits.back()))),
              tell::visitEntry(texts, visits.back()));
  }
}

TEST(Feedback, ThePauseScreenShowsTheStation) {
  GameRun g(bot("perfect", 1));
  ASSERT_TRUE(g.start());
  auto pauseTexts = [&] {
    std::vector<std::string> out;
    for (const auto& c : g.rt().scene()->findAnyByName("PauseScreen")->components())
      if (auto* t = dynamic_cast<Text*>(c.get())) out.push_back(t->text);
    return out;
  };
  g.run(0.1);
  EXPECT_EQ(pauseTexts().back(), tell::pausedAt(g.texts(), 0));
  g.run(200, 1.0 / 60, [&] { return ScenarioManager::instance->station_num < 2; });
  EXPECT_EQ(pauseTexts().back(), tell::pausedAt(g.texts(), 2));
  EXPECT_EQ(pauseTexts().back(), "Station 2 of 8");
}

}  // namespace
}  // namespace ow
