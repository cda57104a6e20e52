// The exit trigger: anything entering reveals the exit panel (searched depth-first, inactive
// objects included) and starts the fade; the two fades as the image shows them frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Script/ExitManager.h"
#include "triggers/TriggerWorld.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

// Reads the fade image in its per-frame hook: after the physics step, before the routines.
class Watcher : public Component {
 public:
  static constexpr std::string_view kKind = "TestWatcher";
  Ref<OverlayImage> image;
  // Has to be set before the first frame, since onFrame() reads through it without a check; Exit's
  // constructor does so.
  std::vector<float> seen;
  void onFrame() override { seen.push_back(image->colour.a); }
};

// The members are built in the order they stand: the harness comes first because every other
// member is a reference into its scene, and an object comes before the component added to it. All
// of it exists before load(), so a test can still add objects and change fields in between.
struct Exit {
  test::Harness h;
  SceneObject& fade = h.object("FadeImage");
  OverlayImage& image = fade.add<OverlayImage>();
  Watcher& watcher = h.object("Watcher").add<Watcher>();
  SceneObject& ui = h.object("ExitUI");
  SceneObject& trigger = h.object("ExitTrigger");
  ExitManager& manager = trigger.add<ExitManager>();
  Collider& volume = test::addVolume(trigger);
  Collider& walker = h.object("Walker").add<Collider>();

  Exit() {
    manager.fadeImage = image;
    manager.parentObject = ui;
    // The colour channels differ, and the alpha is neither end of a fade, so an image still at 0.5
    // shows that no fade has written to it.
    image.colour = {0.2f, 0.4f, 0.6f, 0.5f};
    watcher.image = image;
  }
  // The log is emptied after loading, so a test's expected lines hold only what its own overlaps
  // and frames cause.
  void load() {
    h.load();
    h.clearLog();
  }
  // The overlap is handled within the frame that follows, so on return the fade has made exactly
  // one step of 0.25 s: with the default 10 s the alpha is then 0.975.
  void enter(Collider& who) {
    h.physics->overlap(who, volume);
    h.frame(0.25f);
  }
  // This runs a frame too, so a fade in progress moves on by another 0.25 s.
  void leave(Collider& who) {
    h.physics->leave(who, volume);
    h.frame(0.25f);
  }
  float alpha() const { return image.colour.a; }
  std::string line(const std::string& who) const {
    return "ExitTrigger 오브젝트가 " + who + " 와 충돌했습니다.";
  }
};

// Only the object's own flag is cleared. A null parent puts the object at the top level, outside
// the tree that the search covers.
SceneObject& hidden(Exit& e, const std::string& name, SceneObject* parent) {
  SceneObject& o = e.h.object(name, parent);
  o.setActive(false);
  return o;
}

TEST(ExitReveal, AnyColliderRevealsThePanelStartsTheFadeAndFinishesTheRun) {
  for (const char* name : {"Player", "Crate", "player"}) {
    SCOPED_TRACE(name);
    Exit e;
    SceneObject& panel = hidden(e, "ExitCanvas", &e.ui);
    Collider& other = std::string(name) == "Player" ? test::addWalker(e.h) : e.h.object(name).add<Collider>();
    e.load();
    // Checked before the overlap, so that the true value further down can only come from the
    // overlap.
    EXPECT_FALSE(e.h.rt->runFinished());
    e.enter(other);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(e.h.lines(), (Lines{e.line(name)}));
    EXPECT_FLOAT_EQ(e.alpha(), 1 - 0.25f / 10);
    EXPECT_EQ(e.h.rt->runningRoutines(), 1u);
    EXPECT_TRUE(e.h.rt->runFinished());
    e.leave(other);
    EXPECT_EQ(e.h.lines().size(), 1u) << "leaving writes nothing";
  }
}

// Which object the search activates; every other object keeps its flag.
TEST(ExitReveal, TheSearchActivatesTheFirstMatchInDepthFirstPreOrderInactiveObjectsIncluded) {
  struct Case {
    const char* name;
    // Runs before load() and may replace parentObject. A null result means that no flag may change
    // and that the warning is expected.
    std::function<SceneObject*(Exit&)> build;  // returns the object that must be activated, or none
  };
  const Case cases[] = {
      {"under an inactive ancestor, with children of its own",
       [](Exit& e) {
         // Only the match gets its flag set: the menu above it and the caption below it must both
         // stay inactive.
         SceneObject& menu = hidden(e, "Menu", &e.ui);
         SceneObject& panel = hidden(e, "ExitCanvas", &menu);
         hidden(e, "Caption", &panel);
         return &panel;
       }},
      {"parentObject itself named ExitCanvas",
       [](Exit& e) {
         // The root is compared before its children, so the child of the same name stays hidden.
         SceneObject& root = hidden(e, "ExitCanvas", nullptr);
         hidden(e, "ExitCanvas", &root);
         e.manager.parentObject = root;
         return &root;
       }},
      {"a deep match in the first subtree before a shallow one after it",
       [](Exit& e) {
         // The order of visits is ExitUI, A, B, then the deep panel. A search level by level would
         // meet the shallow panel first and fail here.
         SceneObject& a = e.h.object("A", &e.ui);
         SceneObject& b = hidden(e, "B", &a);
         SceneObject& deep = hidden(e, "ExitCanvas", &b);
         hidden(e, "ExitCanvas", &e.ui);
         return &deep;
       }},
      {"two siblings: the first in child order",
       [](Exit& e) {
         hidden(e, "Other", &e.ui);
         SceneObject& first = hidden(e, "ExitCanvas", &e.ui);
         hidden(e, "ExitCanvas", &e.ui);
         return &first;
       }},
      {"already active", [](Exit& e) { return &e.h.object("ExitCanvas", &e.ui); }},
      {"only another case of the name",
       [](Exit& e) {
         // The name must match exactly: a small first letter or a trailing space is enough to be
         // passed over.
         hidden(e, "exitCanvas", &e.ui);
         hidden(e, "ExitCanvas ", &e.ui);
         return static_cast<SceneObject*>(nullptr);
       }},
      {"only outside parentObject",
       [](Exit& e) {
         // One panel is at the top level and one is under the trigger itself. Neither is below
         // parentObject, so neither may be found.
         hidden(e, "ExitCanvas", nullptr);
         hidden(e, "ExitCanvas", &e.trigger);
         return static_cast<SceneObject*>(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exit e;
    SceneObject* expected = c.build(e);
    e.load();
    // The flags are recorded after loading, so the comparison shows what the overlap changed and
    // nothing that the loading did.
    std::map<const SceneObject*, bool> before;
    for (auto& o : e.h.scene->objects()) before[o.get()] = o->activeSelf();
    e.enter(e.walker);
    for (auto& o : e.h.scene->objects())
      EXPECT_EQ(o->activeSelf(), o.get() == expected ? true : before[o.get()]) << o->name();
    Lines lines{e.line("Walker")};
    // The search comes before the collision line is written, so its warning stands first in the
    // log.
    if (!expected) lines.insert(lines.begin(), "Object with name ExitCanvas not found.");
    EXPECT_EQ(e.h.lines(), lines);
    EXPECT_EQ(e.h.warnings().size(), expected ? 0u : 1u);
    EXPECT_FLOAT_EQ(e.alpha(), 1 - 0.25f / 10) << "the fade starts either way";
    EXPECT_TRUE(e.h.rt->runFinished());
  }
}

// The panel goes after loading and before the overlap. The search then warns as if it had never
// been there, and the fade still starts.
TEST(ExitReveal, ADestroyedPanelCountsAsNotFound) {
  Exit e;
  SceneObject& panel = hidden(e, "ExitCanvas", &e.ui);
  e.load();
  e.h.scene->destroy(panel);
  e.enter(e.walker);
  EXPECT_EQ(e.h.lines(), (Lines{"Object with name ExitCanvas not found.", e.line("Walker")}));
  EXPECT_EQ(e.h.rt->runningRoutines(), 1u);
}

// Without parentObject the search fails at once: nothing is activated, written or started, and
// the next overlap tries again.
TEST(ExitReveal, AnAbsentParentObjectEndsThatOverlapWithNothingDone) {
  // A reference that was never set and one whose object has been destroyed must behave alike. The
  // object is destroyed only after loading, so the reference was good when the scene started.
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "never set");
    Exit e;
    SceneObject& panel = hidden(e, "ExitCanvas", &e.ui);
    SceneObject& doomed = e.h.object("Doomed");
    e.manager.parentObject = destroyed ? Ref<SceneObject>(doomed) : Ref<SceneObject>();
    e.load();
    if (destroyed) e.h.scene->destroy(doomed);
    const Rgba colour = e.image.colour;
    e.enter(e.walker);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(e.h.capture->texts(LogLevel::Info).empty());
    EXPECT_TRUE(e.h.warnings().empty());
    // The single error stands in place of the collision line, the fade and the finished run, all
    // of which come after the search.
    EXPECT_EQ(e.h.errors().size(), 1u);
    EXPECT_EQ(e.image.colour, colour);
    EXPECT_EQ(e.h.rt->runningRoutines(), 0u);
    EXPECT_FALSE(e.h.rt->runFinished());

    e.leave(e.walker);
    e.manager.parentObject = e.ui;
    e.enter(e.walker);
    EXPECT_TRUE(panel.activeSelf());
    // Only the information lines are compared, because the error from the first overlap is still
    // in the log.
    EXPECT_EQ(e.h.capture->texts(LogLevel::Info), (Lines{e.line("Walker")}));
    EXPECT_TRUE(e.h.rt->runFinished());
  }
}

TEST(ExitReveal, WithoutAFadeImageThePanelIsRevealedAndTheFadeEndsWithOneErrorLine) {
  Exit e;
  SceneObject& panel = hidden(e, "ExitCanvas", &e.ui);
  e.manager.fadeImage = Ref<OverlayImage>();
  e.load();
  e.enter(e.walker);
  EXPECT_TRUE(panel.activeSelf());
  // An assertion rather than an expectation, since the next line reads the first element.
  ASSERT_EQ(e.h.errors().size(), 1u);
  EXPECT_NE(e.h.errors()[0].find("stepped routine"), std::string::npos) << e.h.errors()[0];
  EXPECT_EQ(e.h.rt->runningRoutines(), 0u);
  // The failed routine is gone, so further frames must not repeat the error.
  e.h.frames(3, 0.25f);
  EXPECT_EQ(e.h.errors().size(), 1u);
}

// The field names are compared as a whole list, so adding, renaming or reordering a field of
// ExitManager means changing this test. The two methods must be found by name because the fade
// tests below start them that way.
TEST(ExitReveal, ThePanelNameIsFixedAndNotInTheFieldTable) {
  Exit e;
  EXPECT_EQ(e.manager.objectName, "ExitCanvas");
  const ComponentKind& kind = kindOf<ExitManager>();
  std::vector<std::string> fields;
  for (const Field& f : kind.fields) fields.push_back(f.name);
  EXPECT_EQ(fields, (std::vector<std::string>{"fadeImage", "fadeDuration", "parentObject"}));
  EXPECT_EQ(e.manager.fadeDuration, 10.0f);
  EXPECT_NE(kind.method("TriggerFadeInAndStayBlack"), nullptr);
  EXPECT_NE(kind.method("TriggerFadeOut"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The fades, started by name as a scene binding would (a delayed call runs inside the frame,
// so the first step counts that frame's time); the image is coloured, and keeps its r, g, b.

enum class Which { In, Out };

// frames and alphas must be equally long, as the test walks both with one index.
struct FadeCase {
  const char* name;
  Which which;
  float duration;
  std::vector<float> frames;  // frame times, the first being the frame the fade starts in
  std::vector<float> alphas;  // the image's alpha after each frame
  std::size_t endsAfter;      // the frame (from 1) after which the routine is gone
};

// Ten seconds in frames of 0.25 s make 40 steps of the ramp. At k = 10 the ramp is 0.25, so the
// alpha is 0.75 fading in and 0.25 fading out. Frame 41 writes the final value, 1 or 0, and ends
// the routine; frame 42 shows that the value stays.
FadeCase defaultCase(Which which) {
  FadeCase c{which == Which::In ? "in, default 10 s" : "out, default 10 s", which, 10, {}, {}, 41};
  for (int k = 1; k <= 42; ++k) {
    c.frames.push_back(0.25f);
    float ramp = k <= 40 ? static_cast<float>(k) / 40 : 0;
    c.alphas.push_back(k <= 40 ? (which == Which::In ? 1 - ramp : ramp) : (which == Which::In ? 1.0f : 0.0f));
  }
  return c;
}

// Nothing happens until the next frame, which makes the delayed call.
void runFade(Exit& e, Which which) {
  e.manager.callLater(which == Which::In ? "TriggerFadeInAndStayBlack" : "TriggerFadeOut", 0);
}

TEST(Fade, TheImageAlphaFrameByFrame) {
  const float q = 0.25f;
  // A ramp is held at its end before the final value is written. In the uneven case the times add
  // up to 0.1, 0.4, 0.6, 0.9 and 1.1 s: the fifth frame passes the 1 s duration and shows 0, not
  // -0.1, and the sixth shows 1. With a duration of zero or less there is no ramp, and the first
  // step writes the final value.
  std::vector<FadeCase> cases = {
      defaultCase(Which::In),
      defaultCase(Which::Out),
      {"in, 1 s", Which::In, 1, {q, q, q, q, q, q}, {0.75f, 0.5f, 0.25f, 0, 1, 1}, 5},
      {"out, 1 s", Which::Out, 1, {q, q, q, q, q, q}, {0.25f, 0.5f, 0.75f, 1, 0, 0}, 5},
      {"in, 0 s", Which::In, 0, {q, q}, {1, 1}, 1},
      {"out, 0 s", Which::Out, 0, {q, q}, {0, 0}, 1},
      {"in, negative", Which::In, -2, {q, q}, {1, 1}, 1},
      {"out, negative", Which::Out, -2, {q, q}, {0, 0}, 1},
      {"in, a frame longer than the fade", Which::In, 0.1f, {q, q, q}, {0, 1, 1}, 2},
      {"out, a frame longer than the fade", Which::Out, 0.1f, {q, q, q}, {1, 0, 0}, 2},
      {"in, uneven frames",
       Which::In,
       1,
       {0.1f, 0.3f, 0.2f, 0.3f, 0.2f, 0.1f},
       {0.9f, 0.6f, 0.4f, 0.1f, 0, 1},
       6},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Exit e;
    e.manager.fadeDuration = c.duration;
    e.load();
    runFade(e, c.which);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1);
      e.h.frame(c.frames[i]);
      const float want = c.alphas[i];
      // The ends must be hit exactly, while the values between them may carry rounding from the
      // added frame times.
      if (want == 0 || want == 1) {
        EXPECT_EQ(e.alpha(), want) << "exactly";
      } else {
        EXPECT_NEAR(e.alpha(), want, 1e-6f);
      }
      EXPECT_EQ(e.image.colour.r, 0.2f);
      EXPECT_EQ(e.image.colour.g, 0.4f);
      EXPECT_EQ(e.image.colour.b, 0.6f);
      EXPECT_EQ(e.h.rt->runningRoutines(), i + 1 >= c.endsAfter ? 0u : 1u);
    }
    EXPECT_TRUE(e.h.errors().empty());
  }
}

TEST(Fade, PausedTheAlphaStandsStillAndIsWrittenEveryFrame) {
  Exit e;
  e.manager.fadeDuration = 1;
  e.load();
  runFade(e, Which::In);
  e.h.frame(0.25f);
  EXPECT_EQ(e.alpha(), 0.75f);
  e.h.rt->time().timeScale = 0;
  for (int i = 0; i < 3; ++i) {
    // Another value is put in before each paused frame, so reading 0.75 again proves that the fade
    // wrote it and did not merely leave it alone.
    e.image.colour.a = 0.3f;
    e.h.frame(0.25f);
    EXPECT_EQ(e.alpha(), 0.75f) << "paused frame " << i;
  }
  e.h.rt->time().timeScale = 1;
  std::vector<float> after;
  for (int i = 0; i < 5; ++i) {
    e.h.frame(0.25f);
    after.push_back(e.alpha());
  }
  // The fade goes on from the 0.25 s it had before the pause: three more steps reach 0, then the
  // final 1 is written and stays.
  EXPECT_EQ(after, (std::vector<float>{0.5f, 0.25f, 0, 1, 1}));
}

// The colour is read once, at the first step: a change of r, g, b mid-fade is written over.
TEST(Fade, KeepsTheColourItStartedWith) {
  for (Which which : {Which::In, Which::Out}) {
    Exit e;
    e.image.colour = {1, 0, 0, 0.5f};
    e.manager.fadeDuration = 1;
    e.load();
    runFade(e, which);
    e.h.frame(0.25f);
    EXPECT_EQ(e.image.colour, (Rgba{1, 0, 0, which == Which::In ? 0.75f : 0.25f}));
    e.image.colour = {0, 1, 0, 1};
    e.h.frame(0.25f);
    // Half way through a 1 s fade the alpha is 0.5 in both directions, so one expected colour
    // serves both.
    EXPECT_EQ(e.image.colour, (Rgba{1, 0, 0, 0.5f}));
    e.h.frames(3, 0.25f);
    EXPECT_EQ(e.image.colour, (Rgba{1, 0, 0, which == Which::In ? 1.0f : 0.0f}));
  }
}

// A second overlap while a fade runs starts its own at once; each writes once per frame, the
// older first, and both end opaque.
TEST(Fade, TwoOverlappingFadesEachWriteEveryFrameTheLaterStartedLast) {
  Exit e;
  // Without a panel to find, each overlap would add a warning and the log check at the end would
  // fail.
  hidden(e, "ExitCanvas", &e.ui);
  e.manager.fadeDuration = 1;
  e.load();
  std::vector<float> shown;
  std::vector<std::size_t> running;
  auto frame = [&] {
    e.h.frame(0.25f);
    shown.push_back(e.alpha());
    running.push_back(e.h.rt->runningRoutines());
  };
  // The physics is called directly, since enter() would run a frame of its own that goes
  // unrecorded.
  e.h.physics->overlap(e.walker, e.volume);
  frame();  // the first fade starts: 0.75
  e.h.physics->leave(e.walker, e.volume);
  frame();  // 0.5
  e.h.physics->overlap(e.walker, e.volume);
  frame();  // the second starts (0.75), then the first writes 0.25
  for (int i = 0; i < 5; ++i) frame();
  // The last write of a frame is what shows. In the fourth frame the older fade writes 0 and the
  // later one 0.5; in the fifth the older writes its final 1 and ends, but the later covers it
  // with 0.25.
  EXPECT_EQ(shown, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.5f, 0.25f, 0, 1, 1}));
  EXPECT_EQ(running, (std::vector<std::size_t>{1, 1, 2, 2, 1, 1, 0, 0}));
  EXPECT_EQ(e.watcher.seen[0], 0.75f) << "the first step ran inside the overlap handling";
  EXPECT_EQ(e.watcher.seen[2], 0.75f) << "the second fade's first step, before the first fade resumed";
  EXPECT_EQ(e.h.lines(), (Lines{e.line("Walker"), e.line("Walker")}));
}

TEST(Fade, TheRoutinesAreReturnedUnstartedAndBelongToTheExitTrigger) {
  Exit e;
  // With no duration a routine finishes in its first step, so starting one shows its whole effect
  // without running a frame.
  e.manager.fadeDuration = 0;
  e.load();
  {
    Routine in = e.manager.FadeInAndStayBlack();
    Routine out = e.manager.FadeOut();
    EXPECT_EQ(e.alpha(), 0.5f) << "nothing runs until started";
    // The first step runs inside this call, and the manager passed here is the owner the routine
    // belongs to.
    e.h.rt->startRoutine(e.manager, std::move(out));
    EXPECT_EQ(e.alpha(), 0.0f);
  }
  EXPECT_EQ(e.alpha(), 0.0f) << "an unstarted routine dropped writes nothing";

  // A running fade stops with the exit trigger.
  e.manager.fadeDuration = 1;
  e.manager.TriggerFadeOut();
  e.h.frame(0.25f);
  // The value is recorded rather than worked out, as the test only needs it to stand still once
  // the trigger is gone.
  const float left = e.alpha();
  EXPECT_EQ(e.h.rt->runningRoutines(), 1u);
  e.h.scene->destroy(e.trigger);
  e.h.frames(3, 0.25f);
  EXPECT_EQ(e.alpha(), left);
  EXPECT_EQ(e.h.rt->runningRoutines(), 0u);
  EXPECT_TRUE(e.h.errors().empty());
}

}  // namespace
}  // namespace ow
