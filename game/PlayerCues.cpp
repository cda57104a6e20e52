#include "game/PlayerCues.h"

#include <cmath>

#include "Script/ScenarioManager.h"
#include "Script/metroManager.h"
#include "game/PlayerTexts.h"
#include "platform/audio/ClipVoice.h"
#include "platform/kit/Host.h"

namespace ow {

namespace {
// The reports a train counts before its doors close, and the physics step they come at.
constexpr int kReportsToBoard = 301;
constexpr double kStepSeconds = 0.02;
// How far from the doorway's middle the doorway reaches: across the sill onto the platform,
// and along the car as wide as the opening.
constexpr float kDoorwayAcross = 0.75f, kDoorwayAlong = 1.0f;
constexpr double kFlickerHz = 7.0;
}  // namespace

void PlayerCues::sceneLoaded(Runtime&, Scene& scene) {
  trains_.clear();
  lines_.clear();
  clips_.clear();
  signs_.clear();
  aboard_ = 0;
  riding_ = false;
  answerUntil_ = flickerUntil_ = -1;
  for (Component* c : scene.components()) {
    auto* m = dynamic_cast<metroManager*>(c);
    if (!m || !m->rightDoor || !m->leftDoor) continue;
    Train t;
    t.manager = Ref<metroManager>(m);
    t.number = m->object().name() == "Base1" ? 1 : 2;
    const std::string name = "Train" + std::to_string(t.number);
    t.aboardLamps = scene.findAnyByName(name + "AboardLamps");
    t.doorwayLamp = scene.findAnyByName(name + "DoorwayLamp");
    // The doors' tracks stay put while the leaves slide: the doorway lies between them.
    const SceneObject* right = m->rightDoor->parent();
    const SceneObject* left = m->leftDoor->parent();
    const Vec3 a = right ? right->position() : m->rightDoor->position();
    const Vec3 b = left ? left->position() : m->leftDoor->position();
    t.doorway = (a + b) * 0.5f;
    trains_.push_back(t);
  }
  player_ = scene.findAnyByName("Player");
  panel_ = scene.findAnyByName("CueCaption");
  // The panel's first text is a blank line that puts the caption low on the screen; the next
  // two are the caption's.
  if (panel_)
    for (const auto& c : panel_->components())
      if (auto* text = dynamic_cast<Text*>(c.get())) lines_.emplace_back(text);
  if (!lines_.empty()) {
    lines_.front()->text = " ";
    lines_.erase(lines_.begin());
  }
  if (Ref<SceneObject> cues = scene.findAnyByName("Cues")) {
    speaker_ = Ref<AudioSource>(cues->component<AudioSource>());
    for (const auto& c : cues->components())
      if (auto* v = dynamic_cast<ClipVoice*>(c.get()); v && v->clip) clips_.push_back(v->clip);
  }
  for (const char* sign : {"StationSign1", "StationSign2"})
    if (Ref<SceneObject> o = scene.findAnyByName(sign)) signs_.push_back(o);
}

void PlayerCues::play(const char* clip) {
  if (!speaker_) return;
  for (const Ref<AudioClip>& c : clips_)
    if (c && c->path().ends_with(clip)) speaker_->playOneShot(c);
}

void PlayerCues::say(std::string first, std::string second) {
  if (lines_.size() >= 1 && lines_[0]) lines_[0]->text = std::move(first);
  if (lines_.size() >= 2 && lines_[1]) lines_[1]->text = std::move(second);
}

std::vector<std::string> PlayerCues::caption() const {
  std::vector<std::string> out;
  if (!panel_ || !panel_->activeSelf()) return out;
  for (const Ref<Text>& t : lines_)
    if (t && !t->text.empty()) out.push_back(t->text);
  return out;
}

void PlayerCues::afterFrame(Runtime& rt) {
  ScenarioManager* sm = ScenarioManager::instance.get();
  Scene* scene = rt.scene();
  if (!sm || !scene) return;
  const Texts& texts = Host::of(rt).texts;
  const double now = rt.time().gameTime;
  const bool riding = sm->departure_metro1 || sm->departure_metro2;
  const bool lastStation = sm->station_num == 8;

  // The answer: on arrival, judged as the run record judged the ride.
  if (riding_ && !riding && record_ && !record_->visits().empty()) {
    const StationVisit& v = record_->visits().back();
    if (v.right) {
      answer_[0] = tell::rightAnswer(texts, sm->station_num);
      answer_[1].clear();
      answerUntil_ = now + kRightSeconds;
      play("cue_right");
    } else {
      answer_[0] = tell::wrongAnswer(texts);
      answer_[1] = tell::wrongBecause(texts, v.abnormal, v.kind);
      answerUntil_ = now + kWrongSeconds;
      flickerUntil_ = now + kFlickerSeconds;
      play("cue_wrong");
    }
  }
  riding_ = riding;

  // Aboard: from the first counted contact on a train's base, as long as it lasts.
  int aboard = 0;
  const Train* aboardTrain = nullptr;
  const Train* inDoorway = nullptr;
  const Vec3 at = player_ ? player_->position() : Vec3{};
  for (const Train& t : trains_) {
    const metroManager* m = t.manager.get();
    if (!m) continue;
    if (!riding && !lastStation && m->enterValue()) {
      aboard = t.number;
      aboardTrain = &t;
    }
  }
  if (!aboard && !riding && !lastStation && player_)
    for (const Train& t : trains_)
      if (std::fabs(at.x - t.doorway.x) < kDoorwayAcross && std::fabs(at.z - t.doorway.z) < kDoorwayAlong)
        inDoorway = &t;
  if (aboard && aboard != aboard_) play("cue_aboard");
  aboard_ = aboard;
  for (const Train& t : trains_) {
    if (SceneObject* lamps = t.aboardLamps.get()) lamps->setActive(aboardTrain == &t);
    if (SceneObject* sill = t.doorwayLamp.get()) sill->setActive(inDoorway == &t);
  }

  // The signs flicker after a wrong answer, and stay lit when it is over.
  const bool flickering = now < flickerUntil_;
  const bool signsLit = !flickering || std::fmod((flickerUntil_ - now) * kFlickerHz, 1.0) < 0.5;
  for (const Ref<SceneObject>& sign : signs_)
    if (sign && sign->activeSelf() != signsLit) sign->setActive(signsLit);

  // One caption at a time: the answer, else boarding, else the doorway.
  if (now < answerUntil_) {
    say(answer_[0], answer_[1]);
  } else if (aboardTrain) {
    const metroManager& m = *aboardTrain->manager;
    if (m.stayValue() || sm->close_door) {
      say(tell::doorsClosing(texts, aboard));
    } else {
      const int left =
          static_cast<int>(std::ceil((kReportsToBoard - m.stayCountValue()) * kStepSeconds - 1e-9));
      say(tell::aboard(texts, aboard, std::max(left, 1)));
    }
  } else if (inDoorway) {
    say(tell::inTheDoorway(texts));
  } else {
    say({});
  }
  // Not over a menu: the title, the pause and the exit panel hold the screen.
  const bool held = rt.time().timeScale == 0 || rt.runFinished();
  const bool show = !held && !lines_.empty() && lines_[0] && !lines_[0]->text.empty();
  if (panel_ && panel_->activeSelf() != show) panel_->setActive(show);
}

}  // namespace ow
