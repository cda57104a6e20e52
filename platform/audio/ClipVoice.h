#pragma once
// How one clip sounds in this scene, whichever audio source plays it: what the captions call it
// and, when `placed`, that it sounds from this component's object. So a clip that one source
// plays for many things (a growl and a creak played by the same speaker) is still heard from
// the thing that makes it, and named for what it is.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/scene/Component.h"

namespace ow {

class ClipVoice : public DataComponent {
 public:
  static constexpr std::string_view kKind = "ClipVoice";
  static void describe(Describe<ClipVoice>& d) {
    d.field("clip", &ClipVoice::clip)
        .field("caption", &ClipVoice::caption)
        .field("placed", &ClipVoice::placed)
        .field("loudWithin", &ClipVoice::loudWithin);
  }

  Ref<AudioClip> clip;
  std::string caption;  // empty: the playing source's own caption
  bool placed = false;  // heard from here, in the world, with the playing source's volume and range
  // Metres within which it sounds at its full level, falling off beyond to nothing at the playing
  // source's range; 0: 1 m, as every sound. A growl meant to make a player turn round carries
  // further than a footstep.
  float loudWithin = 0;
};

// The scene's clip voices by clip, looked up again only when the scene's objects or components
// change. With two for one clip, the first in creation order holds.
class ClipVoices {
 public:
  const ClipVoice* of(const Scene& scene, const AudioClip* clip);

 private:
  std::uint64_t serial_ = 0, epoch_ = 0;
  std::unordered_map<const AudioClip*, const ClipVoice*> byClip_;
};

// The caption that names `clip` as `source` plays it: the clip's own, else the source's.
const std::string& captionFor(const ClipVoice* voice, const std::string& sourceCaption);

}  // namespace ow
