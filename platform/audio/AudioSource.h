#pragma once
// An audio source on a scene object: plays its assigned clip (from the start, looping or not)
// and layers one-shots over it. What it did is kept in `history` so headless runs can be checked.
#include <vector>

#include "platform/scene/Component.h"

namespace ow {

class AudioSource;

// Where sound really goes; absent in headless runs.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void oneShot(AudioSource& source, AudioClip& clip) = 0;
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
};
void setAudioOutput(AudioOutput* output);
AudioOutput* audioOutput();

class AudioSource : public DataComponent {
 public:
  static constexpr std::string_view kKind = "AudioSource";
  static void describe(Describe<AudioSource>& d);

  Ref<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  bool spatial = true;
  float range = 40;
  bool playOnStartup = false;
  std::string caption;  // what the captions say while it sounds

  void playOneShot(const Ref<AudioClip>& oneShot);
  void play();  // the assigned clip from the beginning; restarts a playing clip
  void stop();
  bool playing() const;

  enum class Action { OneShot, Play, Stop };
  struct Event {
    Action action;
    Ref<AudioClip> clip;
    double time;
  };
  std::vector<Event> history;
  std::size_t count(Action a) const;

  void onStartup() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace ow
