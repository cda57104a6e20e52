#pragma once
#include <cstdint>
#include <vector>

// A coverage layer (0..1 per pixel). Text is rendered into one, then smeared, shifted or
// painted onto a canvas in any colour.
namespace assetgen {

class Mask {
 public:
  Mask(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  float at(int x, int y) const { return v_[static_cast<std::size_t>(y) * w_ + x]; }
  void put(int x, int y, float value);  // keeps the larger coverage

  // Drags coverage downwards in columns of seeded random length: ink running down a wall.
  Mask smearedDown(int maxLength, std::uint32_t seed) const;
  // Coverage spread by a box blur of the given radius.
  Mask blurred(int radius) const;

 private:
  int w_;
  int h_;
  std::vector<float> v_;
};

}  // namespace assetgen
