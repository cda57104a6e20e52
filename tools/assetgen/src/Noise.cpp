/*
 * Hashes integer lattice coordinates with a seed into repeatable values and builds smooth, fractal
 * and cellular noise from them. Lattice indices are wrapped before hashing, which is what makes
 * the patterns repeat, and the fractal sum scales coordinates and periods together so that its
 * octaves still close on the same tile. These functions keep no state, whereas Rng moves its own
 * state on with each draw, so its results depend on call order.
 */
#include "Noise.h"

#include <cmath>

#include "DetMath.h"

namespace assetgen {
namespace {

// The remainder takes the sign of v, so -1 with a period of 8 gives -1 and is lifted to 7. The
// period must be positive.
int wrap(int v, int period) {
  const int m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

std::uint32_t hash32(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  return hash32(hash32(hash32(seed ^ 0x9e3779b9U) ^ a) + b * 0x85ebca6bU);
}

// Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215/16777216, just
// short of 1.
double hash01(std::int32_t a, std::int32_t b, std::uint32_t seed) {
  return static_cast<double>(hash3(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), seed) >> 8) /
         16777216.0;
}

double valueNoise(double x, double y, int period, std::uint32_t seed) {
  return valueNoise(x, y, period, period, seed);
}

double valueNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const double tx = dm::smoothstep(0.0, 1.0, x - fx);
  const double ty = dm::smoothstep(0.0, 1.0, y - fy);
  const int x0 = wrap(ix, periodX);
  const int x1 = wrap(ix + 1, periodX);
  const int y0 = wrap(iy, periodY);
  const int y1 = wrap(iy + 1, periodY);
  const double a = hash01(x0, y0, seed);
  const double b = hash01(x1, y0, seed);
  const double c = hash01(x0, y1, seed);
  const double d = hash01(x1, y1, seed);
  return dm::lerp(dm::lerp(a, b, tx), dm::lerp(c, d, tx), ty);
}

double fbm(double x, double y, int period, int octaves, std::uint32_t seed) {
  return fbm(x, y, period, period, octaves, seed);
}

double fbm(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed) {
  double sum = 0.0;
  double amp = 1.0;
  double norm = 0.0;
  double scale = 1.0;
  for (int o = 0; o < octaves; ++o) {
    // With a period of 4, the third octave reads a lattice of 16 at four times the coordinates, so
    // it repeats where the first does. The seed shift gives each octave its own lattice values.
    const int k = static_cast<int>(scale);
    sum += amp * valueNoise(x * scale, y * scale, periodX * k, periodY * k,
                            seed + 101U * static_cast<std::uint32_t>(o));
    norm += amp;
    amp *= 0.5;
    scale *= 2.0;
  }
  // At least one octave is needed, since with none this divides zero by zero.
  return sum / norm;
}

CellSample cellNoise(double x, double y, int period, std::uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  CellSample best{1e9, 1e9, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx;
      const int cy = iy + dy;
      const int wx = wrap(cx, period);
      const int wy = wrap(cy, period);
      // The position uses the unwrapped cell, so distances stay right across the seam; the jitter
      // uses the wrapped one, so both edges see the same point.
      const double px = cx + hash01(wx, wy, seed);
      const double py = cy + hash01(wx, wy, seed ^ 0x5bd1e995U);
      const double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < best.f1) {
        best.f2 = best.f1;
        best.f1 = d;
        best.cellId = hash3(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), seed + 7U);
      } else if (d < best.f2) {
        best.f2 = d;
      }
    }
  }
  return best;
}

std::uint64_t Rng::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

}  // namespace assetgen
