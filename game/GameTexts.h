#pragma once
// The game's texts (assets/text/texts.tsv, built into the program): every menu, label, caption
// and line a player reads, in English and Korean.
#include <string_view>

namespace ow {

struct Texts;

// The table as written.
std::string_view gameTextsSource();
// Makes the table the table of `texts` (platform/scene/Texts.h). A table that does not read
// (which the suite rules out) leaves the texts as they were and returns false.
bool useGameTexts(Texts& texts);

}  // namespace ow
