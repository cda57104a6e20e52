#pragma once
// What the game tells the player about what they did, in one place: the cues aboard and after
// each answer, the review of the run on the exit panel, the collection on the title screen and
// the station on the pause screen, each in the language of the texts `t`. The rules on the title are the
// scene's own texts.
#include <cstdint>
#include <string>
#include <vector>

namespace ow {

struct StationVisit;
struct Texts;

namespace tell {

// Aboard: boarding counts from here; `secondsLeft` until the doors close (rounded up).
std::string aboard(const Texts& t, int train, int secondsLeft);
// Aboard while the doors close: the ride is on its way.
std::string doorsClosing(const Texts& t, int train);
// In the doorway, where boarding does not count yet.
std::string inTheDoorway(const Texts& t);
// After a ride: the answer, and a word on the station left behind (never on the next one).
std::string rightAnswer(const Texts& t, std::int32_t station);
std::string wrongAnswer(const Texts& t);
std::string wrongBecause(const Texts& t, bool wasAbnormal, std::int32_t kind);

// The review on the exit panel: its heading, and one entry per station answered.
std::string reviewHeading(const Texts& t);
std::string visitEntry(const Texts& t, const StationVisit& visit);
// More stations than the panel has room for: how many of the first ones are left out.
std::string visitsLeftOut(const Texts& t, std::size_t count);

// The collection on the title: "3 of 12 found: red light, a zombie, a baby", in lines of at
// most `width` characters (the names carry over to the next line).
std::vector<std::string> collectionLines(const Texts& t, const std::vector<std::int32_t>& kinds,
                                         std::size_t width = 80);

// The pause screen's counter.
std::string pausedAt(const Texts& t, std::int32_t station);

}  // namespace tell
}  // namespace ow
