// The windowed build reads every shipped file through SDL's file streams (on Android they serve
// the files inside the app's package): they serve plain files as the plain reader does, and the
// pictures, the sounds and the menus' font all come through the program's reader.
#include <gtest/gtest.h>

#include <imgui.h>
#include <stb/stb_image_write.h>

#include "app/WindowRun.h"
#include "audio/AudioFixture.h"
#include "platform/audio/openal/WavDecoder.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/ui/imgui/OverlayStyle.h"
#include "platform/window/sdl/SdlAssetReader.h"
#include "support/AssetReaders.h"

namespace ow {
namespace {

std::vector<std::uint8_t> pngOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* to, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(to)->insert(
            static_cast<std::vector<std::uint8_t>*>(to)->end(), bytes, bytes + size);
      },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

TEST(SdlAssetReader, ServesPlainFilesAsThePlainReaderDoes) { test::expectServesLikeFiles(SdlAssetReader{}); }

TEST(SdlAssetReader, IsTheReaderOfTheWindowedBuild) {
  EXPECT_NE(dynamic_cast<const SdlAssetReader*>(buildAssetReader().get()), nullptr);
}

TEST(SdlAssetReader, PicturesSoundsAndTheFontAreReadThroughTheReaderTheyAreGiven) {
  auto memory = std::make_shared<test::MemoryAssetReader>();
  // Two pixels side by side, red then blue, on one row.
  memory->files["pack/Image/pair.png"] = pngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  memory->files["pack/Audio/beep.wav"] = test::wavBytes(test::tone(0.5f));
  auto reader = std::make_shared<SdlAssetReader>();
  std::vector<std::uint8_t> font;
  std::string error;
  ASSERT_TRUE(reader->read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", font, error)) << error;
  const std::string packedFont = std::string("pack/Font/") + kLatinFontFile;
  memory->files[packedFont] = font;

  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl::decodeImage(*memory, "pack/Image/pair.png", w, h, rgba, error)) << error;
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
  EXPECT_FALSE(gl::decodeImage(*memory, "pack/Image/none.png", w, h, rgba, error));

  PcmSound pcm;
  ASSERT_TRUE(readSoundFile(*memory, "pack/Audio/beep.wav", pcm, error)) << error;
  EXPECT_NEAR(pcm.seconds(), 0.5f, 1e-4f);

  ImGui::CreateContext();
  FontRanges kept;
  ASSERT_NE(loadOverlayFont(*memory, "pack", TextTable{}, kept), nullptr);
  ASSERT_EQ(ImGui::GetIO().Fonts->ConfigData.Size, 1);
  EXPECT_EQ(ImGui::GetIO().Fonts->ConfigData[0].FontDataSize, static_cast<int>(font.size()))
      << "the menus' font is the one in the package, not the system's";
  ImGui::DestroyContext();
  EXPECT_EQ(memory->opened.back(), packedFont);
}

}  // namespace
}  // namespace ow
