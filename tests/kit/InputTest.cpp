// The input stage sums every source once a frame; the virtual pad holds sticks and hands over
// look and presses once, whichever stage feeds it and in whatever order the stages run.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/VirtualPad.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

struct Keyboard : InputSource {
  InputActions held;
  void collect(InputActions& into, float) override { into.add(held); }
};

// Reads this frame's actions in its per-frame hook, as the kit does.
struct Reader : Component {
  static constexpr std::string_view kKind = "TestInputReader";
  std::vector<InputActions> seen;
  void onFrame() override { seen.push_back(inputOf(runtime())); }
};

// A bot that feeds the pad from its own stage, before or after the input stage.
struct FeedingStage : FrameStage {
  InputActions next;
  void beforeFrame(Runtime& rt) override { InputStage::install(rt).pad().apply(next); }
};

TEST(Input, SourcesAddUpWithinTheirRanges) {
  Harness h;
  InputStage& input = InputStage::install(*h.rt);
  auto keys = std::make_shared<Keyboard>();
  input.addSource(keys);
  auto& reader = h.object("Player").add<Reader>();
  h.load();
  keys->held.moveY = 1;
  keys->held.lookX = 2;
  input.pad().move(0.5f, 0.8f);
  input.pad().look(3, -1);
  input.pad().press(VirtualPad::Button::MenuDown);
  h.frame();
  const InputActions& a = reader.seen.back();
  EXPECT_EQ(a.moveX, 0.5f);
  EXPECT_EQ(a.moveY, 1.0f) << "two full sticks are still one full stick";
  EXPECT_EQ(a.lookX, 5.0f);
  EXPECT_EQ(a.lookY, -1.0f);
  EXPECT_TRUE(a.menuDown);
  EXPECT_FALSE(a.menuUp || a.pausePressed || a.run);

  input.pad().move(std::nanf(""), INFINITY);
  h.frame();
  EXPECT_EQ(reader.seen.back().moveX, 0.0f) << "a broken axis counts as centred";
  EXPECT_EQ(reader.seen.back().moveY, 1.0f);
}

TEST(Input, SticksAreHeldLookAndPressesCountOnce) {
  Harness h;
  VirtualPad& pad = InputStage::install(*h.rt).pad();
  auto& reader = h.object("Player").add<Reader>();
  h.load();
  pad.move(0, 1);
  pad.holdRun(true);
  pad.look(10, 0);
  pad.press(VirtualPad::Button::Pause);
  h.frames(3);
  ASSERT_EQ(reader.seen.size(), 3u);
  for (const InputActions& a : reader.seen) {
    EXPECT_EQ(a.moveY, 1.0f);
    EXPECT_TRUE(a.run);
  }
  EXPECT_EQ(reader.seen[0].lookX, 10.0f);
  EXPECT_TRUE(reader.seen[0].pausePressed);
  EXPECT_EQ(reader.seen[1].lookX, 0.0f);
  EXPECT_FALSE(reader.seen[1].pausePressed);

  // A press in a frame where nobody reads input is gone by the next one.
  reader.enabled = false;
  pad.press(VirtualPad::Button::MenuAccept);
  h.frame();
  reader.enabled = true;
  h.frame();
  EXPECT_FALSE(reader.seen.back().menuAccept);
  pad.releaseAll();
  h.frame();
  EXPECT_EQ(reader.seen.back().moveY, 0.0f);
  EXPECT_FALSE(reader.seen.back().run);
}

TEST(Input, ABotsActionsArriveTheSameFrameWhateverTheStageOrder) {
  for (bool botFirst : {true, false}) {
    SCOPED_TRACE(botFirst ? "bot stage before the input stage" : "bot stage after it");
    Harness h;
    auto bot = std::make_shared<FeedingStage>();
    if (botFirst) h.rt->addStage(bot);
    InputStage::install(*h.rt);
    if (!botFirst) h.rt->addStage(bot);
    auto& reader = h.object("Player").add<Reader>();
    h.load();
    bot->next.moveX = -1;
    bot->next.lookY = 4;
    h.frame();
    bot->next = {};
    h.frame();
    ASSERT_EQ(reader.seen.size(), 2u);
    EXPECT_EQ(reader.seen[0].moveX, -1.0f);
    EXPECT_EQ(reader.seen[0].lookY, 4.0f);
    EXPECT_EQ(reader.seen[1].moveX, 0.0f);
    EXPECT_EQ(reader.seen[1].lookY, 0.0f);
  }
}

}  // namespace
}  // namespace ow::test
