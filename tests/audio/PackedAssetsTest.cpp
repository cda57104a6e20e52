// The download's packed assets (tools/assetpack): a sound as Ogg Vorbis and an opaque picture as
// JPEG play and show as the plain files do, with the same length and size in the game's eyes.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "Pack.h"
#include "platform/audio/openal/WavDecoder.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Resources.h"

namespace ow::test {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A grainy picture, as the station's surfaces are (a smooth one may stay smaller as a PNG).
std::vector<std::uint8_t> png(int w, int h, int channels) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * channels));
  std::uint32_t grain = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        grain = grain * 1664525u + 1013904223u;
        pixels[static_cast<std::size_t>((y * w + x) * channels + c)] =
            static_cast<std::uint8_t>(100 + x + c * 20 + (grain >> 27));
      }
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* to, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(to);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, w, h, channels, pixels.data(), w * channels);
  return out;
}

struct PackedFolder : testing::Test {
  fs::path plain = fs::temp_directory_path() / ("ostwick-plain-" + std::to_string(::getpid()));
  fs::path packed = fs::temp_directory_path() / ("ostwick-packed-" + std::to_string(::getpid()));
  void TearDown() override {
    fs::remove_all(plain);
    fs::remove_all(packed);
    fs::remove(packed.string() + ".stamp");
  }
};

TEST_F(PackedFolder, SoundsKeepEverySampleFrameAndTheirLength) {
  // A chord with a noisy edge, as the station's sounds are; odd length, so no block lines up.
  std::vector<std::int16_t> samples = tone(0.7f, 0.4f, 0.05f, 220);
  const std::vector<std::int16_t> upper = tone(0.7f, 0.2f, 0.05f, 1330);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(samples[i] + upper[i]);
  samples.resize(samples.size() - 17);
  write(plain / "Audio" / "chord.wav", wavBytes(samples));
  write(plain / "Image" / "wall.png", png(96, 64, 3));
  write(plain / "Image" / "shadow.png", png(32, 32, 4));
  pack::Summary summary;
  std::string error;
  ASSERT_TRUE(pack::packFolder(plain, packed, pack::Choices{}, summary, error)) << error;
  EXPECT_EQ(summary.written, 3u);
  EXPECT_TRUE(fs::exists(packed / "Audio" / "chord.ogg"));
  EXPECT_TRUE(fs::exists(packed / "Image" / "wall.jpg"));
  EXPECT_TRUE(fs::exists(packed / "Image" / "shadow.png")) << "a picture with alpha keeps its exact bytes";

  PcmSound pcm;
  ASSERT_TRUE(readSoundFile(FileAssetReader{}, packed / "Audio" / "chord.ogg", pcm, error)) << error;
  ASSERT_EQ(pcm.samples.size(), samples.size());
  EXPECT_EQ(pcm.sampleRate, 44100);
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    signal += double(samples[i]) * samples[i];
    noise += (double(samples[i]) - pcm.samples[i]) * (double(samples[i]) - pcm.samples[i]);
  }
  EXPECT_GT(10 * std::log10(signal / noise), 20.0) << "the packed sound is far from the plain one";

  // The game sees the same length and the same picture size in either set.
  DebugLog log;
  Resources plainSet(log), packedSet(log);
  plainSet.setRoot(plain);
  packedSet.setRoot(packed);
  EXPECT_EQ(packedSet.clip("Audio/chord")->seconds, plainSet.clip("Audio/chord")->seconds);
  EXPECT_FALSE(packedSet.clip("Audio/chord")->placeholder);
  const Ref<Texture> wall = packedSet.texture("Image/wall");
  EXPECT_EQ(wall->width, 96);
  EXPECT_EQ(wall->height, 64);

  std::ifstream in(packed / "Image" / "wall.jpg", std::ios::binary);
  const std::vector<std::uint8_t> jpg{std::istreambuf_iterator<char>(in), {}};
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl::decodeImage(jpg, w, h, rgba, error)) << error;
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);

  // A second run writes nothing; a file whose source went is gone from the packed set too.
  summary = {};
  fs::remove(plain / "Image" / "shadow.png");
  ASSERT_TRUE(pack::packFolder(plain, packed, pack::Choices{}, summary, error)) << error;
  EXPECT_EQ(summary.written, 0u);
  EXPECT_FALSE(fs::exists(packed / "Image" / "shadow.png"));
}

TEST(VorbisDecoder, RefusesWhatIsNotASoundWithAReason) {
  std::string error;
  auto ogg = pack::soundAsVorbis(wavBytes(tone(0.3f)), 0.5f, 7, error);
  ASSERT_TRUE(ogg) << error;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"not Ogg at all", {'O', 'g', 'g', 'S', 1, 2, 3}},
               {"only the headers' first page", std::vector<std::uint8_t>(ogg->begin(), ogg->begin() + 40)}};
  for (const Case& c : cases) {
    PcmSound pcm;
    EXPECT_FALSE(decodeVorbis(c.bytes, pcm, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(pcm.samples.empty()) << c.what;
  }
}

}  // namespace
}  // namespace ow::test
