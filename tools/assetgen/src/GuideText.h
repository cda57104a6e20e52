#pragma once
// The guide poster's rows: what a newcomer reads on the platform in a few seconds, each row a
// key of the game's table of texts (drawn in Korean and in English). Read in order, the rows
// say what each station asks before the train is chosen. The game's tests read these too.
#include <array>
#include <string_view>

namespace assetgen {

inline constexpr std::array<std::string_view, 6> kGuideRows{
    "guide.walk", "guide.underway", "guide.touch", "guide.normal", "guide.wrong", "guide.reach",
};

}  // namespace assetgen
