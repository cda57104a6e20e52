#pragma once
// The pause screen's counter, for a player who has lost track: the station the run stands at,
// under the pause screen's heading.
#include "platform/scene/Runtime.h"
#include "platform/ui/Widgets.h"

namespace ow {

class PauseCounter : public FrameStage {
 public:
  void sceneLoaded(Runtime& rt, Scene& scene) override;
  void afterFrame(Runtime& rt) override;

 private:
  Ref<Text> line_;
};

}  // namespace ow
