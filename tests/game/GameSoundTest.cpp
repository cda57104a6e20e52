// The game scene's sound, as data: every clip the game can play is captioned with a name of its
// own, the growl, the creak and the cans sound from the figure, the door and the machine, the
// station's bed plays from the first frame from places in the station, and the player's feet
// sound as the bot walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/ScenarioManager.h"
#include "Script/UnderwayManager.h"
#include "Script/metroManager.h"
#include "game/GameRun.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipVoice.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/StepSurface.h"

namespace ow::test {
namespace {

struct Playable {
  const AudioSource* source;
  const AudioClip* clip;
};

// Every clip a component of the scene plays, with the source it plays on.
std::vector<Playable> playables(const Scene& scene) {
  std::vector<Playable> out;
  auto add = [&](const Component& c, const List<Ref<AudioClip>>& clips) {
    const AudioSource* s = c.object().find<AudioSource>();
    for (const auto& clip : clips) out.push_back({s, clip.get()});
  };
  for (Component* c : scene.components()) {
    if (auto* m = dynamic_cast<ScenarioManager*>(c)) add(*m, m->arrAudio);
    if (auto* m = dynamic_cast<metroManager*>(c)) add(*m, m->arrAudio);
    if (auto* m = dynamic_cast<UnderwayManager*>(c)) add(*m, m->arrAudio);
    if (auto* p = dynamic_cast<PlayerController*>(c)) {
      const AudioSource* feet = p->object().find<AudioSource>();
      out.push_back({feet, p->footstep.get()});
      out.push_back({feet, p->runningFootstep.get()});
      for (const auto* takes : {&p->footsteps, &p->runningFootsteps})
        for (const auto& clip : *takes) out.push_back({feet, clip.get()});
      // The floors' own takes sound on the feet too.
      for (Component* d : scene.components())
        if (auto* floor = dynamic_cast<StepSurface*>(d))
          for (const auto* takes : {&floor->walk, &floor->run})
            for (const auto& clip : *takes) out.push_back({feet, clip.get()});
    }
    if (auto* s = dynamic_cast<AudioSource*>(c); s && s->clip && !s->playOnStartup)
      out.push_back({s, s->clip.get()});
  }
  return out;
}

TEST(GameSound, EveryClipTheGamePlaysHasACaptionOfItsOwn) {
  GameRun g({});
  ASSERT_TRUE(g.start());
  const Scene& scene = *g.rt().scene();
  ClipVoices voices;
  std::map<std::string, std::set<std::string>> clipsBy;  // caption: the clips it names
  const std::vector<Playable> all = playables(scene);
  ASSERT_GE(all.size(), 13u);
  for (const Playable& p : all) {
    ASSERT_NE(p.source, nullptr);
    ASSERT_NE(p.clip, nullptr);
    SCOPED_TRACE(p.clip->path());
    EXPECT_FALSE(p.clip->placeholder);
    const std::string& caption = captionFor(voices.of(scene, p.clip), p.source->caption);
    EXPECT_FALSE(caption.empty());
    // Takes of one sound ("Audio/footstep_2") share its caption.
    std::string sound = p.clip->path();
    while (!sound.empty() && (std::isdigit(static_cast<unsigned char>(sound.back())) || sound.back() == '_'))
      sound.pop_back();
    clipsBy[caption].insert(sound);
  }
  for (const auto& [caption, clips] : clipsBy)
    EXPECT_EQ(clips.size(), 1u) << "\"" << caption << "\" names " << clips.size() << " sounds";
  EXPECT_EQ(clipsBy.size(), 16u);
}

TEST(GameSound, TheGrowlTheCreakAndTheCansSoundFromTheFigureTheDoorAndTheMachine) {
  GameRun g({});
  ASSERT_TRUE(g.start());
  const Scene& scene = *g.rt().scene();
  ClipVoices voices;
  const std::vector<Playable> all = playables(scene);
  const std::map<std::string, std::string> from = {
      {"Audio/zombie", "Zombie"}, {"Audio/door_creak", "StaffDoorLeaf"}, {"Audio/cans", "VendingMachine"}};
  for (const auto& [clip, object] : from) {
    SCOPED_TRACE(clip);
    const AudioClip* played = g.rt().resources().clip(clip).get();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Playable& p) { return p.clip == played; });
    ASSERT_NE(it, all.end()) << "nothing plays it";
    // Heard from the object its voice places it at, else from a spatial source's own.
    const ClipVoice* v = voices.of(scene, played);
    const SceneObject* heardFrom = v && v->placed        ? &v->object()
                                   : it->source->spatial ? &it->source->object()
                                                         : nullptr;
    ASSERT_NE(heardFrom, nullptr) << "heard from nowhere";
    EXPECT_EQ(heardFrom->name(), object);
  }
}

TEST(GameSound, TheBedPlaysFromTheFirstFrameAndTheFeetAsTheBotWalks) {
  GameRun g(bot("perfect", 3));
  ASSERT_TRUE(g.start());
  g.run(1.0 / 60);
  std::map<std::string, int> bed;  // clip: how many places play it
  const AudioSource* feet = nullptr;
  for (Component* c : g.rt().scene()->components()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s) continue;
    if (s->object().name() == "Player") feet = s;
    if (!s->playOnStartup) continue;
    EXPECT_TRUE(s->playing() && s->loop && s->spatial) << s->object().name();
    ++bed[s->clip->path()];
  }
  EXPECT_EQ(bed, (std::map<std::string, int>{
                     {"Audio/air", 5}, {"Audio/distant", 1}, {"Audio/far_trains", 4}, {"Audio/hum", 12}}));
  ASSERT_NE(feet, nullptr);
  g.run(30);
  EXPECT_GT(feet->count(AudioSource::Action::OneShot), 20u) << "the bot walks to a train";
  EXPECT_TRUE(g.errors().empty());
}

// Each arrival lands with the car's jolt, normal station or not, and the station's atmosphere
// starts afresh with it: every loop of the bed from its beginning, so each station sounds the
// same from the moment it arrives.
TEST(GameSound, EveryArrivalJoltsAndStartsTheBedAfresh) {
  GameRun g(bot("perfect", 3));
  ASSERT_TRUE(g.start());
  const AudioClip* jolt = g.rt().resources().clip("Audio/jolt").get();
  const AudioSource* scenario = nullptr;
  for (Component* c : g.rt().scene()->components())
    if (auto* m = dynamic_cast<ScenarioManager*>(c)) scenario = m->object().find<AudioSource>();
  ASSERT_NE(scenario, nullptr);
  g.run(200);
  std::vector<double> jolts;
  for (const auto& e : scenario->history)
    if (e.action == AudioSource::Action::OneShot && e.clip.get() == jolt) jolts.push_back(e.time);
  ASSERT_GE(jolts.size(), 2u) << "the bot rides at least twice in 200 s";
  for (Component* c : g.rt().scene()->components()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s || !s->playOnStartup) continue;
    SCOPED_TRACE(s->object().name());
    std::vector<double> starts;
    for (const auto& e : s->history)
      if (e.action == AudioSource::Action::Play) starts.push_back(e.time);
    for (double t : jolts)
      EXPECT_NE(std::find(starts.begin(), starts.end(), t), starts.end())
          << "not started afresh at " << t << " s";
  }
  EXPECT_TRUE(g.errors().empty());
}

}  // namespace
}  // namespace ow::test
