// The kit's settings screen: it closes only while open, hiding its object before it tells
// its listeners.
#include <gtest/gtest.h>

#include "pause/PauseFixture.h"
#include "support/Harness.h"

namespace ow {
namespace {

// One starting state: the two active flags applied before the first close, and whether that close
// should take effect. Only the row with both flags true expects it to.
struct CloseCase {
  const char* name;
  bool selfActive;
  bool parentActive;
  bool closes;
};

class SettingsClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(SettingsClose, HidesItsObjectThenRaisesTheCloseEventOnlyWhileShown) {
  const CloseCase& tc = GetParam();
  // Declared before the harness so that it outlives it: the listener keeps a reference to this
  // vector.
  std::vector<bool> activeSeenByListener;
  test::Harness h;
  auto& parent = h.object("Overlay");
  auto& screen = h.object("SettingsScreen", &parent).add<SettingsScreen>();
  auto& owner = h.object("Owner").add<test::Hooked>();
  h.load();
  // Records the screen's own flag at the moment of the event, so one vector shows both how often
  // it was raised and whether hiding came first.
  screen.closeEvent.addListener(owner, "OnClose",
                                [&] { activeSeenByListener.push_back(screen.object().activeSelf()); });
  screen.object().setActive(tc.selfActive);
  parent.setActive(tc.parentActive);

  screen.close();
  if (tc.closes) {
    // Exactly one entry, false: raising the event before hiding would give {true}.
    EXPECT_EQ(activeSeenByListener, std::vector<bool>{false}) << "hidden before the listeners hear of it";
  } else {
    EXPECT_TRUE(activeSeenByListener.empty());
    // Under an inactive parent the screen's own flag must stay true; a refused close changes
    // nothing.
    EXPECT_EQ(screen.object().activeSelf(), tc.selfActive);
  }
  screen.close();
  EXPECT_EQ(activeSeenByListener.size(), tc.closes ? 1u : 0u) << "a closed screen does not close again";
}

INSTANTIATE_TEST_SUITE_P(States, SettingsClose,
                         ::testing::Values(CloseCase{"Shown", true, true, true},
                                           CloseCase{"Hidden", false, true, false},
                                           CloseCase{"HiddenWithItsParent", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsScreenButton, ItsCloseButtonClosesIt) {
  int closes = 0;
  test::Harness h;
  auto& button = h.object("Back").add<Button>();
  auto& screen = h.object("SettingsScreen").add<SettingsScreen>();
  screen.closeButton = button;
  auto& owner = h.object("Owner").add<test::Hooked>();
  h.load();
  screen.closeEvent.addListener(owner, "OnClose", [&] { ++closes; });
  // The test never calls close() itself, so the hiding and the single event must come from the
  // click.
  button.click();
  EXPECT_FALSE(screen.object().activeSelf());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow
