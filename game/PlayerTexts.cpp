#include "game/PlayerTexts.h"

#include "game/AnomalyKinds.h"
#include "game/RunRecord.h"
#include "platform/scene/Texts.h"

namespace ow::tell {

namespace {
std::string number(std::int64_t n) { return std::to_string(n); }
}  // namespace

std::string aboard(int train, int secondsLeft) {
  return say("cue.aboard", {number(train), number(secondsLeft)});
}

std::string doorsClosing(int train) { return say("cue.closing", {number(train)}); }

std::string inTheDoorway() { return say("cue.doorway"); }

std::string rightAnswer(std::int32_t station) { return say("cue.right", {number(station)}); }

std::string wrongAnswer() { return say("cue.wrong"); }

std::string wrongBecause(bool wasAbnormal, std::int32_t kind) {
  if (!wasAbnormal) return say("cue.wasnormal");
  const AnomalyKind* k = anomalyKind(kind);
  return k ? say("cue.washeld", {say(k->name)}) : say("cue.wasabnormal");
}

std::string reviewHeading() { return say("review.title"); }

std::string visitEntry(const StationVisit& v) {
  const AnomalyKind* k = v.abnormal ? anomalyKind(v.kind) : nullptr;
  const std::string held = !v.abnormal ? say("review.normal") : (k ? say(k->name) : say("review.unknown"));
  return say("review.entry",
             {number(v.station), held, number(v.train), say(v.right ? "review.right" : "review.wrong")});
}

std::string visitsLeftOut(std::size_t count) {
  return count == 1 ? say("review.leftout1")
                    : say("review.leftout", {number(static_cast<std::int64_t>(count))});
}

std::vector<std::string> collectionLines(const std::vector<std::int32_t>& kinds, std::size_t width) {
  std::vector<std::string> names;
  for (std::int32_t kind : kinds)
    if (const AnomalyKind* k = anomalyKind(kind)) names.push_back(say(k->name));
  const std::string count = number(static_cast<std::int64_t>(names.size()));
  if (names.empty()) return {say("found.count", {count})};
  // The names follow the count on its line while they fit, then carry over.
  std::vector<std::string> lines{say("found.names", {count, names.front()})};
  for (std::size_t i = 1; i < names.size(); ++i) {
    std::string& line = lines.back();
    if (line.size() + 2 + names[i].size() <= width) {
      line += ", " + names[i];
    } else {
      line += ",";
      lines.push_back(names[i]);
    }
  }
  return lines;
}

std::string pausedAt(std::int32_t station) { return say("pause.station", {number(station)}); }

}  // namespace ow::tell
