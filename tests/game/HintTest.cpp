// What the title and the guide poster tell a newcomer to do, against where the game really
// shows each anomaly kind: one table (game/AnomalyKinds.h) holds where each kind shows, the
// game is checked against it kind by kind, and both texts against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "Script/ScenarioManager.h"
#include "Script/UnderwayManager.h"
#include "Script/VendingMachineManager.h"
#include "game/AnomalyKinds.h"
#include "game/GameRun.h"
#include "game/GameTexts.h"
#include "platform/kit/Host.h"
#include "platform/render/Light.h"
#include "platform/scene/Texts.h"
#include "platform/ui/Widgets.h"
#include "tools/assetgen/src/GuideText.h"

namespace ow {
namespace {

using test::GameRun;

// Everything of the station a player could see: each object's presence, place, turn and size,
// each material's textures and each light's colour. The player and the camera are left out.
std::string whatShows(Scene& scene) {
  std::ostringstream out;
  for (const auto& o : scene.objects()) {
    if (!o->alive() || o->isTemplate() || o->name() == "Player" || o->name() == "PlayerCamera") continue;
    const Vec3 p = o->position(), s = o->localScale();
    const Quat q = o->rotation();
    out << o->name() << ' ' << o->activeInHierarchy() << ' ' << p.x << ',' << p.y << ',' << p.z << ' ' << q.x
        << ',' << q.y << ',' << q.z << ',' << q.w << ' ' << s.x << ',' << s.y << ',' << s.z;
    if (const Light* l = o->find<Light>())
      out << " light " << l->colour.r << ',' << l->colour.g << ',' << l->colour.b;
    out << '\n';
  }
  for (const auto& m : scene.materials())
    for (const char* slot : {"_MainTex", "_EmissionMap"})
      if (Ref<Texture> t = m->texture(slot)) out << m->name() << ' ' << slot << ' ' << t->path() << '\n';
  return out.str();
}

struct Shown {
  bool onArrival, onUnderway, onVendingMachine;
};

// Prepares station 1 with `rolls` after the first station, then has the player touch the
// underway and then the vending machine; says where the station changed.
Shown whereItShows(std::vector<std::int32_t> rolls, const std::string& normal) {
  Options o;
  o.rolls = {0};  // the first station's roll, which decides nothing
  o.rolls.insert(o.rolls.end(), rolls.begin(), rolls.end());
  GameRun g(o);
  EXPECT_TRUE(g.start());
  g.run(0.1);
  Scene& scene = *g.rt().scene();
  ScenarioManager& sm = *ScenarioManager::instance;
  sm.station_num = 1;
  sm.setNewStation();
  EXPECT_EQ(sm.abnormalStation, rolls.size() > 1);
  const std::string arrived = whatShows(scene);
  Contact player{scene.findAnyByName("Player"), {}};
  for (Component* c : scene.components())
    if (auto* u = dynamic_cast<UnderwayManager*>(c)) u->onContactBegin(player);
  const std::string afterUnderway = whatShows(scene);
  for (Component* c : scene.components())
    if (auto* v = dynamic_cast<VendingMachineManager*>(c)) v->onContactBegin(player);
  const std::string afterMachine = whatShows(scene);
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
  return {arrived != normal, afterUnderway != arrived, afterMachine != afterUnderway};
}

// A normal station 1, as whereItShows prepares it (one game at a time: each has the scenario).
std::string normalStation() {
  Options o;
  o.rolls = {0, 99};
  GameRun g(o);
  EXPECT_TRUE(g.start());
  g.run(0.1);
  ScenarioManager::instance->station_num = 1;
  ScenarioManager::instance->setNewStation();
  EXPECT_FALSE(ScenarioManager::instance->abnormalStation);
  return whatShows(*g.rt().scene());
}

TEST(Hints, EachKindShowsExactlyWhereTheTableSays) {
  const std::string normal = normalStation();
  const Shown nothing = whereItShows({99}, normal);
  EXPECT_FALSE(nothing.onArrival || nothing.onUnderway || nothing.onVendingMachine) << "a normal station";
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  for (const AnomalyKind& k : kAnomalies) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", " << texts.say(k.name));
    const Shown shown = whereItShows({0, k.kind}, normal);
    EXPECT_EQ(shown.onArrival, k.place == AnomalyPlace::Arrival);
    EXPECT_EQ(shown.onUnderway, k.place == AnomalyPlace::Underway);
    EXPECT_EQ(shown.onVendingMachine, k.place == AnomalyPlace::VendingMachine);
  }
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Says, in the order a station is walked, what to do for every place a kind shows, and only
// then to choose the train.
void expectTheWholeHint(const std::string& text, Language language) {
  SCOPED_TRACE(text);
  auto in = [&](PlaceHint h) { return language == Language::Korean ? h.korean : h.english; };
  const std::string words = lowered(text);
  std::size_t at = 0;
  for (AnomalyPlace place : {AnomalyPlace::Arrival, AnomalyPlace::Underway, AnomalyPlace::VendingMachine}) {
    const bool used = std::any_of(kAnomalies.begin(), kAnomalies.end(),
                                  [&](const AnomalyKind& k) { return k.place == place; });
    if (!used) continue;
    const std::size_t found = words.find(in(placeHint(place)), at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << in(placeHint(place));
    at = found;
  }
  EXPECT_NE(words.find(in(kChooseHint), at), std::string::npos);
}

TEST(Hints, TheTitleAndTheGuidePosterTellTheWholeOfItInBothLanguages) {
  GameRun g(Options{});
  ASSERT_TRUE(g.start());
  const Texts& texts = Host::of(g.rt()).texts;
  for (Language language : {Language::English, Language::Korean}) {
    std::string title;
    for (const auto& c : g.rt().scene()->findAnyByName("TitleScreen")->components())
      if (auto* t = dynamic_cast<Text*>(c.get())) title += texts.say(language, t->text, t->values) + " ";
    expectTheWholeHint(title, language);

    std::string poster;
    for (std::string_view row : assetgen::kGuideRows) poster += texts.say(language, row) + " ";
    expectTheWholeHint(poster, language);
  }
}

}  // namespace
}  // namespace ow
