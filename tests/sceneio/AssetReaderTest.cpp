// The seam every shipped file is read through: plain files serve as they are, and a scene with
// its pictures and sounds loads from whatever reader the program has put in place.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/sceneio/SceneFile.h"
#include "support/AssetReaders.h"
#include "support/Harness.h"

namespace ow {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The start of a PNG: signature, then the header chunk with the width and height.
std::vector<std::uint8_t> pngStart(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  return b;
}

TEST(AssetReader, PlainFilesServeAsTheyAre) { test::expectServesLikeFiles(FileAssetReader{}); }

TEST(AssetReader, TheSceneAndItsPicturesAndSoundsComeThroughTheProgramsReader) {
  auto memory = std::make_shared<test::MemoryAssetReader>();
  memory->files["pack/scenes/Room.json"] = bytesOf(R"({"name": "Room",
    "materials": [{"id": "wall", "textures": {"_MainTex": "Image/wall"}}],
    "objects": [{"name": "Speaker", "components": [{"kind": "AudioSource", "fields": {"clip": "Audio/hum"}}]}]})");
  memory->files["pack/Image/wall.png"] = pngStart(64, 32);
  memory->files["pack/Audio/hum.wav"] = std::vector<std::uint8_t>(44 + 2 * 44100, 0);
  test::Harness h;
  h.rt->resources().setReader(memory);
  h.rt->resources().setRoot("pack");

  std::string error;
  auto scene = loadSceneFile("pack/scenes/Room.json", h.rt->resources(), error);
  ASSERT_TRUE(scene) << error;
  ASSERT_EQ(scene->materials().size(), 1u);
  const Texture& wall = *scene->materials()[0]->texture("_MainTex");
  EXPECT_FALSE(wall.placeholder);
  EXPECT_EQ(wall.file, "pack/Image/wall.png");
  EXPECT_EQ(wall.width, 64);
  EXPECT_EQ(wall.height, 32);
  const AudioClip& hum = *scene->objects()[0]->component<AudioSource>()->clip;
  EXPECT_FALSE(hum.placeholder);
  EXPECT_FLOAT_EQ(hum.seconds, 1.0f);

  // A path the reader has nothing for is missing, as a missing file is, once the plain and the
  // packed form were both asked for.
  EXPECT_TRUE(h.rt->resources().texture("Image/door")->placeholder);
  ASSERT_GE(memory->opened.size(), 2u);
  EXPECT_EQ(memory->opened[memory->opened.size() - 2], "pack/Image/door.png");
  EXPECT_EQ(memory->opened.back(), "pack/Image/door.jpg");
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow
