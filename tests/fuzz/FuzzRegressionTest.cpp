// Every input a fuzzer has found (tests/data/fuzz-regressions/<target>/, where scripts/fuzz puts
// them) read again by the reader it was found in: each keeps the promises fuzz/Inputs.h checks,
// so a fault once found stays fixed. Under the asan preset these run with the sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/Inputs.h"

namespace ow {
namespace {

namespace fs = std::filesystem;

struct Found {
  std::string target;
  fs::path file;
};

std::vector<Found> foundInputs() {
  std::vector<Found> out;
  for (const char* target : {"scene", "settings", "bestrun", "wav", "png", "mesh"}) {
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(OSTWICK_TEST_DATA "/fuzz-regressions") / target, ec))
      if (entry.is_regular_file()) out.push_back({target, entry.path()});
  }
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.file < b.file; });
  return out;
}

class FuzzRegression : public testing::TestWithParam<Found> {};

TEST_P(FuzzRegression, TheReaderKeepsItsPromises) {
  const Found& found = GetParam();
  std::ifstream in(found.file, std::ios::binary);
  ASSERT_TRUE(in) << found.file;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const std::span<const std::uint8_t> input(bytes);
  if (found.target == "scene") fuzz::sceneText(input);
  if (found.target == "settings") fuzz::settingsText(input);
  if (found.target == "bestrun") fuzz::bestRunText(input);
  if (found.target == "mesh") fuzz::meshBytes(input);
  if (found.target == "wav") fuzz::wavBytes(input);
  if (found.target == "png") fuzz::pngBytes(input);
}

std::string caseName(const testing::TestParamInfo<Found>& info) {
  std::string name = info.param.target + "_" + info.param.file.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Found, FuzzRegression, testing::ValuesIn(foundInputs()), caseName);
// Until a fuzzer finds something there is nothing to replay.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzRegression);

}  // namespace
}  // namespace ow
