#pragma once
// The debug log a player's own game keeps for them leaves out what would spoil the game: the
// lines that say what a station rolled or holds, and the contact lines about anything but the
// player (a can, a figure that showed up). Everything else, warnings and errors among it, stays.
#include <string_view>

#include "platform/scene/DebugLog.h"

namespace ow {

// True for a line that tells what a station holds.
bool tellsTheAnswer(std::string_view text);

// For a FilterSink: keeps the lines that tell nothing.
inline bool keepsTheAnswerToItself(const LogLine& line) { return !tellsTheAnswer(line.text); }

}  // namespace ow
