/*
 * Runs one component through a load and a single frame, and checks that its hooks fire once each,
 * in the order create, startup, frame.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace ow {
namespace {

struct Counter : Component {
  static constexpr std::string_view kKind = "TestCounter";
  std::vector<std::string>* events = nullptr;
  void onCreate() override { events->push_back("create"); }
  void onStartup() override { events->push_back("startup"); }
  void onFrame() override { events->push_back("frame"); }
};

TEST(Smoke, LifecycleRunsCreateStartupThenFrames) {
  test::Harness h;
  std::vector<std::string> events;
  auto& c = h.object("A").add<Counter>();
  // Must precede load(), as the hooks dereference this pointer unchecked.
  c.events = &events;
  h.load();
  h.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"create", "startup", "frame"}));
}

}  // namespace
}  // namespace ow
