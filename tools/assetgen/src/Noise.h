#pragma once
#include <cstdint>

// Seeded integer hashing and periodic noise. Every lattice wraps at `period`, so a
// texture sampled over exactly one period tiles without a seam.
namespace assetgen {

std::uint32_t hash32(std::uint32_t v);
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// Uniform in [0, 1) from the hash of (a, b, seed).
double hash01(std::int32_t a, std::int32_t b, std::uint32_t seed);

// Smooth value noise in [0, 1]; lattice of `period` cells along each axis.
double valueNoise(double x, double y, int period, std::uint32_t seed);
// The same with different periods along x and y, for streaky patterns.
double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);
// Fractal sum of value noise, normalised to [0, 1]; each octave doubles the period.
double fbm(double x, double y, int period, int octaves, std::uint32_t seed);
double fbm(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed);

struct CellSample {
  double f1;             // distance to the nearest feature point, in cells
  double f2;             // distance to the second nearest
  std::uint32_t cellId;  // stable id of the nearest cell
};
// Worley (cellular) noise on a wrapped grid of `period` cells.
CellSample cellNoise(double x, double y, int period, std::uint32_t seed);

// Small deterministic generator for sound synthesis and scattered shapes.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  double bipolar() { return range(-1.0, 1.0); }

 private:
  std::uint64_t state_;
};

}  // namespace assetgen
