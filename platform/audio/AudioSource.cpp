#include "platform/audio/AudioSource.h"

#include "platform/scene/Runtime.h"

namespace ow {

namespace {
AudioOutput* g_output = nullptr;
double now() { return Runtime::current().time().realTime; }
}  // namespace

void setAudioOutput(AudioOutput* output) { g_output = output; }
AudioOutput* audioOutput() { return g_output; }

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
  history.push_back({Action::OneShot, oneShot, now(), pitch, gain});
  if (g_output) g_output->oneShot(*this, c, pitch, gain);
}

void AudioSource::play() {
  history.push_back({Action::Play, clip, now()});
  playing_ = clip.present();
  startedAt_ = now();
  if (g_output && playing_) g_output->play(*this);
}

void AudioSource::stop() {
  history.push_back({Action::Stop, clip, now()});
  playing_ = false;
  if (g_output) g_output->stop(*this);
}

bool AudioSource::playing() const {
  if (!playing_) return false;
  if (loop) return true;
  AudioClip* c = clip.get();
  return c && now() - startedAt_ < c->seconds;
}

std::size_t AudioSource::count(Action a) const {
  std::size_t n = 0;
  for (auto& e : history)
    if (e.action == a) ++n;
  return n;
}

}  // namespace ow
