// What a player hears from an audio source: its clip from the start, looping, stopping, and
// one-shots layered over each other and over the clip; nothing from a source switched off, and
// what the scene started before the audio came up.
#include "AudioFixture.h"

namespace ow::test {
namespace {

using PlaybackTest = AudioTest;

TEST_F(PlaybackTest, APlayedClipSoundsUntilStopped) {
  AudioSource& s = source("Speaker", {}, false);
  s.clip = clip("hum", tone(2.0f));
  h.load();
  s.play();
  h.frame();
  EXPECT_GT(listen(0.2).level(), kAudible);
  s.stop();
  listen(0.05);  // the mixer fades a stopped voice out over a few samples
  EXPECT_LT(listen(0.2).level(), kSilent);
  EXPECT_TRUE(h.errors().empty());
}

TEST_F(PlaybackTest, PlayStartsTheClipFromItsBeginningEvenWhilePlaying) {
  // A burst at the start, then silence: only a restart makes it loud again.
  AudioSource& s = source("Speaker", {}, false);
  s.clip = clip("burst", tone(0.1f, 0.5f, 0.9f));
  h.load();
  s.play();
  EXPECT_GT(Heard::rms(listen(0.1).left), kAudible);
  EXPECT_LT(Heard::rms(listen(0.3).left, kRate / 20), kSilent);  // well into the silent part
  s.play();
  EXPECT_GT(Heard::rms(listen(0.1).left), kAudible);
}

class LoopingTest : public AudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopingTest, ALoopGoesOnPastTheClipsLengthAndAPlainClipEnds) {
  const bool loop = GetParam();
  AudioSource& s = source("Scenario", {}, false);
  s.clip = clip("ride", tone(0.1f));
  h.load();
  // As the game does with the ride sound: start it, then switch looping on; the frame applies it.
  s.play();
  s.loop = loop;
  h.frame();
  listen(0.4);
  const double after = listen(0.2).level();
  if (loop)
    EXPECT_GT(after, kAudible);
  else
    EXPECT_LT(after, kSilent);
}

INSTANTIATE_TEST_SUITE_P(LoopOrNot, LoopingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Looping" : "Once"; });

TEST_F(PlaybackTest, OneShotsLayerOverEachOtherAndOverTheClip) {
  AudioSource& a = source("Alone", {}, false);
  a.volume = 0.5f;
  Ref<AudioClip> chime = clip("chime", tone(0.3f, 0.25f));
  h.load();
  a.playOneShot(chime);
  const double one = listen(0.2).level();
  listen(0.3);
  // Two at the same instant add up, sample for sample.
  a.playOneShot(chime);
  a.playOneShot(chime);
  const double two = listen(0.2).level();
  EXPECT_GT(one, kAudible);
  EXPECT_NEAR(two / one, 2.0, 0.1);
  listen(0.3);

  // Over a playing clip: the clip goes on under the one-shot and after it.
  a.clip = clip("rumble", tone(5.0f, 0.25f, 0, 220));
  a.play();
  const double clipAlone = listen(0.2).level();
  a.playOneShot(chime);
  const double together = listen(0.2).level();
  listen(0.2);
  const double clipAfter = listen(0.2).level();
  EXPECT_GT(together, clipAlone * 1.2);
  EXPECT_NEAR(clipAfter, clipAlone, clipAlone * 0.1);
}

TEST_F(PlaybackTest, StopEndsTheClipButLetsOneShotsPlayOut) {
  AudioSource& s = source("Scenario", {}, false);
  s.clip = clip("ride", tone(5.0f));
  s.loop = true;
  h.load();
  s.play();
  s.playOneShot(clip("arrival", tone(1.0f, 0.5f, 0, 660)));
  listen(0.1);
  s.stop();
  listen(0.05);
  EXPECT_GT(listen(0.2).level(), kAudible);
  listen(1.0);
  EXPECT_LT(listen(0.2).level(), kSilent);
}

TEST_F(PlaybackTest, ManyOneShotsShareTheVoicePoolAndTheNewestAreHeard) {
  AudioSource& s = source("Cans", {}, false);
  Ref<AudioClip> clatter = clip("cans", tone(2.0f, 0.005f));
  Ref<AudioClip> last = clip("last", tone(2.0f, 0.3f, 0, 880));
  h.load();
  for (int i = 0; i < OpenAlAudio::kOneShotVoices * 2; ++i) s.playOneShot(clatter);
  EXPECT_EQ(audio->busyOneShots(), std::size_t(OpenAlAudio::kOneShotVoices));
  const double full = listen(0.1).level();
  // The pool is full: the oldest one-shot makes room, the new one is heard.
  s.playOneShot(last);
  EXPECT_GT(listen(0.1).level(), full * 3);
  EXPECT_EQ(audio->decodedClips(), 2u);  // each clip decoded once, however often it plays
  EXPECT_TRUE(h.errors().empty());
}

TEST_F(PlaybackTest, AClipWithoutASoundStaysSilentWithoutMoreWarnings) {
  AudioSource& s = source("Speaker", {}, false);
  s.clip = h.rt->resources().clip("Audio/nowhere");  // warns once: it names no file
  writeFile("broken", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '!', '!'});
  Ref<AudioClip> broken = h.rt->resources().clip("Audio/broken");
  h.load();
  for (int i = 0; i < 3; ++i) {
    s.play();
    s.playOneShot(s.clip);
    s.playOneShot(broken);
    h.frame();
  }
  EXPECT_LT(listen(0.2).level(), kSilent);
  EXPECT_EQ(h.warnings(), (std::vector<std::string>{
                              "No sound at \"Audio/nowhere\"; it will be silent",
                              "Sound \"Audio/broken\" cannot be played: not a RIFF/WAVE file",
                          }));
  EXPECT_TRUE(h.errors().empty());
}

TEST_F(PlaybackTest, LeavingASceneSilencesItsSources) {
  AudioSource& s = source("Scenario", {}, false);
  s.clip = clip("ride", tone(5.0f));
  s.loop = true;
  h.load();
  s.play();
  s.playOneShot(clip("chime", tone(5.0f)));
  EXPECT_GT(listen(0.1).level(), kAudible);
  h.rt->loadScene(std::make_unique<Scene>("Next"));
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent);
  EXPECT_EQ(audio->voiceCount(), 0u);
  EXPECT_EQ(audio->busyOneShots(), 0u);
}

TEST_F(PlaybackTest, ADestroyedSourceFallsSilentAtTheEndOfTheFrame) {
  AudioSource& s = source("Zombie", {}, false);
  s.clip = clip("groan", tone(5.0f));
  h.load();
  s.play();
  s.playOneShot(clip("shriek", tone(5.0f)));
  EXPECT_GT(listen(0.1).level(), kAudible);
  h.scene->destroy(s.object());
  h.frame();
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent);
  EXPECT_EQ(audio->voiceCount(), 0u);
}

class MasterVolumeTest : public AudioTest, public ::testing::WithParamInterface<float> {};

TEST_P(MasterVolumeTest, ScalesEverythingThatSounds) {
  AudioSource& s = source("Speaker", {}, false);
  s.clip = clip("hum", tone(5.0f));
  h.load();
  s.play();
  h.frame();
  const double full = listen(0.2).level();
  settings.masterVolume = GetParam();
  h.frame();
  listen(0.05);
  const double now = listen(0.2).level();
  const float expected = std::clamp(std::isfinite(GetParam()) ? GetParam() : 1.0f, 0.0f, 1.0f);
  EXPECT_NEAR(now, full * expected, full * 0.05 + kSilent);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MasterVolumeTest, ::testing::Values(0.0f, 0.5f, 1.0f, 2.0f, -1.0f, NAN));

TEST_F(PlaybackTest, ASourceSwitchedOffIsSilentAndItsLoopGoesOnWhenSwitchedOn) {
  SceneObject& lamps = h.object("PlatformLights");
  SceneObject& lamp = h.object("Lamp", &lamps);
  AudioSource& hum = lamp.add<AudioSource>();
  hum.spatial = false;
  hum.loop = true;
  hum.clip = clip("hum", tone(0.5f));
  h.load();
  hum.play();
  h.frame();
  EXPECT_GT(listen(0.2).level(), kAudible);
  lamps.setActive(false);  // the lights go out: the group, not the lamp itself
  h.frame();
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent);
  h.frames(60);  // past the clip's length: a loop, not a restart, is what comes back
  lamps.setActive(true);
  h.frame();
  EXPECT_GT(listen(0.2).level(), kAudible);
  EXPECT_EQ(hum.count(AudioSource::Action::Play), 1u);
}

// The window opens the audio after the scene has started, and with it the first chime and the
// station's loops: they are heard all the same. What is over by then is not played late.
class LateAudioTest : public AudioTest {
 protected:
  void SetUp() override { openDevice(); }
};

TEST_F(LateAudioTest, SoundsTheSceneStartedBeforeTheAudioCameUpAreHeard) {
  AudioSource& bed = source("Tunnel", {}, false);
  bed.clip = clip("air", tone(0.5f, 0.25f));
  bed.loop = true;
  bed.playOnStartup = true;
  AudioSource& chimes = source("Scenario", {}, false);
  Ref<AudioClip> chime = clip("chime", tone(2.0f, 0.25f, 0, 660)), blip = clip("blip", tone(0.05f, 0.25f));
  h.load();
  chimes.playOneShot(blip);
  h.frames(6);  // 0.1 s: the blip is over
  chimes.playOneShot(chime);
  installAudio();
  EXPECT_EQ(audio->busyOneShots(), 1u) << "the chime, and not the blip";
  h.frame();
  const double both = listen(0.2).level();
  listen(2.0);
  const double loop = listen(0.2).level();
  EXPECT_GT(loop, kAudible) << "the loop goes on";
  EXPECT_NEAR(both / loop, std::sqrt(2.0), 0.15) << "the chime was heard over it";
}

// Before the game's first frame after the audio comes up, what is under way is already heard
// from the camera, wherever it stands, at the player's master volume.
class LateListenerTest : public LateAudioTest, public ::testing::WithParamInterface<float> {};

TEST_P(LateListenerTest, BeforeAFrameSoundsAreHeardFromTheCameraAtTheMasterVolume) {
  settings.masterVolume = GetParam();
  camera().setPosition({100, 0, 0});  // far from where the listener starts out
  AudioSource& lamp = source("Lamp", {103, 0, 0}, true);
  lamp.range = 10;
  lamp.clip = clip("hum", tone(2.0f));
  lamp.loop = true;
  lamp.playOnStartup = true;
  AudioSource& station = source("Scenario", {}, false);
  station.clip = clip("air", tone(2.0f, 0.1f, 0, 220));
  station.loop = true;
  station.playOnStartup = true;
  h.load();
  installAudio();
  const Heard heard = listen(0.3);
  if (GetParam() > 0) {
    EXPECT_GT(heard.leftLevel(), kAudible) << "the station's own sound, on both sides";
    EXPECT_GT(heard.rightLevel(), 1.5 * heard.leftLevel()) << "heard from the camera, the lamp to its right";
  } else {
    EXPECT_LT(heard.level(), kSilent);
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, LateListenerTest, ::testing::Values(1.0f, 0.0f));

// Held (under the title screen, or away in the background), nothing sounds, not even the first
// moments of a sound started meanwhile; let go, every sound plays on from where it was, and a
// burst started while held is heard from its beginning.
TEST_F(PlaybackTest, HeldSoundsWaitSilentAndPlayOnWhenLetGo) {
  AudioSource& hum = source("Hum", {}, false);
  hum.clip = clip("hum", tone(2.0f));
  AudioSource& chime = source("Chime", {}, false);
  Ref<AudioClip> burst = clip("burst", tone(0.1f, 0.5f, 0.9f));
  h.load();
  hum.play();
  h.frame();
  EXPECT_GT(listen(0.1).level(), kAudible);
  bool hold = true;
  audio->holdWhile = [&] { return hold; };
  audio->updateHold();
  listen(0.05);  // the mixer fades a paused voice out over a few samples
  EXPECT_LT(listen(0.2).level(), kSilent);
  chime.playOneShot(burst);
  h.frame();
  EXPECT_LT(listen(0.3).level(), kSilent) << "a sound started while held waits unplayed";
  EXPECT_EQ(audio->busyOneShots(), 1u) << "and keeps its voice";
  hold = false;
  h.frame();
  EXPECT_GT(Heard::rms(listen(0.1).left), 0.2) << "the burst from its start, over the hum";
  EXPECT_GT(listen(0.3).level(), kAudible) << "the hum plays on";
  EXPECT_TRUE(h.errors().empty());
}

// The title's music sounds while the title holds the rest; away in the background it waits too.
// Stopped with a fade, it falls silent over the fade, not at once.
TEST_F(PlaybackTest, TheScreensOwnMusicSoundsWhileTheGameIsHeldAndFadesWhenStopped) {
  AudioSource& hum = source("Hum", {}, false);
  hum.clip = clip("hum", tone(2.0f));
  hum.loop = true;
  AudioSource& music = source("Music", {}, false);
  music.clip = clip("music", tone(2.0f, 0.3f));
  music.loop = true;
  music.overScreens = true;
  music.fadeOut = 0.5f;
  bool hold = true, away = false;
  audio->holdWhile = [&] { return hold; };
  audio->awayWhile = [&] { return away; };
  h.load();
  hum.play();
  h.frame();
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent) << "the game's sound waits under the title";
  music.play();
  h.frame();
  EXPECT_GT(listen(0.2).level(), kAudible) << "the title's music plays over it";
  away = true;
  h.frame();
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent) << "away, the music waits too";
  away = false;
  h.frame();
  const double full = listen(0.2).level();
  EXPECT_GT(full, kAudible) << "and plays on when back";
  music.stop();
  h.frames(15);  // a quarter of a second into its fade
  listen(0.05);
  const double fading = listen(0.05).level();
  EXPECT_GT(fading, 0.2 * full);
  EXPECT_LT(fading, 0.8 * full);
  h.frames(30);
  listen(0.05);
  EXPECT_LT(listen(0.2).level(), kSilent) << "silent once the fade is over";
  hold = false;
  h.frame();
  EXPECT_GT(listen(0.2).level(), kAudible) << "the game's sound goes on";
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow::test
