#include "platform/scene/SteadyMath.h"

#include <bit>
#include <cmath>
#include <cstdint>

// The arc tangent and the arc cosine follow fdlibm's float versions:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted, provided
//   that this notice is preserved.
// The arc sine's polynomial is Stephen L. Moshier's (Cephes), which may be used freely.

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

}  // namespace

float steadyAtan2(float y, float x) {
  constexpr float tiny = 1.0e-30f, quarterPi = 7.8539818525e-01f, halfPi = 1.5707963705e+00f,
                  pi = 3.1415927410e+00f, piLo = -8.7422776573e-08f;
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
  constexpr float halfPiHi = 1.57079637050628662109375f, halfPiLo = -4.37113900018624283e-8f,
                  quarterPiHi = 0.785398185253143310546875f;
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
