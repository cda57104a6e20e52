// A missing reference or a short list ends only the current call: what ran before it stays
// done, one error line names the component and the call, and the next call runs as usual.
#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/ui/Widgets.h"
#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Notes "before", uses something absent when `faults`, notes "after".
void work(test::Probe& p, bool faults, bool shortList) {
  // The two notes bracket the fault: "before" alone means the call was reached and cut short, both
  // mean it ran through.
  p.note("before");
  if (faults) test::useAbsent(shortList);
  p.note("after");
}

// A routine runs up to its first wait inside startRoutine. With waitFirst false the fault
// therefore strikes during the start-up hook, and with true it strikes when a later frame resumes
// the routine. The probe is held by reference, so it must outlive the routine.
Routine workingRoutine(test::Probe& p, bool faults, bool shortList, bool waitFirst) {
  if (waitFirst) co_await nextFrame;
  work(p, faults, shortList);
  // This second wait leaves something to resume, so a faulted routine that was wrongly kept alive
  // would give itself away with the note below.
  co_await nextFrame;
  p.note("routine went on");
}

struct Site {
  const char* name;
  const char* call;  // as the error line names it
  // Makes the probe do `work` at this site; `faults` is false for the witness.
  std::function<void(test::Probe&, bool faults, bool shortList, test::Harness&)> arm;
  // Runs the runtime until the site has been reached by both probes.
  std::function<void(test::Harness&)> reach;
};

// One frame of 0.05 s is enough for every site that uses this: it holds two physics steps of 0.02,
// passes the delay of 0.01 and resumes a routine that waits one frame.
void loadAndRun(test::Harness& h) {
  h.load();
  h.frame(0.05f);
}

const Site kSites[] = {
    {"Creation", "creation",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       // The flags are captured by value because the hook runs long after this arming function has
       // returned.
       p.create = [=](test::Probe& q) { work(q, f, s); };
     },
     [](test::Harness& h) { h.load(); }},
    {"Startup", "start-up",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       p.startup = [=](test::Probe& q) { work(q, f, s); };
     },
     [](test::Harness& h) { h.load(); }},
    {"Frame", "frame",
     [](test::Probe& p, bool f, bool s, test::Harness&) { p.frame = [=](test::Probe& q) { work(q, f, s); }; },
     loadAndRun},
    {"DelayedCall", "delayed call",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       p.startup = [](test::Probe& q) { q.callLater("Ping", 0.01f); };
       p.ping = [=](test::Probe& q) { work(q, f, s); };
     },
     loadAndRun},
    {"RoutineFirstStep", "stepped routine",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       // The note after startRoutine shows where the fault is caught: at the routine's own step,
       // so the start-up hook that started it carries on.
       p.startup = [=](test::Probe& q) {
         q.startRoutine(workingRoutine(q, f, s, false));
         q.note("start-up went on");
       };
     },
     [](test::Harness& h) { h.load(); }},
    {"RoutineLaterStep", "stepped routine",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       p.startup = [=](test::Probe& q) { q.startRoutine(workingRoutine(q, f, s, true)); };
     },
     loadAndRun},
    {"Click", "click",
     [](test::Probe& p, bool f, bool s, test::Harness& h) {
       // Arming happens twice in a test, for the faulty probe and then the witness. The first
       // makes the button and the second finds it, so one click reaches both listeners, in the
       // order they were added.
       SceneObject* button = h.scene->findAnyByName("Button").get();
       if (!button) button = &h.object("Button");
       if (!button->find<Button>()) button->add<Button>();
       Button* b = button->find<Button>();
       p.startup = [=](test::Probe& q) {
         b->clickEvent.addListener(q, "click", [&q, f, s] { work(q, f, s); });
       };
     },
     [](test::Harness& h) {
       h.load();
       // The click comes straight from the test, outside any frame, so the fault has to be caught
       // around each listener or it would escape into the test.
       h.scene->findAnyByName("Button")->find<Button>()->click();
     }},
    {"ContactBegin", "contact begin",
     [](test::Probe& p, bool f, bool s, test::Harness& h) {
       // Both probes share one wall, made by whichever is armed first, while each gets its own
       // collider and so its own contact.
       SceneObject* wall = h.scene->findAnyByName("Wall").get();
       if (!wall) {
         wall = &h.object("Wall");
         wall->add<Collider>();
       }
       h.physics->touch(p.object().add<Collider>(), *wall->find<Collider>());
       p.contactBegin = [=](test::Probe& q, const Contact&) { work(q, f, s); };
     },
     loadAndRun},
    {"Destruction", "destruction",
     [](test::Probe& p, bool f, bool s, test::Harness&) {
       p.destroy = [=](test::Probe& q) { work(q, f, s); };
     },
     [](test::Harness& h) {
       h.load();
       // Leaving the scene is what runs the destruction hooks. No scene remains afterwards, so the
       // test skips its closing frame for this site.
       h.rt->unloadScene();
     }},
};

class FaultAtTheEdge : public ::testing::TestWithParam<std::tuple<Site, bool>> {};

// Nine sites, each with a missing reference and with a short list, make 18 runs. The same work is
// armed on two probes and only the first one faults.
TEST_P(FaultAtTheEdge, EndsOnlyTheCurrentCallWithOneErrorLine) {
  const auto& [site, shortList] = GetParam();
  test::JournalScope js;
  test::Harness h;
  // The faulty probe is created and armed before the witness, so its call comes first and the
  // witness shows that the following call still runs.
  auto& faulty = h.object("Faulty").add<test::Probe>();
  auto& witness = h.object("Witness").add<test::Probe>();
  site.arm(faulty, true, shortList, h);
  site.arm(witness, false, shortList, h);
  site.reach(h);

  const test::Journal& j = js.journal;
  EXPECT_TRUE(j.has("Faulty.before"));
  EXPECT_FALSE(j.has("Faulty.after")) << "the call ends at the fault";
  // An event that is absent has index -1, so this also fails when the witness never finished its
  // call.
  EXPECT_GT(j.indexOf("Witness.after"), j.indexOf("Faulty.before")) << "the next call runs";
  // The errors are counted before the extra frame below, because the Frame site faults again in
  // every frame and would add a second line.
  ASSERT_EQ(h.errors().size(), 1u);
  const std::string e = h.errors()[0];
  EXPECT_TRUE(test::contains(e, "TestProbe on \"Faulty\", " + std::string(site.call) + ": ")) << e;
  EXPECT_TRUE(test::contains(e, shortList ? "index 0 is out of range" : "missing reference")) << e;
  if (std::string(site.name) == "RoutineFirstStep") {
    EXPECT_TRUE(j.has("Faulty.start-up went on"));
  }

  // The faulty component goes on being called: its next frames run as usual.
  if (h.rt->scene()) {
    h.frame();
    EXPECT_EQ(j.indexOf("Faulty.routine went on"), -1) << "a routine that faulted has ended";
    EXPECT_TRUE(j.has("Faulty.frame"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, FaultAtTheEdge,
                         ::testing::Combine(::testing::ValuesIn(kSites), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "ShortList" : "MissingReference");
                         });

TEST(Fault, TheErrorLineNamesTheReferencedKindReadably) {
  test::Harness h;
  auto& p = h.object("Base1").add<test::Probe>();
  // A default Ref refers to nothing, so the arrow throws before any colour is read. The hook is
  // first called by the single frame below, which gives exactly one line.
  p.frame = [](test::Probe&) { (void)Ref<Light>()->colour; };
  h.load();
  h.frame();
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_EQ(h.errors()[0], "TestProbe on \"Base1\", frame: missing reference: ow::Light");
}

}  // namespace
}  // namespace ow
