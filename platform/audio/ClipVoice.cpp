/*
 * Finds the ClipVoice for a clip through a per-scene map, and picks the caption to show for it.
 */
#include "platform/audio/ClipVoice.h"

#include "platform/scene/Scene.h"

namespace ow {

const ClipVoice* ClipVoices::of(const Scene& scene, const AudioClip* clip) {
  if (!clip) return nullptr;
  // Both values are compared, so a different scene and a changed structure each force a rebuild.
  if (scene.serial() != serial_ || scene.structureEpoch() != epoch_) {
    serial_ = scene.serial();
    epoch_ = scene.structureEpoch();
    byClip_.clear();
    for (Component* c : scene.components()) {
      auto* v = dynamic_cast<const ClipVoice*>(c);
      // emplace leaves an existing entry alone, which is how the first voice wins.
      if (v && v->alive() && v->clip) byClip_.emplace(v->clip.get(), v);
    }
  }
  auto it = byClip_.find(clip);
  return it == byClip_.end() || !it->second->alive() ? nullptr : it->second;
}

const std::string& captionFor(const ClipVoice* voice, const std::string& sourceCaption) {
  return voice && !voice->caption.empty() ? voice->caption : sourceCaption;
}

}  // namespace ow
