#pragma once
// Input actions the character kit reads; filled by keyboard, mouse, gamepad, touch or a bot.
// Every source hands its actions to the runtime's input stage, which adds them up once a
// frame; the kit reads only the sum, so a bot on the virtual pad walks exactly like a person.
#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Runtime.h"

namespace ow {

struct InputActions {
  float moveX = 0, moveY = 0;  // strafe (+ to the player's own +x), forward (+): -1..1
  float lookX = 0, lookY = 0;  // degrees this frame: yaw (+ turns from +z toward +x), pitch (+ up)
  bool run = false;
  bool pausePressed = false;                                                    // this frame
  bool menuUp = false, menuDown = false, menuAccept = false, menuBack = false;  // this frame

  // Adds another source's actions: move axes add and stay within -1..1, look adds, buttons combine.
  void add(const InputActions& o);
};

// Something that makes actions: keyboard and mouse, gamepad, touch controls, the bot's pad.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Adds what this source holds for the frame being run, whose real length is `realSeconds`
  // (what a held stick turns the view by); look and presses are handed over once.
  virtual void collect(InputActions& into, float realSeconds) = 0;
};

class VirtualPad;

// Frame step 1: this frame's actions, gathered from every source the first time someone asks
// for them in the frame, so the order in which stages (bot, window) run does not matter.
// Presses nobody asked for are dropped at the end of the frame, as an unread key would be.
class InputStage : public FrameStage {
 public:
  InputStage();
  ~InputStage() override;
  // The runtime's input stage, added to it when it has none yet.
  static InputStage& install(Runtime& rt);
  static InputStage* of(Runtime& rt) { return rt.stage<InputStage>(); }

  void addSource(std::shared_ptr<InputSource> source);
  // The pad every input stage has: bots and tests drive it.
  VirtualPad& pad() { return *pad_; }
  // The actions of the frame `rt` runs.
  const InputActions& actions(Runtime& rt);

  void beforeFrame(Runtime&) override { stale_ = true; }
  void afterFrame(Runtime& rt) override;

 private:
  void gather(Runtime& rt);
  std::shared_ptr<VirtualPad> pad_;
  std::vector<std::shared_ptr<InputSource>> sources_;
  InputActions now_;
  bool stale_ = true;
};

// The actions of the frame `rt` runs; none when it has no input stage.
const InputActions& inputOf(Runtime& rt);

}  // namespace ow
