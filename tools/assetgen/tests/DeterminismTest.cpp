// The same bytes on every run, and the elementary functions behind them agreeing with
// the library ones they stand in for.
#include <gtest/gtest.h>

#include <cmath>

#include "DetMath.h"
#include "GeneratedAssets.h"
#include "MeshTable.h"
#include "Noise.h"
#include "SoundTable.h"
#include "TextureTable.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

TEST(Determinism, TwoRunsWriteByteIdenticalFiles) {
  std::vector<std::string> files;
  for (const TextureEntry& t : textureTable()) files.push_back("Image/" + std::string(t.name) + ".png");
  for (const SoundEntry& s : soundTable()) files.push_back("Audio/" + std::string(s.name) + ".wav");
  for (const MeshEntry& m : meshTable()) files.push_back("Mesh/" + std::string(m.name) + ".mesh");
  // Paths are relative to the run's folder, so the same string finds the file in both runs. The
  // emptiness check matters because readFile gives an empty vector for a missing file, and two
  // missing files would compare equal.
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const std::vector<std::uint8_t> a = readFile(firstRun() / f);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == readFile(secondRun() / f));
  }
}

TEST(Determinism, ElementaryFunctionsMatchTheLibraryOnes) {
  for (double x : {-1000.5, -20.0, -7.25, -dm::kPi, -1.0, -1e-9, 0.0, 0.3, 1.5707963, 2.0, dm::kPi, 6.2,
                   100.0, 12345.678}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(dm::sin(x), std::sin(x), 1e-12);
    EXPECT_NEAR(dm::cos(x), std::cos(x), 1e-12);
  }
  for (double x : {-700.0, -50.0, -3.3, -1e-6, 0.0, 0.5, 1.0, 10.0, 88.0}) {
    SCOPED_TRACE(x);
    // The ratio is compared, not the difference: results run from about 1e-304 at -700 to about
    // 1e38 at 88, so no single absolute tolerance would suit them all.
    EXPECT_NEAR(dm::exp(x) / std::exp(x), 1.0, 1e-13);
    EXPECT_NEAR(dm::tanh(x / 10), std::tanh(x / 10), 1e-13);
  }
  // The expected value is 10^(-6/20).
  EXPECT_NEAR(dm::dbToGain(-6.0), 0.501187233627, 1e-12);
}

TEST(Determinism, NoiseWrapsAtItsPeriodAndStaysInRange) {
  for (int period : {3, 8, 16}) {
    for (double x : {0.1, 1.7, 2.99}) {
      for (double y : {0.0, 0.45, 2.2}) {
        const double v = valueNoise(x, y, period, 9);
        // One axis moves up a period and the other down, so negative coordinates are covered too:
        // y = 0.45 with period 3 becomes -2.55.
        EXPECT_NEAR(v, valueNoise(x + period, y - period, period, 9), 1e-12);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
        const CellSample a = cellNoise(x, y, period, 4);
        const CellSample b = cellNoise(x + period, y + 2 * period, period, 4);
        EXPECT_NEAR(a.f1, b.f1, 1e-12);
        // The distance may differ by rounding in the shifted coordinates, but the id has to match
        // exactly.
        EXPECT_EQ(a.cellId, b.cellId);
      }
    }
  }
}

}  // namespace
}  // namespace assetgen::test
