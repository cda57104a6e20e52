#pragma once
// A picture of the game's view as the window backend reads it back: plain RGB rows, with no
// graphics type, so tests and the program can look at it or write it out.
#include <cstdint>
#include <string>
#include <vector>

namespace ow {

// RGB rows, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// False, with the reason in `error`, when the file cannot be written.
bool writePng(const Picture& picture, const std::string& file, std::string& error);

}  // namespace ow
