// Without an audio device (as on CI) the game runs on, silent, after one warning line.
#include <gtest/gtest.h>

#include "platform/audio/openal/OpenAlAudio.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

void playAround(Harness& h, AudioSource& s) {
  for (int i = 0; i < 5; ++i) {
    s.play();
    s.playOneShot(s.clip);
    s.stop();
    h.frame();
  }
}

TEST(NoAudioDevice, OneWarningLineThenSilence) {
  Harness h;
  Settings settings;
  auto audio = OpenAlAudio::install(*h.rt, settings, [](std::string& why) {
    why = "no audio output device";
    return std::unique_ptr<AlDevice>();
  });
  AudioSource& s = h.object("Scenario").add<AudioSource>();
  s.clip = h.rt->resources().clip("Audio/arrival");
  h.load();
  h.clearLog();
  playAround(h, s);
  h.rt->loadScene(std::make_unique<Scene>("Next"));
  h.frames(3);
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_TRUE(h.lines().empty());
  EXPECT_EQ(h.rt->stage<AudioOutput>(), audio.get());
}

TEST(NoAudioDevice, InstallWritesExactlyTheOneLine) {
  Harness h;
  Settings settings;
  auto audio = OpenAlAudio::install(*h.rt, settings, [](std::string& why) {
    why = "no audio output device";
    return std::unique_ptr<AlDevice>();
  });
  EXPECT_EQ(h.lines(),
            (std::vector<std::string>{"No sound: no audio output device; the game goes on silently"}));
  h.rt.reset();
}

// The machine's own default device: either it opens, or there is the one line.
TEST(NoAudioDevice, TheDefaultDeviceOpensOrSaysSoOnce) {
  Harness h;
  Settings settings;
  AudioSource& s = h.object("Scenario").add<AudioSource>();
  s.clip = h.rt->resources().clip("Audio/arrival");  // the test resources hold no sounds: a placeholder
  h.clearLog();
  auto audio = OpenAlAudio::install(*h.rt, settings);
  h.load();
  playAround(h, s);
  EXPECT_EQ(h.warnings().size(), audio->hasDevice() ? 0u : 1u);
  EXPECT_TRUE(h.errors().empty());
  h.rt.reset();
}

}  // namespace
}  // namespace ow::test
