#pragma once
// The words on the station's signs, from the game's table of texts (assets/text/texts.tsv): a
// real station is signed in Korean and English at once, so every sign carries both.
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The sign's text for `key` in English and in Korean, "{}" filled with `values`. Throws
// std::runtime_error when the table cannot be read or has no such key.
std::string english(std::string_view key, const std::vector<std::string>& values = {});
std::string korean(std::string_view key, const std::vector<std::string>& values = {});

// The table read: OSTWICK_ASSETGEN_TEXTS from the environment, else the file the build was
// configured with.
std::string textsFile();

}  // namespace assetgen
