#pragma once
// Sound through OpenAL Soft. Each audio source gets its own voice for its assigned clip
// (play, loop, stop); one-shots take a voice from a small shared pool, so they layer over
// each other and over the clip. After every frame the listener goes to the camera, spatial
// voices to their objects (or, for a clip the scene places, to the clip's own object: see
// ClipVoice), and the master volume is applied. A source on an object that is switched off is
// not heard. A scene that is left falls silent.
// Without a device everything here stays quiet, after one warning line.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipVoice.h"
#include "platform/audio/openal/AlDevice.h"
#include "platform/scene/Runtime.h"
#include "platform/settings/Settings.h"

namespace ow {

class OpenAlAudio : public FrameStage, public AudioOutput {
 public:
  using DeviceOpener = std::function<std::unique_ptr<AlDevice>(std::string& why)>;
  static constexpr int kOneShotVoices = 12;

  // Opens the device (the system's default unless told otherwise) and adds the audio to the
  // runtime's frame, where the audio sources of its scenes find their output. No device: one warning line,
  // silence. Sounds the scene started before (its start-up's sounds, while the window was opening) are
  // started now: the clips playing, and the one-shots not yet over, each from its beginning.
  static std::shared_ptr<OpenAlAudio> install(Runtime& rt, const Settings& settings,
                                              const DeviceOpener& open = AlDevice::openDefault);

  // `device` may be null: then nothing sounds.
  OpenAlAudio(std::unique_ptr<AlDevice> device, const Settings& settings);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool hasDevice() const { return device_ != nullptr; }
  // Holds every sound where it is (while the title screen holds the game, or the app is in the
  // background), sounds started meanwhile included; letting go plays them on from there. The
  // sounds of the screens themselves (a source `overScreens`, the title's music) are held only
  // `away`: while the app is in the background.
  void setHeld(bool held, bool away = false);
  bool held() const { return held_; }
  // When set, whether to hold, and whether the app is away: asked before each sound starts and
  // after each frame.
  std::function<bool()> holdWhile, awayWhile;
  // Holds or lets go as `holdWhile` and `awayWhile` say (for turns of the app's loop that run no frame).
  void updateHold();
  AlDevice* device() { return device_.get(); }

  void oneShot(AudioSource& source, AudioClip& clip, float pitch = 1, float gain = 1) override;
  void play(AudioSource& source) override;
  void stop(AudioSource& source) override;

  void sceneUnloading(Runtime& rt, Scene& scene) override;
  void soundWhatIsUnderWay(Scene& scene, double now);
  void afterFrame(Runtime& rt) override;

  // What is held, for tests and the curious.
  std::size_t voiceCount() const;    // sources with a voice of their own
  std::size_t busyOneShots() const;  // pool voices still sounding
  std::size_t decodedClips() const { return buffers_.size(); }

 private:
  struct Voice {
    Ref<AudioSource> owner;
    std::uint32_t source = 0;
    double fadingSince = -1;  // real time the stop began, while it fades out; else below 0
  };
  float fadeOf(Voice& v, double now);
  struct OneShotVoice {
    Ref<AudioSource> owner;
    Ref<AudioClip> clip;
    std::uint32_t source = 0;
    std::uint64_t startedAs = 0;  // later one-shots have larger numbers
    float gain = 1;               // over the source's volume
  };
  struct ClipBuffer {
    Ref<AudioClip> clip;
    std::uint32_t buffer = 0;  // 0: nothing to play
  };

  // The clip's buffer, made at its first play; what cannot be played is said in the log of the
  // runtime `source` sounds in.
  std::uint32_t bufferFor(AudioClip& clip, const AudioSource& source);
  Voice* voiceOf(const AudioSource& source);
  Voice* newVoice(AudioSource& source);
  OneShotVoice* freeOneShot();
  void place(std::uint32_t alSource, const AudioSource& source, const AudioClip* clip, float gain = 1);
  const AudioSource* ownerOf(std::uint32_t alSource) const;
  bool holds(const AudioSource* owner) const;
  void placeListener(Scene& scene);
  void listenFrom(Scene* scene);  // the master volume, and the listener at the scene's camera
  void silence(std::uint32_t alSource);
  bool sounding(std::uint32_t alSource) const;
  void start(std::uint32_t alSource);

  std::unique_ptr<AlDevice> device_;
  const Settings& settings_;
  std::vector<Voice> voices_;
  std::vector<OneShotVoice> oneShots_;
  std::map<const AudioClip*, ClipBuffer> buffers_;
  std::uint64_t oneShotCount_ = 0;
  ClipVoices clipVoices_;
  bool held_ = false, away_ = false;
  std::vector<std::uint32_t> waiting_;  // started while held, not played yet
};

}  // namespace ow
