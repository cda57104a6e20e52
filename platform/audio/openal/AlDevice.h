#pragma once
// An OpenAL Soft device with its one context: the system's output, or a loopback device that
// mixes into memory when asked (tests listen to what the game would play through it).
#include <memory>
#include <string>

#include <AL/alc.h>

namespace ow {

class AlDevice {
 public:
  // The system's default output; null, with the reason, when there is none (as on CI).
  static std::unique_ptr<AlDevice> openDefault(std::string& why);
  // Stereo float frames at `rate`, mixed on `render`; null where ALC_SOFT_loopback is missing.
  static std::unique_ptr<AlDevice> openLoopback(int rate, std::string& why);

  ~AlDevice();
  AlDevice(const AlDevice&) = delete;
  AlDevice& operator=(const AlDevice&) = delete;

  // Makes this device's context the one AL calls go to (cheap when it already is).
  void makeCurrent();
  int rate() const { return rate_; }
  // In a browser, suspends (or resumes) the page's sound output whole, so a hidden page spends
  // nothing on it; elsewhere the paused voices are enough and nothing happens.
  void suspend(bool suspended);
  // Loopback only: mixes `frames` stereo frames, left then right, into `out`.
  void render(float* out, int frames);

 private:
  using RenderFn = void (*)(ALCdevice*, void*, int);
  AlDevice(ALCdevice* device, ALCcontext* context, int rate, RenderFn render)
      : device_(device), context_(context), rate_(rate), render_(render) {}
  ALCdevice* device_;
  ALCcontext* context_;
  int rate_;
  RenderFn render_;
};

}  // namespace ow
