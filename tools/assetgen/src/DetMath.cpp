/*
 * Computes sine, cosine, exponential and related helpers by range reduction and fixed-length
 * Taylor sums instead of the maths library's own versions. Cosine goes through sine, while tanh
 * and the decibel conversion go through exp, so changing either core alters the results built on
 * it.
 */
#include "DetMath.h"

#include <cmath>
#include <limits>

namespace assetgen::dm {
namespace {

// 2*pi split in two so that x - k*2pi loses nothing for the arguments we use.
constexpr double kTwoPiHi = 6.28318530717958623200;
constexpr double kTwoPiLo = 2.44929359829470635445e-16;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700;
constexpr double kHalfPi = 1.57079632679489661923;

// Taylor series of sin on [-pi/2, pi/2]; the term after x^23 is below 1e-20.
double sinPoly(double r) {
  const double r2 = r * r;
  double term = r;
  double sum = r;
  for (int n = 1; n <= 11; ++n) {
    term = -term * r2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

}  // namespace

double sin(double x) {
  // nearbyint follows the current rounding mode, so the range given for r relies on the default
  // round-to-nearest.
  const double k = std::nearbyint(x / kTwoPi);
  double r = (x - k * kTwoPiHi) - k * kTwoPiLo;  // r in [-pi, pi]
  // As sin(pi - r) equals sin(r), folding keeps the series within its range: r = 3 becomes about
  // 0.1416.
  if (r > kHalfPi) {
    r = kPi - r;
  } else if (r < -kHalfPi) {
    r = -kPi - r;
  }
  return sinPoly(r);
}

double cos(double x) { return sin(x + kHalfPi); }

double exp(double x) {
  if (x > 700.0) return std::numeric_limits<double>::infinity();
  if (x < -700.0) return 0.0;
  const double k = std::nearbyint(x * kInvLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2/2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 18; ++n) {
    term = term * r / static_cast<double>(n);
    sum += term;
  }
  // Scaling by 2^k undoes the reduction: x = 1 gives k = 1, r about 0.307 and a sum near 1.359,
  // doubled to 2.718.
  return std::ldexp(sum, static_cast<int>(k));
}

double tanh(double x) {
  // Beyond 20 the result rounds to 1 anyway, and stopping here keeps exp from reaching infinity,
  // which would give inf/inf.
  if (x > 20.0) return 1.0;
  if (x < -20.0) return -1.0;
  const double e = exp(2.0 * x);
  return (e - 1.0) / (e + 1.0);
}

double dbToGain(double db) {
  constexpr double kLn10Over20 = 0.11512925464970228420;
  return exp(db * kLn10Over20);
}

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

double smoothstep(double e0, double e1, double x) {
  const double t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double fract(double x) { return x - std::floor(x); }

}  // namespace assetgen::dm
