#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "Font.h"

namespace assetgen {

struct Asset {
  std::string relPath;  // "Image/<name>.png", "Audio/<name>.wav" or "Mesh/<name>.mesh"
  std::vector<std::uint8_t> bytes;
};

// Every texture, then every sound, then every mesh, in table order.
std::vector<Asset> generateAll(const Fonts& fonts);

// Writes `bytes` to `file` unless it already holds exactly them; true if it wrote.
// Throws std::runtime_error naming the file on any failure.
bool writeIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The command line: `ostwick_assetgen OUTDIR`. Returns the process exit code.
int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace assetgen
