#include "platform/audio/openal/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (on Web Audio) has no extensions header and no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define OSTWICK_AL_LOOPBACK 1
#endif

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace ow {

namespace {

// OpenAL Soft and the system's sound layers print their own complaints (a missing sound card,
// a dozen lines of them) on stderr; the game already says it in one warning line. Whoever wants
// the details sets ALSOFT_LOGLEVEL, and then they all come through.
bool librariesMayTalk() {
  // Asked once and remembered. quietLibrary calls this before setting the variable itself;
  // otherwise its own setting would later look like the user's request and stderr would not be
  // muted.
  static const bool asked = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
  return asked;
}

void quietLibrary() {
  if (!librariesMayTalk()) ::setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// Holds stderr on /dev/null while the device is looked for, unless the libraries may talk.
class MutedStderr {
 public:
  MutedStderr() {
    if (librariesMayTalk()) return;
    // Text already buffered belongs on the real stderr, so it goes out before the switch.
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    // If any step fails, stderr is put back and the device is looked for unmuted.
    if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) restore();
    // After dup2, descriptor 2 keeps /dev/null open by itself.
    if (null >= 0) ::close(null);
  }
  ~MutedStderr() { restore(); }
  MutedStderr(const MutedStderr&) = delete;
  MutedStderr& operator=(const MutedStderr&) = delete;

 private:
  void restore() {
    if (saved_ < 0) return;
    // Flushed while still on /dev/null, so buffered complaints do not surface after the switch
    // back.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    // Makes a second call do nothing, as when the constructor has already restored.
    saved_ = -1;
  }
  int saved_ = -1;
};

// Sounds fall off linearly and are gone at their source's range.
void setUpContext() { alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED); }

// No sound is sent to an effect (no reverb, no echo): the voices need no sends, and OpenAL Soft
// sets aside memory for each of its voices' sends whether used or not (docs/platform.md).
#ifdef ALC_MAX_AUXILIARY_SENDS
#define OSTWICK_AL_NO_SENDS ALC_MAX_AUXILIARY_SENDS, 0,
#else
#define OSTWICK_AL_NO_SENDS
#endif

}  // namespace

std::unique_ptr<AlDevice> AlDevice::openDefault(std::string& why) {
  quietLibrary();
  ALCdevice* device = nullptr;
  {
    MutedStderr muted;
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    why = "no audio output device";
    return nullptr;
  }
  const ALCint attributes[] = {OSTWICK_AL_NO_SENDS 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the audio device refused a context";
    return nullptr;
  }
  setUpContext();
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  return std::unique_ptr<AlDevice>(new AlDevice(device, context, rate, nullptr));
}

std::unique_ptr<AlDevice> AlDevice::openLoopback(int rate, std::string& why) {
#ifndef OSTWICK_AL_LOOPBACK
  (void)rate;
  why = "this OpenAL has no loopback device";
  return nullptr;
#else
  quietLibrary();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    why = "ALC_SOFT_loopback is not available";
    return nullptr;
  }
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) {
    why = "ALC_SOFT_loopback functions are missing";
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (!device) {
    why = "the loopback device did not open";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               OSTWICK_AL_NO_SENDS 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the loopback device refused stereo float at " + std::to_string(rate) + " Hz";
    return nullptr;
  }
  setUpContext();
  return std::unique_ptr<AlDevice>(new AlDevice(device, context, rate, reinterpret_cast<RenderFn>(render)));
#endif
}

AlDevice::~AlDevice() {
  // A current context must be released before it is destroyed; another device's context is left
  // current.
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void AlDevice::makeCurrent() {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlDevice::suspend(bool suspended) {
#ifdef __EMSCRIPTEN__
  using PauseFn = void (*)(ALCdevice*);
  const char* name = suspended ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  if (!render_ && alcIsExtensionPresent(device_, "ALC_SOFT_pause_device"))
    if (auto f = reinterpret_cast<PauseFn>(alcGetProcAddress(device_, name))) f(device_);
#else
  (void)suspended;
#endif
}

void AlDevice::render(float* out, int frames) {
  // A device from openDefault has no render function, so `out` stays untouched. Otherwise it needs
  // two floats per frame: 480 frames fill 960.
  if (!render_ || frames <= 0) return;
  render_(device_, out, frames);
}

}  // namespace ow
