#pragma once
// A test-only component that writes every call it receives into a journal ("A.frame",
// "B.contact begin Wall"), and runs whatever the test hands it at each hook. Shared by the
// runtime, scene file and app tests.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/List.h"
#include "platform/scene/Runtime.h"

namespace ow::test {

struct Journal {
  std::vector<std::string> events;
  void add(std::string e) { events.push_back(std::move(e)); }
  void clear() { events.clear(); }
  bool has(const std::string& e) const {
    for (auto& x : events)
      if (x == e) return true;
    return false;
  }
  // The events, less those that end with `suffix` (say, ".frame").
  std::vector<std::string> except(const std::string& suffix) const {
    std::vector<std::string> out;
    for (auto& x : events)
      if (x.size() < suffix.size() || x.compare(x.size() - suffix.size(), suffix.size(), suffix) != 0)
        out.push_back(x);
    return out;
  }
  // Position of the first event equal to `e`, or -1.
  long indexOf(const std::string& e) const {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return static_cast<long>(i);
    return -1;
  }
};

// Where probes write; one journal per test (set by JournalScope).
inline Journal* g_journal = nullptr;

struct JournalScope {
  Journal journal;
  JournalScope() { g_journal = &journal; }
  ~JournalScope() { g_journal = nullptr; }
};

class Probe : public Component {
 public:
  static constexpr std::string_view kKind = "TestProbe";
  static void describe(Describe<Probe>& d) {
    d.field("label", &Probe::label).field("speed", &Probe::speed).field("count", &Probe::count);
    d.field("flag", &Probe::flag).field("target", &Probe::target).field("partner", &Probe::partner);
    d.field("targets", &Probe::targets).field("material", &Probe::material).field("clips", &Probe::clips);
    d.field("tint", &Probe::tint).field("offset", &Probe::offset).field("picture", &Probe::picture);
    d.method("Ping", &Probe::Ping).method("Pong", &Probe::Pong);
  }

  // Fields a scene file can set (the scene file tests use them all).
  std::string label;
  float speed = 15;
  std::int32_t count = 0;
  bool flag = false;
  Ref<SceneObject> target;
  Ref<Probe> partner;
  List<Ref<SceneObject>> targets;
  Ref<Material> material;
  List<Ref<AudioClip>> clips;
  Rgba tint{1, 1, 1, 1};
  Vec3 offset{};
  Ref<Texture> picture;

  using Hook = std::function<void(Probe&)>;
  using ContactHook = std::function<void(Probe&, const Contact&)>;
  Hook create, startup, frame, destroy, ping, pong;
  ContactHook contactBegin;

  // Journal entry: "<object>.<what>".
  void note(const std::string& what) {
    if (g_journal) g_journal->add(object().name() + "." + what);
  }

  void onCreate() override { run("create", create); }
  void onStartup() override { run("startup", startup); }
  void onFrame() override { run("frame", frame); }
  void onDestroy() override { run("destroy", destroy); }
  void onContactBegin(const Contact& c) override {
    note("contact begin " + c.other->name());
    if (contactBegin) contactBegin(*this, c);
  }
  void onContactContinue(const Contact& c) override { note("contact continue " + c.other->name()); }
  void onContactEnd(const Contact& c) override { note("contact end " + c.other->name()); }
  void onOverlapBegin(const Overlap& o) override { note("overlap begin " + o.other->name()); }
  void onOverlapEnd(const Overlap& o) override { note("overlap end " + o.other->name()); }
  void Ping() { run("Ping", ping); }
  void Pong() { run("Pong", pong); }

 private:
  void run(const char* what, const Hook& hook) {
    note(what);
    if (hook) hook(*this);
  }
};

// A routine that notes "routine <tag> <k>" on its k-th step (0 inside the starting call) and
// ends after `steps` further frames (never, for a negative count).
inline Routine countingRoutine(Probe& p, std::string tag, int steps) {
  for (int k = 0;; ++k) {
    p.note("routine " + tag + " " + std::to_string(k));
    if (steps >= 0 && k >= steps) co_return;
    co_await nextFrame;
  }
}

// Uses something absent: a reference that was never set, or an entry past a list's end.
inline void useAbsent(bool shortList) {
  if (shortList) {
    List<Ref<SceneObject>> empty;
    (void)empty[0];
  } else {
    Ref<SceneObject> none;
    (void)none->name();
  }
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace ow::test

namespace ow {
namespace {

// Table cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using Events = std::vector<std::string>;

}  // namespace
}  // namespace ow
