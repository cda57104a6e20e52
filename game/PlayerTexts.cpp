/*
 * Turns game facts into the sentences a player reads. Each public function picks a text key, turns
 * its numbers into strings and lets the texts word them in the current language; anomaly names are
 * keys too, worded first and then passed in as values.
 */
#include "game/PlayerTexts.h"

#include "game/AnomalyKinds.h"
#include "game/RunRecord.h"
#include "platform/scene/Texts.h"

namespace ow::tell {

namespace {
std::string number(std::int64_t n) { return std::to_string(n); }
}  // namespace

std::string aboard(const Texts& t, int train, int secondsLeft) {
  return t.say("cue.aboard", {number(train), number(secondsLeft)});
}

std::string doorsClosing(const Texts& t, int train) { return t.say("cue.closing", {number(train)}); }

std::string inTheDoorway(const Texts& t) { return t.say("cue.doorway"); }

std::string rightAnswer(const Texts& t, std::int32_t station) {
  return t.say("cue.right", {number(station)});
}

std::string wrongAnswer(const Texts& t) { return t.say("cue.wrong"); }

// A kind missing from the anomaly table falls back to a general line, so the caption still says
// that the station was abnormal.
std::string wrongBecause(const Texts& t, bool wasAbnormal, std::int32_t kind) {
  if (!wasAbnormal) return t.say("cue.wasnormal");
  const AnomalyKind* k = anomalyKind(kind);
  return k ? t.say("cue.washeld", {t.say(k->name)}) : t.say("cue.wasabnormal");
}

std::string reviewHeading(const Texts& t) { return t.say("review.title"); }

std::string visitEntry(const Texts& t, const StationVisit& v) {
  // The kind is looked up for abnormal visits only; a null here therefore means either a normal
  // station or an unknown kind, which the next step tells apart.
  const AnomalyKind* k = v.abnormal ? anomalyKind(v.kind) : nullptr;
  const std::string held =
      !v.abnormal ? t.say("review.normal") : (k ? t.say(k->name) : t.say("review.unknown"));
  return t.say("review.entry",
               {number(v.station), held, number(v.train), t.say(v.right ? "review.right" : "review.wrong")});
}

std::string visitsLeftOut(const Texts& t, std::size_t count) {
  return count == 1 ? t.say("review.leftout1")
                    : t.say("review.leftout", {number(static_cast<std::int64_t>(count))});
}

std::vector<std::string> collectionLines(const Texts& t, const std::vector<std::int32_t>& kinds,
                                         std::size_t width) {
  std::vector<std::string> names;
  for (std::int32_t kind : kinds)
    if (const AnomalyKind* k = anomalyKind(kind)) names.push_back(t.say(k->name));
  // Counts the names, not the kinds passed in, so an unknown kind is neither listed nor counted.
  const std::string count = number(static_cast<std::int64_t>(names.size()));
  if (names.empty()) return {t.say("found.count", {count})};
  // The names follow the count on its line while they fit, then carry over.
  std::vector<std::string> lines{t.say("found.names", {count, names.front()})};
  for (std::size_t i = 1; i < names.size(); ++i) {
    std::string& line = lines.back();
    // The 2 is for the comma and space. At width 80, a line of 70 takes a name of 8 (70 + 2 + 8 =
    // 80), but a name of 9 starts the next line whole.
    if (line.size() + 2 + names[i].size() <= width) {
      line += ", " + names[i];
    } else {
      line += ",";
      lines.push_back(names[i]);
    }
  }
  return lines;
}

std::string pausedAt(const Texts& t, std::int32_t station) {
  return t.say("pause.station", {number(station)});
}

}  // namespace ow::tell
