// The browser's C library gives other last bits than x86-64's for many float sines, cosines,
// tangents, hypotenuses and inverse functions, and a body one bit off lands elsewhere: in the
// web build the C library's names are the game's steady functions, for every caller (Bullet's
// physics and the game's own code alike). Linked before the C library, these are taken instead.
#include <cmath>

#include "platform/scene/SteadyMath.h"

extern "C" {

float sinf(float x) { return ow::steadySin(x); }
float cosf(float x) { return ow::steadyCos(x); }
void sincosf(float x, float* s, float* c) {
  *s = ow::steadySin(x);
  *c = ow::steadyCos(x);
}
float tanf(float x) { return ow::steadyTan(x); }
float atanf(float x) { return ow::steadyAtan(x); }
float atan2f(float y, float x) { return ow::steadyAtan2(y, x); }
float asinf(float x) { return ow::steadyAsin(x); }
float acosf(float x) { return ow::steadyAcos(x); }
float hypotf(float x, float y) { return ow::steadyHypot(x, y); }

}  // extern "C"
