/*
 * Parses the built-in text table and moves it into the texts only once it has parsed.
 */
#include "game/GameTexts.h"

#include "platform/scene/Texts.h"

namespace ow {

bool useGameTexts(Texts& texts) {
  std::string error;
  std::optional<TextTable> table = TextTable::parse(gameTextsSource(), error);
  if (!table) return false;
  texts.table = std::move(*table);
  return true;
}

}  // namespace ow
