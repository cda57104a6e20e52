#pragma once
// An audio source on a scene object: plays its assigned clip (from the start, looping or not)
// and layers one-shots over it. What it did is kept in `history` so headless runs can be checked.
#include <vector>

#include "platform/scene/Component.h"

namespace ow {

class AudioSource;

// Where sound really goes: the audio backend, a frame stage of the runtime the sources' scene
// runs in; a runtime without one (headless runs) only keeps each source's history.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // `pitch` scales the speed (and so the length) of the clip, `gain` its level.
  virtual void oneShot(AudioSource& source, AudioClip& clip, float pitch, float gain) = 0;
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
};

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
  // Sounds while a screen holds the game (the title's music): only the app going away holds it.
  bool overScreens = false;
  float fadeOut = 0;  // seconds over which a stop lets the clip fall silent; 0: at once

  // Over the source's own volume, `gain` sets this one's level and `pitch` its speed: one take
  // of a footstep can sound a little different each time.
  void playOneShot(const Ref<AudioClip>& oneShot, float pitch = 1, float gain = 1);
  void play();  // the assigned clip from the beginning; restarts a playing clip
  void stop();
  bool playing() const;

  enum class Action { OneShot, Play, Stop };
  struct Event {
    Action action;
    Ref<AudioClip> clip;
    double time;
    float pitch = 1, gain = 1;  // a one-shot's
  };
  std::vector<Event> history;
  std::size_t count(Action a) const;

  void onStartup() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace ow
