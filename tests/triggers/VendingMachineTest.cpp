// The vending machine: a trace line for every contact, the scenario's values for the player's,
// and on an abnormal station the door (kind 9), the zombie (7) or, once per scene load, a heap
// of 100 cans (1). Lasting contacts, ends and overlaps each write their own line.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "Script/VendingMachineManager.h"
#include "triggers/TriggerWorld.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

// Where each copy must stand in the world. It is unlike the templates' own position, so a copy
// left where its template was would fail.
const Vec3 kHeap{16.8f, -0.325f, 84.914f};

// As members are built in order, the harness has to precede what is made through it. The machine
// hangs below a parent on purpose: a can that wrongly joined the machine or its station would then
// have a parent.
struct Machine {
  test::Assets assets;
  test::Harness h;
  test::ScenarioScene scenario{h, {.running = false}};
  SceneObject& station = h.object("Station");  // the part of the scene that travels
  SceneObject& object = h.object("VendingMachine", &station);
  VendingMachineManager& manager = object.add<VendingMachineManager>();
  Collider& casing = object.add<Collider>();
  Collider& volume = test::addVolume(object);
  AudioSource* audio = nullptr;
  Ref<AudioClip> canSound = assets.clip("cans");
  // Plain pointers kept beside the manager's own list, so a test can still reach a template after
  // its entry in that list has been emptied.
  std::vector<SceneObject*> templates;

  // `cans` templates "Can00", "Can01"..., each placed and turned, with a body of its own.
  explicit Machine(std::size_t cans = 100, bool withAudio = true) {
    if (withAudio) {
      audio = &object.add<AudioSource>();
      // The clip sits on the source itself, because the cans are sounded with Play, which takes
      // its clip from the source, and not as one-shots.
      audio->clip = canSound;
    }
    for (std::size_t i = 0; i < cans; ++i) {
      // At least two digits: "Can00" to "Can99", then "Can100" and on. The number is the entry's
      // index, so a copy's name tells which entry it came from.
      SceneObject& t = h.scene->createTemplate(fmt::format("Can{:02}", i));
      // Position and turn differ from what the copies must have, so the test can tell a placed
      // copy from one that merely kept its template's values.
      t.setLocalPosition({1, 2, 3});
      t.setLocalEulerDegrees({0, 45, 0});
      t.add<Collider>();
      t.add<Body>();
      templates.push_back(&t);
      manager.abnormal1_can.push_back(t);
    }
  }
  void load() {
    h.load();
    scenario.registerIt();
    h.clearLog();
  }
  // The contact begins on the next physics step; it is left lasting.
  void touch(Collider& who) {
    // The wait of one step is part of the helper, so the manager has already been called when it
    // returns. Use this one to check enter lines, since contact() adds an exit line.
    h.physics->touch(who, casing);
    h.frame(test::kStep);
  }
  void contact(Collider& who) {
    touch(who);
    h.physics->separate(who, casing);
    h.frame(test::kStep);
  }
  // The copies in the scene, in the order they were made.
  std::vector<SceneObject*> cans() const {
    std::vector<SceneObject*> out;
    for (auto& o : h.scene->objects())
      if (o->alive() && o->name().rfind("Can", 0) == 0) out.push_back(o.get());
    return out;
  }
  // Zero when the machine was built without a source, so callers need no check of their own.
  std::size_t canSounds() const { return audio ? audio->count(AudioSource::Action::Play) : 0; }
};

// The lines for one new contact by the player. A normal station gives three and ignores the kind;
// an abnormal one gives four, so kind 7 adds "ScenarioManager.instance.abnormalNum:7" as the
// third, before the enter line.
Lines playerTrace(bool abnormal, std::int32_t kind) {
  Lines l{"collision.sceneBody.name:Player",
          std::string("ScenarioManager.instance.abnormalStation:") + (abnormal ? "True" : "False")};
  if (abnormal) l.push_back("ScenarioManager.instance.abnormalNum:" + std::to_string(kind));
  l.push_back("VendingMachine 오브젝트가 Player 와 collision enter.");
  return l;
}

TEST(VendingMachine, AnyoneButThePlayerGetsTheNameAndEnterLinesOnly) {
  for (const char* name : {"player", "Player ", "Crate", "Player(Clone)"}) {
    // The three kinds that do something for the player, so an effect set off by anyone else would
    // show in the state, the cans or the sounds.
    for (std::int32_t kind : {1, 7, 9}) {
      SCOPED_TRACE(testing::Message() << "other \"" << name << "\", kind " << kind);
      Machine m;
      Collider& other = test::addWalker(m.h, name);
      m.load();
      m.scenario.setStation(true, kind);
      auto before = m.scenario.stationState();
      m.touch(other);
      EXPECT_EQ(m.h.lines(),
                (Lines{std::string("collision.sceneBody.name:") + name,
                       std::string("VendingMachine 오브젝트가 ") + name + " 와 collision enter."}));
      EXPECT_EQ(m.scenario.stationState(), before);
      EXPECT_TRUE(m.cans().empty());
      EXPECT_EQ(m.canSounds(), 0u);
      EXPECT_FALSE(m.manager.shown);
    }
  }
}

// Kinds 1, 7 and 9 would each have an effect on an abnormal station. Here the third trace line
// must be missing too, as the kind is neither read out nor acted on.
TEST(VendingMachine, ThePlayerOnANormalStationGetsThreeLinesWhateverKindIsLeft) {
  for (std::int32_t kind : {1, 7, 9, 99}) {
    SCOPED_TRACE(testing::Message() << "kind left " << kind);
    Machine m;
    Collider& player = test::addWalker(m.h);
    m.load();
    m.scenario.setStation(false, kind);
    auto before = m.scenario.stationState();
    m.touch(player);
    EXPECT_EQ(m.h.lines(), playerTrace(false, kind));
    EXPECT_EQ(m.scenario.stationState(), before);
    EXPECT_TRUE(m.cans().empty());
    EXPECT_FALSE(m.manager.shown);
  }
}

// The scenario's values, then the kind's effect, then the enter line; the machine's three kinds
// show, every other kind writes the lines alone.
TEST(VendingMachine, ThePlayerOnAnAbnormalStationGetsTheTraceWithTheEffectBeforeTheLastLine) {
  // Fourteen kinds, from just below zero to 12, so that the three with an effect are tested
  // together with their neighbours.
  for (std::int32_t kind = -1; kind <= 12; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Machine m;
    test::AudioSpy& spy = test::AudioSpy::on(*m.h.rt);
    Collider& player = test::addWalker(m.h);
    m.load();
    m.scenario.setStation(true, kind);
    std::vector<std::size_t> linesWhenSounding;
    // Both hooks feed one list, because door and zombie are sounded through the scenario's source
    // and the cans through the machine's. Each entry is the number of lines already written when a
    // sound starts.
    spy.onOneShot = [&](AudioSource&, AudioClip&) { linesWhenSounding.push_back(m.h.lines().size()); };
    spy.onPlay = [&](AudioSource&) { linesWhenSounding.push_back(m.h.lines().size()); };
    auto before = m.scenario.stationState();
    m.touch(player);
    EXPECT_EQ(m.h.lines(), playerTrace(true, kind));
    auto after = m.scenario.stationState();
    // Starts as a copy of the state before, and each branch changes only what its kind may change.
    // The final comparison then also catches any side effect elsewhere in the station.
    auto expected = before;
    std::size_t sounds = 0;
    if (kind == 9) {
      expected.ghost = true;
      expected.door = Quat::fromEulerDegrees({0, 188, 0});
      expected.sounds = 1;
      sounds = 1;
      ASSERT_EQ(m.scenario.audio->history.size(), 1u);
      EXPECT_EQ(m.scenario.audio->history[0].clip, m.scenario.clips[5]);
      EXPECT_TRUE(sameRotation(after.door, expected.door));
      // The rotation has just been compared with sameRotation. Copying the expected value in keeps
      // a tiny difference in the numbers from failing the comparison of the whole state below.
      after.door = expected.door;
    } else if (kind == 7) {
      expected.zombie = true;
      expected.sounds = 1;
      sounds = 1;
      ASSERT_EQ(m.scenario.audio->history.size(), 1u);
      EXPECT_EQ(m.scenario.audio->history[0].clip, m.scenario.clips[4]);
    } else if (kind == 1) {
      // These starts are on the machine's own source, so the expected scenario state keeps its
      // sound count unchanged.
      sounds = 100;
      EXPECT_EQ(m.cans().size(), 100u);
      EXPECT_TRUE(m.manager.shown);
    } else {
      EXPECT_TRUE(m.cans().empty());
      EXPECT_FALSE(m.manager.shown);
    }
    EXPECT_EQ(after, expected);
    // One entry of 3 per sound: a hundred for kind 1, a single one for kinds 7 and 9, and an empty
    // list for the rest.
    EXPECT_EQ(linesWhenSounding, std::vector<std::size_t>(sounds, 3u))
        << "between the third line and the last";
  }
}

TEST(VendingMachine, ZombieAndDoorRepeatOnEveryNewContactButNotWhileOneLasts) {
  for (std::int32_t kind : {7, 9}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Machine m;
    Collider& player = test::addWalker(m.h);
    m.load();
    m.scenario.setStation(true, kind);
    SceneObject& shown = kind == 7 ? *m.scenario.zombie : *m.scenario.ghost;
    m.touch(player);
    // Ten more steps of the same contact. The history must still hold one sound, so continues do
    // not repeat the effect.
    m.h.frames(10, test::kStep);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(m.scenario.audio->history.size(), 1u);

    m.h.physics->separate(player, m.casing);
    m.h.frame(test::kStep);
    shown.setActive(false);  // as the next station's reset would
    // Turned back so that the check after the second contact cannot pass on the rotation left by
    // the first.
    m.scenario.door->setEulerDegrees({0, 180, 0});
    m.touch(player);
    EXPECT_TRUE(shown.activeSelf());
    ASSERT_EQ(m.scenario.audio->history.size(), 2u);
    EXPECT_EQ(m.scenario.audio->history[1].clip, m.scenario.clips[kind == 7 ? 4 : 5]);
    if (kind == 9) {
      EXPECT_TRUE(sameRotation(m.scenario.door->rotation(), Quat::fromEulerDegrees({0, 188, 0})));
    }
  }
}

TEST(VendingMachine, KindOneMakesOneHeapOfAHundredCansEachWithTheMachinesClipStartedAfresh) {
  Machine m;
  test::AudioSpy& spy = test::AudioSpy::on(*m.h.rt);
  Collider& player = test::addWalker(m.h);
  m.load();
  m.scenario.setStation(true, 1);
  std::vector<std::size_t> cansWhenSounding;
  spy.onPlay = [&](AudioSource& s) {
    // Counts the cans that exist at each start on the machine's source; starts on other sources
    // are left out.
    if (&s == m.audio) cansWhenSounding.push_back(m.cans().size());
  };
  m.touch(player);

  std::vector<SceneObject*> cans = m.cans();
  // An assertion, because the code below indexes the list and would run past its end if it were
  // shorter.
  ASSERT_EQ(cans.size(), 100u);
  for (std::size_t i = 0; i < cans.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "copy " << i);
    EXPECT_EQ(cans[i]->name(), fmt::format("Can{:02}", i)) << "entry i, in order";
    EXPECT_EQ(cans[i]->position(), kHeap);
    EXPECT_EQ(cans[i]->rotation(), Quat{});
    EXPECT_EQ(cans[i]->parent(), nullptr) << "top level, not on the travelling station";
    EXPECT_FALSE(cans[i]->isTemplate());
    EXPECT_NE(cans[i]->find<Body>(), nullptr);
  }
  std::vector<std::size_t> oneAfterEachCopy(100);
  // The expected counts are 1, 2, up to 100: each can is in the scene before its own start, and
  // the next is made after it. Making the whole heap first would give 100 every time.
  for (std::size_t i = 0; i < 100; ++i) oneAfterEachCopy[i] = i + 1;
  EXPECT_EQ(cansWhenSounding, oneAfterEachCopy);
  ASSERT_EQ(m.audio->history.size(), 100u);
  for (auto& e : m.audio->history) {
    EXPECT_EQ(e.action, AudioSource::Action::Play);
    EXPECT_EQ(e.clip, m.canSound);
  }
  EXPECT_TRUE(m.manager.shown);
  for (SceneObject* t : m.templates) {
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(t->position(), (Vec3{1, 2, 3})) << "the templates stay as they are";
  }
  EXPECT_TRUE(m.h.warnings().empty());
  // The copies were made during a step, so one more frame is run before asking whether their
  // bodies have been started.
  m.h.frame(test::kStep);
  EXPECT_TRUE(cans[0]->find<Body>()->started()) << "copies are started like any new component";

  // The contact lasting, a new contact, and kind 1 rolled again at a later station: no more cans.
  m.h.frames(5, test::kStep);
  m.h.physics->separate(player, m.casing);
  m.h.frame(test::kStep);
  // Three ways to ask for a second heap follow: a new contact at the same station, one at a normal
  // station, and one after kind 1 comes up again. The flag set by the first heap has to hold
  // through all of them.
  m.contact(player);
  m.scenario.setStation(false, 1);
  m.contact(player);
  m.scenario.setStation(true, 1);
  m.h.clearLog();
  m.touch(player);
  EXPECT_EQ(m.h.lines(), playerTrace(true, 1)) << "the trace goes on as before";
  EXPECT_EQ(m.cans().size(), 100u);
  EXPECT_EQ(m.canSounds(), 100u);
  EXPECT_TRUE(m.manager.shown);
}

TEST(VendingMachine, ALastingContactWritesOneStayLinePerPhysicsStepAndAnExitLineAtTheEnd) {
  Machine m;
  Collider& player = test::addWalker(m.h);
  Collider& crate = m.h.object("Crate").add<Collider>();
  m.load();
  m.scenario.setStation(false, 99);
  m.h.physics->touch(player, m.casing);
  // 0.1 s divided by the fixed step of 0.02 s gives five steps within one frame, so the stay lines
  // follow physics steps and not frames.
  m.h.frame(0.1f);  // five steps: a begin and four continues
  Lines expected = playerTrace(false, 99);
  for (int i = 0; i < 4; ++i) expected.push_back("VendingMachine 오브젝트가 Player 와 collision stay.");
  EXPECT_EQ(m.h.lines(), expected);

  m.h.clearLog();
  m.h.rt->time().timeScale = 0;  // paused: no steps, no lines
  m.h.frames(5, test::kStep);
  EXPECT_TRUE(m.h.lines().empty());
  m.h.rt->time().timeScale = 1;
  // The player is still touching, so two contacts now last side by side. In the first step the
  // crate's begin comes before the player's continue; in the second both continue, in the order
  // they began; in the third both end in that same order.
  m.h.physics->touch(crate, m.casing);
  m.h.frame(test::kStep);
  m.h.frame(test::kStep);
  m.h.physics->separate(player, m.casing);
  m.h.physics->separate(crate, m.casing);
  m.h.frame(test::kStep);
  // Three steps after the ends must add nothing, as no contact is left to continue.
  m.h.frames(3, test::kStep);
  EXPECT_EQ(m.h.lines(),
            (Lines{"collision.sceneBody.name:Crate", "VendingMachine 오브젝트가 Crate 와 collision enter.",
                   "VendingMachine 오브젝트가 Player 와 collision stay.",
                   "VendingMachine 오브젝트가 Player 와 collision stay.",
                   "VendingMachine 오브젝트가 Crate 와 collision stay.",
                   "VendingMachine 오브젝트가 Player 와 collision exit.",
                   "VendingMachine 오브젝트가 Crate 와 collision exit."}));
}

TEST(VendingMachine, EachOverlapEventWritesOneLineAndShowsNothing) {
  Machine m;
  Collider& player = test::addWalker(m.h);
  m.load();
  // Kind 1 on an abnormal station would make the heap on a contact, so an empty scene shows that
  // the trigger volume does not lead there.
  m.scenario.setStation(true, 1);
  auto before = m.scenario.stationState();
  m.h.physics->overlap(player, m.volume);
  m.h.frames(4, test::kStep);
  m.h.physics->leave(player, m.volume);
  m.h.frames(2, test::kStep);
  EXPECT_EQ(m.h.lines(), (Lines{"VendingMachine 오브젝트가 Player 와 충돌했습니다.",
                                "VendingMachine 오브젝트가 Player 와 떨어졌습니다."}));
  EXPECT_EQ(m.scenario.stationState(), before);
  EXPECT_TRUE(m.cans().empty());
}

// A short or holed template list: the cans it has are made, one warning says how many were
// missing, and the heap still counts as made.
TEST(VendingMachine, MissingCanTemplatesAreSkippedWithOneWarningAndTheHeapIsStillMadeOnce) {
  struct Case {
    const char* name;
    std::size_t templates;
    std::vector<std::size_t> emptied;    // entries set to no object
    std::vector<std::size_t> destroyed;  // entries whose template is gone
    // Works out as the smaller of 100 and the list's length, less the holes among the first
    // hundred: 100 - 3 = 97 in the first case, while a hole at index 120 costs nothing.
    std::size_t made;
  };
  const Case cases[] = {
      {"holes at the ends and the middle", 100, {0, 50}, {99}, 97},
      {"sixty entries", 60, {}, {}, 60},
      {"an empty list", 0, {}, {}, 0},
      {"more than a hundred: the rest unused", 130, {}, {}, 100},
      {"a hole after the hundredth: no matter", 130, {120}, {}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(c.templates);
    for (std::size_t i : c.emptied) m.manager.abnormal1_can[i] = Ref<SceneObject>();
    Collider& player = test::addWalker(m.h);
    m.load();
    // Destroyed only after loading, so the manager's entry still refers to an object that has
    // gone, unlike the emptied entries, which never referred to one at load.
    for (std::size_t i : c.destroyed) m.h.scene->destroy(*m.templates[i]);
    m.scenario.setStation(true, 1);
    m.contact(player);
    EXPECT_EQ(m.cans().size(), c.made);
    EXPECT_EQ(m.canSounds(), c.made) << "one clip start per can made";
    EXPECT_TRUE(m.manager.shown);
    // For the list of sixty this is 40, and for the empty list 100. Empty entries, destroyed
    // templates and a list that is too short all count alike in the one warning.
    const std::size_t missing = 100 - c.made;
    if (missing == 0) {
      EXPECT_TRUE(m.h.warnings().empty());
    } else {
      EXPECT_EQ(m.h.warnings(),
                (Lines{fmt::format("{} of the 100 can templates are missing; the heap is made without them.",
                                   missing)}));
    }
    EXPECT_TRUE(m.h.errors().empty());
    m.contact(player);
    EXPECT_EQ(m.cans().size(), c.made) << "never made twice";
    // The log is not cleared between the contacts, so at most one warning overall means that the
    // second contact did not warn again.
    EXPECT_LE(m.h.warnings().size(), 1u);
  }
}

// Without a source for the can sound no can is made at all, so contacts cannot pile up partial
// heaps; the call ends with one error line, before the enter line.
TEST(VendingMachine, WithoutAnAudioSourceNoCanIsMadeAndEachContactEndsWithOneErrorLine) {
  Machine m(100, false);
  Collider& player = test::addWalker(m.h);
  m.load();
  m.scenario.setStation(true, 1);
  m.contact(player);
  Lines trace = playerTrace(true, 1);
  // The enter line is never reached, so the exit line takes its place as the fourth: name, flag,
  // kind, exit.
  trace.back() = "VendingMachine 오브젝트가 Player 와 collision exit.";  // the end is its own call
  EXPECT_EQ(m.h.capture->texts(LogLevel::Info), trace);
  EXPECT_EQ(m.h.errors().size(), 1u);
  EXPECT_TRUE(m.cans().empty());
  EXPECT_FALSE(m.manager.shown);
  m.contact(player);
  // The flag stays unset here, so the second contact tries again and fails again. This differs
  // from a heap with missing templates, which counts as made.
  EXPECT_EQ(m.h.errors().size(), 2u);
  EXPECT_TRUE(m.cans().empty());
}

TEST(VendingMachine, WithNoScenarioThePlayersContactEndsAfterTheNameLine) {
  Machine m;
  Collider& player = test::addWalker(m.h);
  Collider& crate = m.h.object("Crate").add<Collider>();
  m.load();
  ScenarioManager::instance.reset();
  m.touch(player);
  // The crate's contact needs no scenario and so writes both its lines. The step it begins in also
  // continues the player's contact, which explains the stay line at the end although the player
  // never got an enter line.
  m.touch(crate);
  EXPECT_EQ(m.h.capture->texts(LogLevel::Info),
            (Lines{"collision.sceneBody.name:Player", "collision.sceneBody.name:Crate",
                   "VendingMachine 오브젝트가 Crate 와 collision enter.",
                   "VendingMachine 오브젝트가 Player 와 collision stay."}));
  EXPECT_EQ(m.h.errors().size(), 1u);
}

}  // namespace
}  // namespace ow
