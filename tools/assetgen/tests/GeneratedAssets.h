#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Runs the real generator binary into scratch folders once per test process and reads
// back what it wrote.
namespace assetgen::test {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the generator with `args` (already shell-quoted) and optional leading
// environment assignments such as "OSTWICK_ASSETGEN_FONT_DIR=/x".
RunResult runGenerator(const std::string& args, const std::string& env = "");

// A fresh empty folder, removed when the test process ends.
std::filesystem::path scratchDir(const std::string& tag);

// Output of one clean run, and of a second clean run into another folder.
const std::filesystem::path& firstRun();
const std::filesystem::path& secondRun();

std::vector<std::uint8_t> readFile(const std::filesystem::path& p);

struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> rgb;  // always 3 bytes per pixel
};
// Decodes a PNG with stb_image; fails the current test if it does not decode.
Picture loadPicture(const std::filesystem::path& p);

struct Wav {
  int sampleRate = 0, channels = 0, bitsPerSample = 0, format = 0;
  std::vector<std::int16_t> samples;
};
// Parses a RIFF/WAVE file by walking its chunks; `error` says what was wrong.
bool parseWav(const std::vector<std::uint8_t>& bytes, Wav& out, std::string& error);

std::string quote(const std::string& s);

}  // namespace assetgen::test
