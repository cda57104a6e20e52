#include "platform/audio/openal/OpenAlAudio.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/openal/WavDecoder.h"

namespace ow {

namespace {

// Our world is left-handed (x right, y up, z forward); OpenAL's is right-handed. Mirroring z
// keeps right on the right.
void alVec(float out[3], Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::shared_ptr<OpenAlAudio> OpenAlAudio::install(Runtime& rt, const Settings& settings,
                                                  const DeviceOpener& open) {
  std::string why;
  std::unique_ptr<AlDevice> device = open ? open(why) : nullptr;
  if (!device)
    rt.log().warning("No sound: " + (why.empty() ? std::string("no audio device") : why) +
                     "; the game goes on silently");
  auto audio = std::make_shared<OpenAlAudio>(std::move(device), settings);
  rt.addStage(audio);
  if (Scene* scene = rt.scene()) audio->soundWhatIsUnderWay(*scene, rt.time().realTime);
  return audio;
}

void OpenAlAudio::soundWhatIsUnderWay(Scene& scene, double now) {
  if (!device_) return;
  // Heard from the camera at the master volume from the first sample, not only after a frame.
  listenFrom(&scene);
  for (Component* c : scene.components()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s || !s->alive()) continue;
    if (s->playing()) play(*s);
    for (const AudioSource::Event& e : s->history) {
      AudioClip* clip = e.clip.get();
      if (e.action == AudioSource::Action::OneShot && clip && now - e.time < clip->seconds)
        oneShot(*s, *clip, e.pitch, e.gain);
    }
  }
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<AlDevice> device, const Settings& settings)
    : device_(std::move(device)), settings_(settings) {
  if (!device_) return;
  device_->makeCurrent();
  oneShots_.resize(kOneShotVoices);
  for (auto& v : oneShots_) alGenSources(1, &v.source);
  alGetError();
}

OpenAlAudio::~OpenAlAudio() {
  if (!device_) return;
  device_->makeCurrent();
  for (auto& v : voices_) alDeleteSources(1, &v.source);
  for (auto& v : oneShots_) alDeleteSources(1, &v.source);
  for (auto& [clip, b] : buffers_)
    if (b.buffer) alDeleteBuffers(1, &b.buffer);
  device_.reset();
}

std::uint32_t OpenAlAudio::bufferFor(AudioClip& clip, const AudioSource& source) {
  auto it = buffers_.find(&clip);
  // The same address may now hold another clip: the handle tells.
  if (it != buffers_.end() && it->second.clip.get() == &clip) return it->second.buffer;
  if (it != buffers_.end()) {
    if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  ClipBuffer entry{Ref<AudioClip>(clip), 0};
  PcmSound pcm;
  bool have = false;
  if (clip.samplesLoaded) {
    pcm.sampleRate = clip.sampleRate;
    pcm.samples = clip.samples;
    have = true;
  } else if (!clip.placeholder && !clip.file.empty()) {
    // The placeholder already had its warning when it was looked up; it just stays silent.
    // Read where the runtime the source sounds in reads its files.
    std::string error = "the sound is in no running scene";
    Runtime* rt = source.scene().runtime();
    have = rt && readSoundFile(rt->resources().reader(), clip.file, pcm, error);
    if (!have && rt) rt->log().warning("Sound \"" + clip.path() + "\" cannot be played: " + error);
  }
  if (have && !pcm.samples.empty() && pcm.sampleRate > 0) {
    alGetError();
    alGenBuffers(1, &entry.buffer);
    alBufferData(entry.buffer, AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &entry.buffer);
      entry.buffer = 0;
    }
  }
  buffers_.emplace(&clip, entry);
  return entry.buffer;
}

OpenAlAudio::Voice* OpenAlAudio::voiceOf(const AudioSource& source) {
  for (auto& v : voices_)
    if (v.owner.get() == &source) return &v;
  return nullptr;
}

OpenAlAudio::Voice* OpenAlAudio::newVoice(AudioSource& source) {
  // A voice whose source is gone (destroyed, or its scene left) is taken over first.
  for (auto& v : voices_)
    if (!v.owner.present()) {
      v.owner = Ref<AudioSource>(source);
      return &v;
    }
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return nullptr;  // out of voices: this source stays silent
  voices_.push_back({Ref<AudioSource>(source), id});
  return &voices_.back();
}

OpenAlAudio::OneShotVoice* OpenAlAudio::freeOneShot() {
  OneShotVoice* oldest = nullptr;
  for (auto& v : oneShots_) {
    if (!sounding(v.source)) return &v;
    if (!oldest || v.startedAs < oldest->startedAs) oldest = &v;
  }
  return oldest;  // all busy: the oldest one-shot gives way
}

// A held sound, or one waiting to start, is still sounding: its voice is not free.
bool OpenAlAudio::sounding(std::uint32_t alSource) const {
  if (std::find(waiting_.begin(), waiting_.end(), alSource) != waiting_.end()) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(alSource, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

const AudioSource* OpenAlAudio::ownerOf(std::uint32_t alSource) const {
  for (const auto& v : voices_)
    if (v.source == alSource) return v.owner.get();
  for (const auto& v : oneShots_)
    if (v.source == alSource) return v.owner.get();
  return nullptr;
}

bool OpenAlAudio::holds(const AudioSource* owner) const {
  return away_ || (held_ && !(owner && owner->overScreens));
}

void OpenAlAudio::setHeld(bool held, bool away) {
  if (held == held_ && away == away_) return;
  const bool leaving = away && !away_, returning = !away && away_;
  held_ = held;
  away_ = away;
  if (!device_) return;
  device_->makeCurrent();
  if (returning) device_->suspend(false);
  auto apply = [&](std::uint32_t id, const AudioSource* owner) {
    const bool hold = holds(owner);
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(id);
    if (!hold && state == AL_PAUSED) alSourcePlay(id);
  };
  for (auto& v : voices_) apply(v.source, v.owner.get());
  for (auto& v : oneShots_) apply(v.source, v.owner.get());
  std::erase_if(waiting_, [&](std::uint32_t id) {
    if (holds(ownerOf(id))) return false;
    alSourcePlay(id);
    return true;
  });
  if (leaving) device_->suspend(true);
}

void OpenAlAudio::updateHold() {
  const bool away = awayWhile ? awayWhile() : away_;
  setHeld(holdWhile ? holdWhile() : held_, away);
}

// Started while held, a sound waits unplayed: played and paused at once, its first moments
// could still reach the speaker before the pause.
void OpenAlAudio::start(std::uint32_t alSource) {
  updateHold();
  if (holds(ownerOf(alSource))) {
    if (std::find(waiting_.begin(), waiting_.end(), alSource) == waiting_.end()) waiting_.push_back(alSource);
  } else {
    alSourcePlay(alSource);
  }
}

void OpenAlAudio::silence(std::uint32_t alSource) {
  std::erase(waiting_, alSource);
  alSourceStop(alSource);
  alSourcei(alSource, AL_BUFFER, 0);
}

void OpenAlAudio::place(std::uint32_t id, const AudioSource& source, const AudioClip* clip, float gain) {
  const float range = std::max(0.01f, finiteOr(source.range, 40.0f));
  // A source whose object is switched off is silent until it is switched on again (a lamp's
  // hum goes with the lamp); what it plays runs on meanwhile.
  const bool on = source.object().activeInHierarchy();
  alSourcef(id, AL_GAIN, on ? std::max(0.0f, finiteOr(source.volume, 0.0f) * gain) : 0.0f);
  const ClipVoice* voice = clipVoices_.of(source.scene(), clip);
  const float near = voice && voice->loudWithin > 0 ? finiteOr(voice->loudWithin, 1.0f) : 1.0f;
  alSourcef(id, AL_MAX_DISTANCE, range);
  alSourcef(id, AL_REFERENCE_DISTANCE, std::min(near, range));
  alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
  const SceneObject* from = voice && voice->placed ? &voice->object() : nullptr;
  if (from || source.spatial) {
    float p[3];
    alVec(p, (from ? *from : source.object()).position());
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(id, AL_POSITION, p);
  } else {
    // On the listener: heard the same whichever way the camera looks.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
  }
}

void OpenAlAudio::oneShot(AudioSource& source, AudioClip& clip, float pitch, float gain) {
  if (!device_) return;
  device_->makeCurrent();
  ALuint buffer = bufferFor(clip, source);
  if (!buffer) return;
  OneShotVoice* v = freeOneShot();
  if (!v) return;
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v->source, AL_LOOPING, AL_FALSE);
  // OpenAL takes pitches from half to twice the speed.
  alSourcef(v->source, AL_PITCH, std::clamp(finiteOr(pitch, 1.0f), 0.5f, 2.0f));
  v->owner = Ref<AudioSource>(source);
  v->clip = Ref<AudioClip>(clip);
  v->startedAs = ++oneShotCount_;
  v->gain = std::max(0.0f, finiteOr(gain, 1.0f));
  place(v->source, source, &clip, v->gain);
  start(v->source);
}

void OpenAlAudio::play(AudioSource& source) {
  if (!device_) return;
  AudioClip* clip = source.clip.get();
  if (!clip) return;
  device_->makeCurrent();
  ALuint buffer = bufferFor(*clip, source);
  Voice* v = voiceOf(source);
  if (!v && !buffer) return;
  if (!v) v = newVoice(source);
  if (!v) return;
  // From the beginning, whatever was playing: the clip may also have been swapped meanwhile.
  silence(v->source);
  v->fadingSince = -1;
  if (!buffer) return;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v->source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  place(v->source, source, clip);
  start(v->source);
}

void OpenAlAudio::stop(AudioSource& source) {
  if (!device_) return;
  device_->makeCurrent();
  // Only the assigned clip stops; one-shots already under way play out.
  Voice* v = voiceOf(source);
  if (!v) return;
  const Runtime* rt = source.scene().runtime();
  if (source.fadeOut > 0 && std::isfinite(source.fadeOut) && rt && sounding(v->source))
    v->fadingSince = rt->time().realTime;
  else
    alSourceStop(v->source);
}

// The share of its level a fading voice keeps now; at the end of its fade it stops.
float OpenAlAudio::fadeOf(Voice& v, double now) {
  const AudioSource* s = v.owner.get();
  if (v.fadingSince < 0 || !s) return 1.0f;
  const double left = 1.0 - (now - v.fadingSince) / std::max(1e-3f, s->fadeOut);
  if (left > 0) return static_cast<float>(std::min(1.0, left));
  alSourceStop(v.source);
  v.fadingSince = -1;
  return 1.0f;
}

void OpenAlAudio::sceneUnloading(Runtime&, Scene& scene) {
  if (!device_) return;
  device_->makeCurrent();
  auto ofScene = [&](const Ref<AudioSource>& owner) {
    AudioSource* s = owner.get();
    return !s || &s->scene() == &scene;
  };
  for (auto& v : voices_)
    if (ofScene(v.owner)) {
      silence(v.source);
      v.owner.reset();
    }
  for (auto& v : oneShots_)
    if (ofScene(v.owner)) {
      silence(v.source);
      v.owner.reset();
    }
}

void OpenAlAudio::placeListener(Scene& scene) {
  Ref<SceneObject> camera = scene.mainCamera();
  SceneObject* cam = camera.get();
  if (!cam) return;  // no camera this frame: the listener stays where it was
  const Quat r = cam->rotation();
  float p[3], orientation[6];
  alVec(p, cam->position());
  alVec(orientation, r.rotate({0, 0, 1}));
  alVec(orientation + 3, r.rotate({0, 1, 0}));
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudio::listenFrom(Scene* scene) {
  device_->makeCurrent();
  updateHold();
  alListenerf(AL_GAIN, std::clamp(finiteOr(settings_.masterVolume, 1.0f), 0.0f, 1.0f));
  if (scene) placeListener(*scene);
}

void OpenAlAudio::afterFrame(Runtime& rt) {
  if (!device_) return;
  listenFrom(rt.scene());
  for (auto& v : voices_) {
    AudioSource* s = v.owner.get();
    if (!s) {
      // A voice no source holds, or whose source went with its object: its sound stops.
      silence(v.source);
      continue;
    }
    // The game may switch looping on after starting the clip.
    alSourcei(v.source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    place(v.source, *s, s->clip.get(), fadeOf(v, rt.time().realTime));
  }
  for (auto& v : oneShots_) {
    if (!sounding(v.source)) continue;
    if (AudioSource* s = v.owner.get())
      place(v.source, *s, v.clip.get(), v.gain);
    else
      silence(v.source);
  }
}

std::size_t OpenAlAudio::voiceCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner.present(); }));
}

std::size_t OpenAlAudio::busyOneShots() const {
  if (!device_) return 0;
  device_->makeCurrent();
  return static_cast<std::size_t>(std::count_if(
      oneShots_.begin(), oneShots_.end(), [this](const OneShotVoice& v) { return sounding(v.source); }));
}

}  // namespace ow
