// Pictures to pixels: a PNG is decoded whole, bottom row first; bytes that are no PNG, and a
// header claiming more pixels than the limits, are refused with a reason, before any pixels
// are decoded (a few bytes could otherwise claim gigabytes).
#include <gtest/gtest.h>

#include <cstring>

#include <stb/stb_image_write.h>

#include "platform/render/gl/TextureCache.h"

namespace ow::gl {
namespace {

// A 4x2 PNG: the top row red, the bottom row blue.
std::vector<std::uint8_t> smallPng() {
  std::vector<std::uint8_t> rgba(4 * 2 * 4);
  for (int i = 0; i < 8; ++i) {
    std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
    p[0] = i < 4 ? 255 : 0;
    p[2] = i < 4 ? 0 : 255;
    p[3] = 255;
  }
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(out)->insert(
            static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes, bytes + size);
      },
      &png, 4, 2, 4, rgba.data(), 4 * 4);
  return png;
}

// The same file with the header claiming another size (the pixels stay those of 4x2).
std::vector<std::uint8_t> claiming(std::uint32_t w, std::uint32_t h) {
  auto png = smallPng();
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return png;
}

std::vector<std::uint8_t> cutShort(std::size_t bytes) {
  auto png = smallPng();
  png.resize(bytes);
  return png;
}

TEST(Picture, ADecodedPictureHasItsPixelsBottomRowFirst) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(decodeImage(smallPng(), w, h, rgba, error)) << error;
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  ASSERT_EQ(rgba.size(), 4u * 2u * 4u);
  EXPECT_EQ(rgba[2], 255) << "the first row is the picture's bottom one, blue";
  EXPECT_EQ(rgba[4 * 4], 255) << "then the top one, red";
}

struct Refused {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

class RefusedPicture : public testing::TestWithParam<Refused> {};

TEST_P(RefusedPicture, IsRefusedWithAReason) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  EXPECT_FALSE(decodeImage(GetParam().bytes, w, h, rgba, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_TRUE(rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPicture,
    testing::Values(Refused{"Empty", {}, "not a picture"},
                    Refused{"NotAPicture", {'h', 'e', 'l', 'l', 'o'}, "not a picture"},
                    Refused{"CutShort", cutShort(40), "not a picture"},
                    Refused{"AnotherKindOfPicture",
                            {'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', ' ', 0, 0, 0},
                            "no PNG or JPEG signature"},
                    Refused{"WiderThanTheLimit", claiming(kMaxPictureSide + 1, 1), "larger than"},
                    Refused{"MorePixelsThanTheLimit", claiming(8192, 8192), "larger than"},
                    Refused{"AHeaderClaimingGigabytes", claiming(16000, 16000), "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ow::gl
