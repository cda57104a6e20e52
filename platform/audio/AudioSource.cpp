/*
 * Notes each request to a source in its history with the time, then passes it to the runtime's
 * AudioOutput if there is one. Whether a source is playing is worked out from its own state and
 * the clock, so it needs no backend.
 */
#include "platform/audio/AudioSource.h"

#include "platform/scene/Runtime.h"

namespace ow {

namespace {
double now(const Component& c) { return c.runtime().time().realTime; }
// Null in a runtime without a backend, so callers test it.
AudioOutput* outputOf(const Component& c) { return c.runtime().stage<AudioOutput>(); }
}  // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("spatial", &AudioSource::spatial)
      .field("range", &AudioSource::range)
      .field("playOnStartup", &AudioSource::playOnStartup)
      .field("caption", &AudioSource::caption)
      .field("overScreens", &AudioSource::overScreens)
      .field("fadeOut", &AudioSource::fadeOut);
}

void AudioSource::onStartup() {
  if (playOnStartup && clip) play();
}

void AudioSource::playOneShot(const Ref<AudioClip>& oneShot, float pitch, float gain) {
  AudioClip& c = oneShot.require();
  history.push_back({Action::OneShot, oneShot, now(*this), pitch, gain});
  if (AudioOutput* out = outputOf(*this)) out->oneShot(*this, c, pitch, gain);
}

void AudioSource::play() {
  history.push_back({Action::Play, clip, now(*this)});
  // Without a clip the request is still noted, but nothing plays.
  playing_ = clip.present();
  startedAt_ = now(*this);
  if (AudioOutput* out = outputOf(*this); out && playing_) out->play(*this);
}

void AudioSource::stop() {
  history.push_back({Action::Stop, clip, now(*this)});
  // Takes effect at once, even if the output is still fading the clip out.
  playing_ = false;
  if (AudioOutput* out = outputOf(*this)) out->stop(*this);
}

// One-shots do not count. A 2-second clip started at 10 plays until 12 unless loop is set;
// playing_ itself stays true after that.
bool AudioSource::playing() const {
  if (!playing_) return false;
  if (loop) return true;
  AudioClip* c = clip.get();
  return c && now(*this) - startedAt_ < c->seconds;
}

std::size_t AudioSource::count(Action a) const {
  std::size_t n = 0;
  for (auto& e : history)
    if (e.action == a) ++n;
  return n;
}

}  // namespace ow
