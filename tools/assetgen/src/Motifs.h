#pragma once
#include <cstdint>
#include <string_view>

#include "Canvas.h"
#include "Font.h"

// Recurring pieces of the posters, signs and liveries: the friendly ones (sun rays,
// sparkles, drop shadows) and the horror ones (eyes, drips, smeared ink, grime).
namespace assetgen {

// The posters' and cards' shorthand for a text style: `f` at `size` pixels in `col`.
inline TextStyle style(const Font& f, double size, Color col, Align a = Align::Center) {
  return {&f, size, col, a, 0.0};
}

// Light wedges radiating from a centre, like a sunburst behind a product.
void sunRays(Canvas& c, double cx, double cy, int count, double length, Color col);
// A four-pointed glint.
void sparkle(Canvas& c, double cx, double cy, double r, Color col);
// Text with a soft offset shadow underneath.
void shadowText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY, Color shadow,
                double offset);

// An almond-shaped eye looking slightly off to one side, with veins if `bloodshot`.
void drawEye(Canvas& c, double cx, double cy, double w, double h, Color iris, bool bloodshot,
             std::uint32_t seed);
// Strands of liquid running down from a horizontal edge at `y` between x0 and x1.
void drips(Canvas& c, double x0, double x1, double y, int count, double maxLen, double width, Color col,
           std::uint32_t seed);
// Ink that has run and been wiped: trails below, a doubled jittered copy, then the text.
void smearedText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY,
                 std::uint32_t seed);
// A burst of droplets around a point.
void splatter(Canvas& c, double cx, double cy, double radius, Color col, std::uint32_t seed);
// A palm and five fingers, as if pressed against the poster.
void handprint(Canvas& c, double cx, double cy, double scale, Color col);

// Blotchy darkening from periodic noise; `strength` 0..1.
void grime(Canvas& c, double strength, Color tint, int period, std::uint32_t seed);
// Thin light scratches at random angles.
void scratches(Canvas& c, int count, Color col, std::uint32_t seed);
// The common finish of every horror poster: stains, scratches, vignette and grain.
void horrorFinish(Canvas& c, std::uint32_t seed);

// Horror palette.
inline constexpr Color kBlood{0.62, 0.02, 0.03, 1};
inline constexpr Color kDarkBlood{0.30, 0.0, 0.01, 1};
inline constexpr Color kPitch{0.03, 0.01, 0.01, 1};
// Lettering on horror posters: bright enough to read through the gloom.
inline constexpr Color kInk{0.86, 0.06, 0.05, 1};

}  // namespace assetgen
