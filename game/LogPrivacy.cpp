#include "game/LogPrivacy.h"

#include <array>

namespace ow {

namespace {

// The scenario's lines about the roll and the judgement, and what the triggers write about
// the roll they read.
constexpr std::array<std::string_view, 7> kTellingStarts = {
    "result:",
    "##0000SCENARIO ABNORMAL:",
    "##1111SCENARIO ABNORMAL:",
    "##2222SCENARIO ABNORMAL:",
    "abnormal station target:",
    "ScenarioManager.instance.abnormalStation:",
    "ScenarioManager.instance.abnormalNum:",
};
constexpr std::array<std::string_view, 4> kTellingLines = {"normal station", "abnomal", "normal",
                                                           "RED LIGHT"};

// "{0} 오브젝트가 {1} 와 ...": a contact or overlap line; tells when {1} is not the player.
constexpr std::string_view kContactMiddle = " 오브젝트가 ";
constexpr std::string_view kContactOther = " 와 ";
constexpr std::string_view kBodyName = "collision.sceneBody.name:";

}  // namespace

bool tellsTheAnswer(std::string_view text) {
  for (std::string_view start : kTellingStarts)
    if (text.starts_with(start)) return true;
  for (std::string_view line : kTellingLines)
    if (text == line) return true;
  if (text.starts_with(kBodyName)) return text.substr(kBodyName.size()) != "Player";
  if (const auto at = text.find(kContactMiddle); at != std::string_view::npos) {
    const std::string_view rest = text.substr(at + kContactMiddle.size());
    const auto end = rest.rfind(kContactOther);
    return end == std::string_view::npos || rest.substr(0, end) != "Player";
  }
  return false;
}

}  // namespace ow
