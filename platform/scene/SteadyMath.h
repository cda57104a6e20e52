#pragma once
// Trigonometry that gives the same bits on every machine the game runs on. The C library's
// atan2f and asinf come out a last bit apart on x86-64 and ARM64 for some arguments (most likely
// as ARM64's library is compiled with fused multiply-adds), and the browser's C library differs
// from x86-64's in the last bit for many sines, cosines, tangents and hypotenuses; a heading one
// bit off turns the player a little differently. These are the float algorithms of x86-64's C
// library in plain arithmetic, which our compile flags keep unfused; their results are its.

namespace ow {

// The angle of (x, y) from the +x axis in radians, -pi to pi, as atan2(y, x).
float steadyAtan2(float y, float x);
// The arc sine of x in radians, -pi/2 to pi/2; NaN outside -1 to 1.
float steadyAsin(float x);
// The arc cosine of x in radians, 0 to pi; NaN outside -1 to 1.
float steadyAcos(float x);
// The arc tangent of x in radians, -pi/2 to pi/2.
float steadyAtan(float x);
// The sine, cosine and tangent of x radians; NaN for an infinite x.
float steadySin(float x);
float steadyCos(float x);
float steadyTan(float x);
// sqrt(x * x + y * y) without overflow on the way; infinite if either is, even beside a NaN.
float steadyHypot(float x, float y);

}  // namespace ow
