/*
 * Stores coverage per pixel and derives smeared or blurred copies, leaving the source mask
 * untouched. Writes through put are clipped to the mask and overlapping shapes keep the stronger
 * value instead of adding up, whereas at does no bounds check.
 */
#include "Mask.h"

#include <algorithm>

#include "Noise.h"

namespace assetgen {

Mask::Mask(int width, int height)
    : w_(width), h_(height), v_(static_cast<std::size_t>(width) * height, 0.0f) {}

void Mask::put(int x, int y, float value) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float& d = v_[static_cast<std::size_t>(y) * w_ + x];
  d = std::max(d, value);
}

Mask Mask::smearedDown(int maxLength, std::uint32_t seed) const {
  Mask out(w_, h_);
  for (int x = 0; x < w_; ++x) {
    // Neighbouring columns share a length now and then, so runs look like drips, not hair.
    const double r = hash01(x / 3, 0, seed);
    // Cubing favours short runs when r lies between 0 and 1: r = 0.5 with maxLength 80 gives 12
    // rows. The added 2 keeps the divisor below from being zero.
    const int len = static_cast<int>(maxLength * r * r * r) + 2;
    const float fall = 1.0f / static_cast<float>(len);
    float carry = 0.0f;
    for (int y = 0; y < h_; ++y) {
      const float v = at(x, y);
      carry = std::max(carry - fall, v);
      out.v_[static_cast<std::size_t>(y) * w_ + x] = std::max(v, carry * 0.9f);
    }
  }
  return out;
}

Mask Mask::blurred(int radius) const {
  // Rows are averaged into tmp, then columns into out, which equals a square box blur at lower
  // cost; averaging in place would feed blurred values back in.
  Mask tmp(w_, h_);
  Mask out(w_, h_);
  const float n = static_cast<float>(2 * radius + 1);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float s = 0.0f;
      for (int k = -radius; k <= radius; ++k) {
        const int xx = std::clamp(x + k, 0, w_ - 1);
        s += at(xx, y);
      }
      tmp.v_[static_cast<std::size_t>(y) * w_ + x] = s / n;
    }
  }
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float s = 0.0f;
      for (int k = -radius; k <= radius; ++k) {
        const int yy = std::clamp(y + k, 0, h_ - 1);
        s += tmp.at(x, yy);
      }
      out.v_[static_cast<std::size_t>(y) * w_ + x] = s / n;
    }
  }
  return out;
}

}  // namespace assetgen
