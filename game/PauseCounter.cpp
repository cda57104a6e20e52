/*
 * Adds a text to the pause screen as a scene loads and rewrites it after each frame with the
 * scenario's current station number.
 */
#include "game/PauseCounter.h"

#include "Script/ScenarioManager.h"
#include "game/PlayerTexts.h"
#include "platform/kit/Host.h"

namespace ow {

void PauseCounter::sceneLoaded(Runtime&, Scene& scene) {
  // Cleared first, so a scene without a pause screen leaves nothing to write to.
  line_ = {};
  if (Ref<SceneObject> screen = scene.findAnyByName("PauseScreen")) {
    Text& line = screen->add<Text>();
    line.size = 26;
    line.colour = {0.85f, 0.84f, 0.8f, 1};
    line_ = Ref<Text>(&line);
  }
}

void PauseCounter::afterFrame(Runtime& rt) {
  Text* line = line_.get();
  const ScenarioManager* sm = ScenarioManager::instance.get();
  if (line && sm) line->text = tell::pausedAt(Host::of(rt).texts, sm->station_num);
}

}  // namespace ow
