#pragma once
#include <numbers>

// Elementary functions built only from IEEE-exact operations (+ - * / sqrt, rounding),
// so every texture and sound comes out with the same bytes whatever libm the machine has.
namespace assetgen::dm {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

double sin(double x);
double cos(double x);
double exp(double x);
double tanh(double x);
// 10^(db/20): a level in decibels as an amplitude factor.
double dbToGain(double db);

double clamp(double v, double lo, double hi);
double smoothstep(double e0, double e1, double x);
double lerp(double a, double b, double t);
// Fractional part in [0, 1).
double fract(double x);

}  // namespace assetgen::dm
