// Reading sound files: what the generator writes, what other tools write, and what is broken.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioFixture.h"
#include "platform/audio/openal/WavDecoder.h"
#include "platform/scene/Resources.h"

namespace ow::test {
namespace {

// Checks the WAV decoder against byte images built in memory, a file written to disk and the
// sounds the build made. Most tests take what wavBytes makes, some change it at fixed offsets, and
// decodeWav gets the result with an empty PcmSound and an error string; the last two tests go
// through readSoundFile instead. The offsets rest on a 44-byte header: RIFF/WAVE in the first 12
// bytes, the format chunk from 12, the data chunk's header from 36 and samples from 44. If
// wavBytes changes that layout, the patches here must move with it.
std::vector<std::uint8_t> withChunkBeforeData(std::vector<std::uint8_t> wav, const std::string& body) {
  // A LIST chunk of odd size between "fmt " and "data", padded to even as RIFF says.
  std::vector<std::uint8_t> chunk = {'L', 'I', 'S', 'T', static_cast<std::uint8_t>(body.size()), 0, 0, 0};
  chunk.insert(chunk.end(), body.begin(), body.end());
  // The pad byte is not counted in the chunk's size: "odd" is stored as size 3 but takes 4 bytes.
  // A decoder that skips only 3 would look for "data" one byte early.
  if (body.size() % 2) chunk.push_back(0);
  wav.insert(wav.begin() + 36, chunk.begin(), chunk.end());
  return wav;
}

TEST(WavDecoder, ReadsTheGeneratorsFormatSampleForSample) {
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  PcmSound pcm;
  std::string error;
  ASSERT_TRUE(decodeWav(wavBytes(samples), pcm, error)) << error;
  EXPECT_EQ(pcm.sampleRate, 44100);
  EXPECT_EQ(pcm.samples, samples);
}

TEST(WavDecoder, SkipsOtherChunksWithTheirPadding) {
  const std::vector<std::int16_t> samples = {100, -200, 300};
  PcmSound pcm;
  std::string error;
  ASSERT_TRUE(decodeWav(withChunkBeforeData(wavBytes(samples), "odd"), pcm, error)) << error;
  EXPECT_EQ(pcm.samples, samples);
}

TEST(WavDecoder, MixesStereoToMonoAndWidensEightBit) {
  // Stereo 16-bit: frames (1000, 3000) and (-4000, 0).
  PcmSound stereo;
  std::string error;
  ASSERT_TRUE(decodeWav(wavBytes({1000, 3000, -4000, 0}, 22050, 2, 16), stereo, error)) << error;
  EXPECT_EQ(stereo.sampleRate, 22050);
  // Each frame becomes the mean of its two channels: (1000 + 3000) / 2 = 2000 and (-4000 + 0) / 2
  // = -2000.
  EXPECT_EQ(stereo.samples, (std::vector<std::int16_t>{2000, -2000}));

  // 8-bit is unsigned around 128; write the bytes by hand after a 16-bit header.
  std::vector<std::uint8_t> eight = wavBytes({}, 8000, 1, 8);
  for (std::uint8_t b : {128, 255, 0}) eight.push_back(b);
  // The size field is little-endian, so its low byte is enough for the three bytes just appended.
  eight[40] = 3;  // data size
  PcmSound pcm;
  ASSERT_TRUE(decodeWav(eight, pcm, error)) << error;
  // Each byte b becomes (b - 128) << 8, so 255 gives 127 * 256 = 32512 and 0 gives -32768.
  EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 127 << 8, -128 << 8}));
}

TEST(WavDecoder, KeepsTheWholeFramesOfACutOffFile) {
  std::vector<std::uint8_t> wav = wavBytes({10, 20, 30, 40});
  // The data header still promises 8 bytes while 5 remain, so the decoder has to go by what is
  // there and drop the odd byte.
  wav.resize(wav.size() - 3);  // half of the third sample and all of the fourth are gone
  PcmSound pcm;
  std::string error;
  ASSERT_TRUE(decodeWav(wav, pcm, error)) << error;
  EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{10, 20}));
}

TEST(WavDecoder, RefusesWhatItCannotPlayAndSaysWhy) {
  // Overwrites bytes in a fresh 52-byte file without changing its length, so a patch must end
  // within it.
  auto patched = [](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> w = wavBytes({1, 2, 3, 4});
    for (std::size_t i = 0; i < bytes.size(); ++i) w[at + i] = bytes[i];
    return w;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> noFormat = wavBytes({1, 2});
  // Removes the whole format chunk, leaving the data chunk straight after "WAVE".
  noFormat.erase(noFormat.begin() + 12, noFormat.begin() + 36);
  std::vector<std::uint8_t> noData = wavBytes({});
  noData.resize(36);
  // One patched field can contradict others left alone, so the reasons also pin the order of the
  // checks. Six channels no longer match the mono block size of 2, yet the channel count is what
  // must be reported.
  const std::vector<Case> cases = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"another container", patched(8, {'A', 'V', 'I', ' '}), "not a RIFF/WAVE file"},
      {"float samples", patched(20, {3, 0}), "not integer PCM (format 3)"},
      {"six channels", patched(22, {6, 0}), "6 channels (1 or 2 are played)"},
      {"24-bit", patched(34, {24, 0}), "24-bit samples (8 or 16 are played)"},
      {"no rate", patched(24, {0, 0, 0, 0}), "sample rate 0 out of range"},
      {"block size that lies", patched(32, {7, 0}), "block size 7 does not fit the format"},
      {"short format chunk", patched(16, {8, 0, 0, 0}), "format chunk too short"},
      {"format chunk past the end", patched(16, {0, 1, 0, 0}), "format chunk runs past the end of the file"},
      {"data without format", noFormat, "sound data before its format"},
      {"format without data", noData, "no sound data"},
  };
  for (const Case& c : cases) {
    PcmSound pcm;
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, pcm, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_TRUE(pcm.samples.empty()) << c.what;
  }
}

TEST(WavDecoder, ReadsFilesAndNamesAMissingOne) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto file = dir / ("ostwick-wav-" + std::to_string(::getpid()) + ".wav");
  std::vector<std::uint8_t> bytes = wavBytes(tone(0.25f));
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read back.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  PcmSound pcm;
  std::string error;
  EXPECT_TRUE(readSoundFile(FileAssetReader{}, file, pcm, error)) << error;
  EXPECT_NEAR(pcm.seconds(), 0.25f, 1e-4f);
  std::filesystem::remove(file);

  EXPECT_FALSE(readSoundFile(FileAssetReader{}, file, pcm, error));
  EXPECT_EQ(error, "no file at \"" + file.string() + "\"");
}

// Every sound the build generated is one we can play, as long as the resources say it is.
TEST(WavDecoder, PlaysEveryGeneratedSound) {
  const auto audioDir = std::filesystem::path(OSTWICK_BINARY).parent_path() / "assets" / "Audio";
  if (!std::filesystem::is_directory(audioDir)) GTEST_SKIP() << "no generated sounds at " << audioDir;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(audioDir)) {
    if (entry.path().extension() != ".wav") continue;
    ++seen;
    PcmSound pcm;
    std::string error;
    ASSERT_TRUE(readSoundFile(FileAssetReader{}, entry.path(), pcm, error)) << entry.path() << ": " << error;
    EXPECT_EQ(pcm.sampleRate, 44100) << entry.path();
    // Two bytes a sample at 44100 Hz after a 44-byte header: 88244 bytes make 1 second. This holds
    // only for mono 16-bit files with no extra chunks.
    const float estimate = static_cast<float>(entry.file_size() - 44) / (2.0f * 44100.0f);
    EXPECT_NEAR(pcm.seconds(), estimate, 1e-3f) << entry.path();
    EXPECT_GT(pcm.samples.size(), 0u);
  }
  // A folder that exists but holds no .wav file fails here, while a missing folder only skips the
  // test.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace ow::test
