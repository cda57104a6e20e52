// The command line as a build step uses it: incremental writes, one line per file
// written, and a clear non-zero exit when it cannot do its job.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GeneratedAssets.h"
#include "MeshTable.h"
#include "SoundTable.h"
#include "TextureTable.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one would not be counted. The tests use it as
// the number of files written.
std::size_t lineCount(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Both runs go to the same folder: the first has to write everything, the second has to find it
// all up to date.
TEST(CommandLine, FirstRunReportsEveryFileThenARerunWritesNothing) {
  const fs::path dir = scratchDir("incremental");
  const RunResult first = runGenerator(quote(dir.string()));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Taken from the tables rather than a fixed number, so a new asset needs no change here.
  EXPECT_EQ(lineCount(first.out), textureTable().size() + soundTable().size() + meshTable().size());
  EXPECT_NE(first.out.find("Image/station3_01.png"), std::string::npos);
  EXPECT_NE(first.out.find("Audio/ride.wav"), std::string::npos);
  EXPECT_NE(first.out.find("Mesh/zombie.mesh"), std::string::npos);
  // An unchanged time shows that the file was left alone; comparing bytes could not, as a rewrite
  // would give the same ones.
  const auto stamp = fs::last_write_time(dir / "Image" / "Guide.png");

  const RunResult again = runGenerator(quote(dir.string()));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(fs::last_write_time(dir / "Image" / "Guide.png"), stamp);
}

// Damages three files in three ways (wrong length, wrong content, absent), so a check of existence
// or size alone would not pass.
TEST(CommandLine, DamagedOrMissingFilesAreWrittenAgainAndOnlyThose) {
  const fs::path dir = scratchDir("repair");
  ASSERT_EQ(runGenerator(quote(dir.string())).exitCode, 0);
  const std::vector<std::uint8_t> good = readFile(dir / "Audio" / "door.wav");
  {
    std::ofstream(dir / "Audio" / "door.wav", std::ios::binary | std::ios::app)
        << "x";  // same start, wrong length
    // Opening for both input and output keeps the contents; output alone would cut the file to
    // nothing. The block's end closes the stream, so the damage is on disk before the next run.
    std::fstream f(dir / "Image" / "ab_ad05.png", std::ios::binary | std::ios::in | std::ios::out);
    // Offset 100 is past the 8-byte signature and the 25-byte IHDR chunk, so the header stays
    // whole. The byte there must not already be zero, or nothing would change and only two files
    // would be reported.
    f.seekp(100);
    f.put('\0');  // same length, wrong byte
  }
  fs::remove(dir / "Image" / "can.png");

  const RunResult r = runGenerator(quote(dir.string()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(lineCount(r.out), 3U) << r.out;
  for (const char* f : {"Audio/door.wav", "Image/ab_ad05.png", "Image/can.png"}) {
    EXPECT_NE(r.out.find(f), std::string::npos) << f;
  }
  EXPECT_EQ(readFile(dir / "Audio" / "door.wav"), good);
  // No good copy was kept from this folder, so the shared first run serves as the reference; that
  // works because runs give identical bytes.
  EXPECT_EQ(readFile(dir / "Image" / "ab_ad05.png"), readFile(firstRun() / "Image" / "ab_ad05.png"));
}

// A PNG's size from its header (the first chunk, IHDR).
std::pair<unsigned, unsigned> pngSize(const std::vector<std::uint8_t>& png) {
  // PNG numbers are big-endian: 00 00 02 00 gives 2 << 8 = 512. Bytes are widened to unsigned
  // before the shift so that a high top byte cannot reach a sign bit, and at() throws on a file
  // that is too short.
  auto word = [&](std::size_t at) {
    return (unsigned{png.at(at)} << 24) | (unsigned{png.at(at + 1)} << 16) | (unsigned{png.at(at + 2)} << 8) |
           png.at(at + 3);
  };
  // Signature 8, chunk length 4 and chunk type 4 put the width at byte 16 and the height at 20.
  return {word(16), word(20)};
}

TEST(CommandLine, IconsAreWrittenAtTheirSizesAndOnlyOnce) {
  const fs::path dir = scratchDir("icons");
  const RunResult first = runGenerator("--icons " + quote(dir.string()));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(lineCount(first.out), 3U) << first.out;
  const std::pair<const char*, unsigned> icons[] = {
      {"icon-192.png", 192}, {"icon-512.png", 512}, {"icon-maskable-512.png", 512}};
  for (const auto& [name, size] : icons) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pngSize(readFile(dir / name)), std::make_pair(size, size));
  }
  // Both are 512 square, so the size check above could not tell one from a copy of the other.
  EXPECT_NE(readFile(dir / "icon-512.png"), readFile(dir / "icon-maskable-512.png"));
  EXPECT_FALSE(fs::exists(dir / "Image")) << "the icons are not game assets";
  const RunResult again = runGenerator("--icons " + quote(dir.string()));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "");
}

// Code 2 means the command line was wrong and usage is shown; code 1 means it was understood but
// the work failed, and the message names the path or file at fault.
TEST(CommandLine, FailuresExitNonZeroWithAReason) {
  const fs::path dir = scratchDir("fail");
  const fs::path blocker = dir / "not_a_folder";
  std::ofstream(blocker) << "file in the way";
  struct Case {
    // `args` is pasted into a shell command, so paths in it are quoted beforehand; `mention` is
    // text that stderr must contain.
    std::string what, args, env, mention;
    int code;
  };
  const std::vector<Case> cases = {
      {"no argument", "", "", "usage", 2},
      {"three arguments", quote((dir / "a").string()) + " " + quote((dir / "b").string()) + " c", "", "usage",
       2},
      {"no light description", quote((dir / "a").string()) + " " + quote((dir / "none.lights").string()), "",
       "none.lights", 1},
      {"an option instead of a folder", "--help", "", "usage", 2},
      {"output path is a file", quote(blocker.string()), "", "not_a_folder", 1},
      {"icons into a file", "--icons " + quote(blocker.string()), "", "not_a_folder", 1},
      {"icons without a folder", "--icons", "", "usage", 2},
      {"fonts missing", quote((dir / "out").string()),
       "OSTWICK_ASSETGEN_FONT_DIR=" + quote((dir / "nofonts").string()), "DejaVuSans.ttf", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runGenerator(c.args, c.env);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    // Standard output lists files written, so a failed run must leave it empty.
    EXPECT_EQ(r.out, "");
  }
  // Only the case with missing fonts names this folder, so the check is about that run.
  EXPECT_FALSE(fs::exists(dir / "out" / "Image")) << "nothing is written without fonts";
}

}  // namespace
}  // namespace assetgen::test
