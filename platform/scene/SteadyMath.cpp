#include "platform/scene/SteadyMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

// The arc tangent and the arc cosine follow fdlibm's float versions:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted, provided
//   that this notice is preserved.
// The arc sine's polynomial is Stephen L. Moshier's (Cephes), which may be used freely.
// The tangent's kernel is fdlibm's too; the sine, the cosine and the tangent's argument
// reduction follow Szabolcs Nagy's double-precision float routines (MIT licence).

namespace ow {

namespace {

std::int32_t bitsOf(float f) { return std::bit_cast<std::int32_t>(f); }

// atan(x): the argument brought near 0, 0.5, 1, 1.5 or infinity, then an odd polynomial.
float atanOf(float x) {
  constexpr float hi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
  constexpr float lo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
  constexpr float c[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                         9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                         4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};
  const std::int32_t hx = bitsOf(x), ix = hx & 0x7fffffff;
  if (ix >= 0x4c000000) {  // |x| >= 2^25, or NaN
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? hi[3] + lo[3] : -hi[3] - lo[3];
  }
  int id = -1;
  if (ix < 0x3ee00000) {            // |x| < 7/16
    if (ix < 0x31000000) return x;  // |x| < 2^-29
  } else {
    x = std::fabs(x);
    if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
      id = 0;
      x = (2.0f * x - 1.0f) / (2.0f + x);
    } else if (ix < 0x3f980000) {  // 11/16 <= |x| < 19/16
      id = 1;
      x = (x - 1.0f) / (x + 1.0f);
    } else if (ix < 0x401c0000) {  // 19/16 <= |x| < 39/16
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x, w = z * z;
  const float odd = z * (c[0] + w * (c[2] + w * (c[4] + w * (c[6] + w * (c[8] + w * c[10])))));
  const float even = w * (c[1] + w * (c[3] + w * (c[5] + w * (c[7] + w * c[9]))));
  if (id < 0) return x - x * (odd + even);
  const float r = hi[id] - ((x * (odd + even) - lo[id]) - x);
  return hx < 0 ? -r : r;
}

// The sine's and cosine's polynomials in double precision, with the signs for quadrants 2 and 3.
struct SinCosTable {
  double cosSign;  // c0; c1..c4 are negated with it
  double c1, c2, c3, c4;
};
constexpr double kSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double kHalfPiInv24 = 0x1.45F306DC9C883p+23;  // 2 / pi * 2^24
constexpr double kHalfPi = 0x1.921FB54442D18p0;
constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2 pi * 2^-64
constexpr double kS1 = -0x1.555545995a603p-3, kS2 = 0x1.1107605230bc4p-7, kS3 = -0x1.994eb3774cf24p-13;
constexpr SinCosTable kTables[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16},
};
// 4 / pi to 192 bits, eight new bits an entry.
constexpr std::uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

// The exponent's bits and the top of the fraction, without the sign: ranges compare on these.
std::uint32_t top12(float x) { return (std::bit_cast<std::uint32_t>(x) >> 20) & 0x7ff; }

// Quadrant odd: the cosine's polynomial, else the sine's; x is brought within pi/4.
float sinCosPoly(double x, double x2, const SinCosTable& t, int quadrant) {
  if ((quadrant & 1) == 0) {
    const double x3 = x * x2, s1 = kS2 + x2 * kS3, x7 = x3 * x2, s = x + x3 * kS1;
    return static_cast<float>(s + x7 * s1);
  }
  const double x4 = x2 * x2, c2 = t.c3 + x2 * t.c4, c1 = t.cosSign + x2 * t.c1, x6 = x4 * x2;
  const double c = c1 + x4 * t.c2;
  return static_cast<float>(c + x6 * c2);
}

// x less a multiple of pi/2, for |x| < 120: the quadrant in `quadrant`. x86-64's C library picks
// its sine and cosine by the processor, and the one for processors with fused multiply-adds
// (every one the game is played on there) subtracts the multiple in one rounding; its tangent
// rounds twice.
enum class Rounding { Once, Twice };
double reduceNear(double x, int& quadrant, Rounding rounding) {
  const double r = x * kHalfPiInv24;
  quadrant = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  if (rounding == Rounding::Once) return std::fma(-static_cast<double>(quadrant), kHalfPi, x);
  return x - quadrant * kHalfPi;
}

// The same for any finite |x| >= 2 by its bits (sign ignored), with 4/pi in fixed point.
double reduceFar(std::uint32_t xi, int& quadrant) {
  const std::uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
  const int shift = (xi >> 23) & 7;
  xi = (xi & 0xffffff) | 0x800000;
  xi <<= shift;
  std::uint64_t res0 = xi * arr[0];
  const std::uint64_t res1 = static_cast<std::uint64_t>(xi) * arr[4];
  const std::uint64_t res2 = static_cast<std::uint64_t>(xi) * arr[8];
  res0 = (res2 >> 32) | (res0 << 32);
  res0 += res1;
  const std::uint64_t n = (res0 + (1ULL << 61)) >> 62;
  res0 -= n << 62;
  quadrant = static_cast<int>(n);
  return static_cast<double>(static_cast<std::int64_t>(res0)) * kPi63;
}

// sin(x) (cosine = false) or cos(x).
float sinOrCos(float y, bool cosine) {
  constexpr float quarterPi = 0x1.921FB6p-1f;
  double x = y;
  const int turn = cosine ? 1 : 0;
  if (top12(y) < top12(quarterPi)) {
    if (top12(y) < top12(0x1p-12f)) return cosine ? 1.0f : y;
    return sinCosPoly(x, x * x, kTables[0], turn);
  }
  int n = 0, signedN = 0;
  if (top12(y) < top12(120.0f)) {
    x = reduceNear(x, n, Rounding::Once);
    signedN = n;
  } else if (top12(y) < top12(INFINITY)) {
    const std::uint32_t xi = std::bit_cast<std::uint32_t>(y);
    x = reduceFar(xi, n);
    signedN = n + static_cast<int>(xi >> 31);  // the argument's sign turns the quadrant
  } else {
    return (y - y) / (y - y);  // infinite or NaN: NaN
  }
  const double s = kSign[signedN & 3];
  return sinCosPoly(x * s, x * x, kTables[(signedN & 2) ? 1 : 0], n ^ turn);
}

// fdlibm's float tangent kernel: tan(x + y) for |x + y| <= pi/4 (odd = -1: -1/tan).
float tanKernel(float x, float y, int odd) {
  constexpr float quarterPi = 7.8539812565e-01f, quarterPiLo = 3.7748947079e-08f;
  constexpr float t[] = {3.3333334327e-01f, 1.3333334029e-01f, 5.3968254477e-02f, 2.1869488060e-02f,
                         8.8632395491e-03f, 3.5920790397e-03f, 1.4562094584e-03f, 5.8804126456e-04f,
                         2.4646313977e-04f, 7.8179444245e-05f, 7.1407252108e-05f, -1.8558637748e-05f,
                         2.5907305826e-05f};
  const std::int32_t hx = bitsOf(x), ix = hx & 0x7fffffff;
  if (ix < 0x39000000 && static_cast<int>(x) == 0) {  // |x| < 2^-13
    if ((ix | (odd + 1)) == 0) return 1.0f / std::fabs(x);
    return odd == 1 ? x : -1.0f / x;
  }
  const bool large = ix >= 0x3f2ca140;  // |x| >= 0.6744: from pi/4 - |x|
  if (large) {
    if (hx < 0) {
      x = -x;
      y = -y;
    }
    x = (quarterPi - x) + (quarterPiLo - y);
    y = 0.0f;
    if (std::fabs(x) < 0x1p-13f) return static_cast<float>(1 - ((hx >> 30) & 2)) * odd * (1.0f - 2 * odd * x);
  }
  const float z = x * x, w = z * z;
  float r = t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * (t[9] + w * t[11]))));
  float v = z * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * (t[10] + w * t[12])))));
  const float s = z * x;
  r = y + z * (s * (r + v) + y);
  r += t[0] * s;
  const float sum = x + r;
  if (large) {
    v = static_cast<float>(odd);
    return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (sum * sum / (sum + v) - r)));
  }
  if (odd == 1) return sum;
  // -1 / (x + r), kept accurate by splitting both.
  const float zHi = std::bit_cast<float>(bitsOf(sum) & static_cast<std::int32_t>(0xfffff000));
  v = r - (zHi - x);
  const float a = -1.0f / sum;
  const float tHi = std::bit_cast<float>(bitsOf(a) & static_cast<std::int32_t>(0xfffff000));
  const float e = 1.0f + tHi * zHi;
  return tHi + a * (e + tHi * v);
}

}  // namespace

float steadyAtan(float x) { return atanOf(x); }

float steadySin(float x) { return sinOrCos(x, false); }

float steadyCos(float x) { return sinOrCos(x, true); }

float steadyTan(float x) {
  const std::int32_t ix = bitsOf(x) & 0x7fffffff;
  if (ix <= 0x3f490fda) return tanKernel(x, 0.0f, 1);  // |x| <= pi/4
  if (ix >= 0x7f800000) return x - x;                  // infinite or NaN: NaN
  int n = 0;
  double r;
  if (top12(x) < top12(120.0f)) {
    r = reduceNear(x, n, Rounding::Twice);
  } else {
    const std::uint32_t xi = std::bit_cast<std::uint32_t>(x);
    r = reduceFar(xi, n);
    if (xi >> 31) r = -r;
  }
  const float hi = static_cast<float>(r);
  const float lo = static_cast<float>(r - hi);
  return tanKernel(hi, lo, 1 - ((n & 1) << 1));
}

float steadyHypot(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    return x + y;
  }
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float steadyAtan2(float y, float x) {
  // piLo: what the float nearest pi leaves out of pi, added back where it counts.
  constexpr float tiny = 1.0e-30f, pi = std::numbers::pi_v<float>, halfPi = pi / 2, quarterPi = pi / 4,
                  piLo = -8.7422776573e-08f;
  const std::int32_t hx = bitsOf(x), hy = bitsOf(y);
  const std::int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;      // NaN
  if (hx == 0x3f800000) return atanOf(y);                    // x = 1
  const int quadrant = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2 * sign(x) + sign(y)
  if (iy == 0) {
    if (quadrant < 2) return y;
    return quadrant == 2 ? pi + tiny : -pi - tiny;
  }
  if (ix == 0) return hy < 0 ? -halfPi - tiny : halfPi + tiny;
  if (ix == 0x7f800000) {
    constexpr float both[] = {quarterPi + tiny, -quarterPi - tiny, 3.0f * quarterPi + tiny,
                              -3.0f * quarterPi - tiny};
    constexpr float xOnly[] = {0.0f, -0.0f, pi + tiny, -pi - tiny};
    return iy == 0x7f800000 ? both[quadrant] : xOnly[quadrant];
  }
  if (iy == 0x7f800000) return hy < 0 ? -halfPi - tiny : halfPi + tiny;
  const int k = (iy - ix) >> 23;  // the difference of the exponents
  float z;
  if (k > 26)
    z = halfPi + 0.5f * piLo;
  else if (hx < 0 && k < -26)
    z = 0.0f;
  else
    z = atanOf(std::fabs(y / x));
  switch (quadrant) {
    case 0:
      return z;
    case 1:
      return -z;
    case 2:
      return pi - (z - piLo);
    default:
      return (z - piLo) - pi;
  }
}

float steadyAsin(float x) {
  constexpr float halfPiHi = std::numbers::pi_v<float> / 2, halfPiLo = -4.37113900018624283e-8f,
                  quarterPiHi = std::numbers::pi_v<float> / 4;
  constexpr float p0 = 1.666675248e-1f, p1 = 7.495297643e-2f, p2 = 4.547037598e-2f, p3 = 2.417951451e-2f,
                  p4 = 4.216630880e-2f;
  const std::int32_t hx = bitsOf(x), ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return x * halfPiHi + x * halfPiLo;  // +-1
  if (ix > 0x3f800000) return (x - x) / (x - x);             // |x| > 1 or NaN: NaN
  if (ix < 0x3f000000) {                                     // |x| < 0.5
    if (ix < 0x32000000) return x;                           // |x| < 2^-27
    const float t = x * x;
    return x + x * (t * (p0 + t * (p1 + t * (p2 + t * (p3 + t * p4)))));
  }
  // 0.5 <= |x| < 1: from the square root of (1 - |x|) / 2.
  float t = (1.0f - std::fabs(x)) * 0.5f;
  float p = t * (p0 + t * (p1 + t * (p2 + t * (p3 + t * p4))));
  const float s = std::sqrt(t);
  if (ix >= 0x3f79999a) {  // |x| > 0.975
    t = halfPiHi - (2.0f * (s + s * p) - halfPiLo);
  } else {
    const float w = std::bit_cast<float>(std::bit_cast<std::uint32_t>(s) & 0xfffff000u);
    const float c = (t - w * w) / (s + w);
    p = 2.0f * s * p - (halfPiLo - 2.0f * c);
    t = quarterPiHi - (p - (quarterPiHi - 2.0f * w));
  }
  return hx > 0 ? t : -t;
}

float steadyAcos(float x) {
  constexpr float pi = 3.1415925026e+00f, halfPiHi = 1.5707962513e+00f, halfPiLo = 7.5497894159e-08f;
  const std::int32_t hx = bitsOf(x), ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return hx > 0 ? 0.0f : pi + 2.0f * halfPiLo;  // +-1
  if (ix > 0x3f800000) return (x - x) / (x - x);                      // |x| > 1 or NaN: NaN
  // For small x, asin(x) = x + x * ratio(x * x); each range below is brought to that.
  const auto ratio = [](float z) {
    const float p =
        z * (1.6666667163e-01f +
             z * (-3.2556581497e-01f +
                  z * (2.0121252537e-01f +
                       z * (-4.0055535734e-02f + z * (7.9153501429e-04f + z * 3.4793309169e-05f)))));
    const float q = 1.0f + z * (-2.4033949375e+00f +
                                z * (2.0209457874e+00f + z * (-6.8828397989e-01f + z * 7.7038154006e-02f)));
    return p / q;
  };
  if (ix < 0x3f000000) {                               // |x| < 0.5
    if (ix <= 0x32800000) return halfPiHi + halfPiLo;  // |x| <= 2^-26
    return halfPiHi - (x - (halfPiLo - x * ratio(x * x)));
  }
  if (hx < 0) {  // x <= -0.5
    const float z = (1.0f + x) * 0.5f, s = std::sqrt(z);
    return pi - 2.0f * (s + (ratio(z) * s - halfPiLo));
  }
  // x >= 0.5
  const float z = (1.0f - x) * 0.5f, s = std::sqrt(z);
  const float d = std::bit_cast<float>(std::bit_cast<std::uint32_t>(s) & 0xfffff000u);
  const float c = (z - d * d) / (s + d);
  return 2.0f * (d + (ratio(z) * s + c));
}

}  // namespace ow
