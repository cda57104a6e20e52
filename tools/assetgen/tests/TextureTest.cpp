// What the game loads from Image/: every texture present, decodable, of the right size,
// and the poster, sign and surface textures doing their jobs.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "GeneratedAssets.h"
#include "SignTexts.h"
#include "TextureTable.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Takes the bare name that the texture table uses, so one string serves both the table lookup and
// the file on disk.
fs::path imagePath(std::string_view name) { return firstRun() / "Image" / (std::string(name) + ".png"); }

// A picture reduced to two averages, so that posters and number signs can be compared by mood
// without looking at single pixels.
struct Tone {
  double brightness = 0;  // mean luma, 0..1
  double redShare = 0;    // mean of R / (R + G + B)
};

// Averages over the pixels, so the picture must have at least one.
Tone toneOf(const Picture& p) {
  Tone t;
  const std::size_t n = p.rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = p.rgb[3 * i], g = p.rgb[3 * i + 1], b = p.rgb[3 * i + 2];
    t.brightness += (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
    // The added 1 and 3 keep a black pixel from dividing zero by zero and give it the neutral
    // share of 1/3, the same as any grey. Pure red (255, 0, 0) gives 256 / 258, about 0.99.
    t.redShare += (r + 1.0) / (r + g + b + 3.0);
  }
  t.brightness /= n;
  t.redShare /= n;
  return t;
}

// Share of pixels whose colour differs clearly between two equally sized pictures.
double changedShare(const Picture& a, const Picture& b, int y0 = 0, int y1 = -1) {
  // The rows run from y0 up to but not including y1, and a negative y1 stands for the bottom of
  // the picture. With a height of 256, (0, 128) and (128, 256) split it into halves that share no
  // row.
  if (y1 < 0) y1 = a.height;
  std::size_t changed = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(a.rgb[i + c] - b.rgb[i + c]);
      // The three channel differences are summed before the test: 16 in each channel makes 48 and
      // does not count, 17 in each makes 51 and does. Fainter differences are therefore ignored
      // even where a test asks for a share of exactly 0.
      changed += d > 48;
      ++total;
    }
  }
  return static_cast<double>(changed) / total;
}

// The table is compared with a list written out by hand, so adding, removing or resizing a texture
// means changing both.
TEST(Textures, TableNamesEveryResourceWithItsSize) {
  // The names the scenario loads by path, and the scene's other textures, by size.
  std::map<std::string, std::pair<int, int>> expected;
  for (const char* n : {"T_Advertisement_Metro_01", "Guide", "T_Advertisement_Metro_03",
                        "T_Advertisement_Metro_04", "ab_ad01", "ab_ad02", "ab_ad05", "ab_ad06"}) {
    expected[n] = {512, 768};
  }
  expected["T_AdsLarge_01"] = {1024, 512};
  expected["ab_ad08"] = {1024, 512};
  // Station 0 has a first sign only; stations 1 to 8 have a first and a second one.
  expected["station0_01"] = {512, 256};
  for (int n = 1; n <= 8; ++n) {
    expected["station" + std::to_string(n) + "_01"] = {512, 256};
    expected["station" + std::to_string(n) + "_02"] = {512, 256};
  }
  expected["train_clean"] = {512, 256};
  expected["train_dirty"] = {512, 256};
  for (const char* n : {"car_card_1", "car_card_2", "car_card_3"}) expected[n] = {512, 128};
  for (const char* n :
       {"floor_tiles", "wall_tiles", "ceiling", "concrete", "platform_edge", "rail_bed", "metal",
        "queue_marker", "time_sign", "can", "skin", "cloth_dark", "cloth_light", "ghost", "placeholder",
        "train_number_1", "train_number_2", "floor_number_1", "floor_number_2"}) {
    expected[n] = {256, 256};
  }
  expected["exit_sign"] = {512, 192};
  expected["vending_machine"] = {256, 512};
  expected["line_map"] = {512, 256};
  for (const char* n : {"can_yellow", "can_orange", "can_purple"}) expected[n] = {128, 128};
  expected["contact_shadow"] = {128, 128};
  expected["contact_shadow_wide"] = {128, 128};
  std::map<std::string, std::pair<int, int>> actual;
  // A map keeps the first of two equal names and drops the second, which would hide a duplicate
  // from the final comparison. The result of emplace reveals it here.
  for (const TextureEntry& t : textureTable()) {
    EXPECT_TRUE(actual.emplace(std::string(t.name), std::make_pair(t.width, t.height)).second)
        << "listed twice: " << t.name;
  }
  EXPECT_EQ(actual, expected);
}

TEST(Textures, EveryTableEntryIsWrittenAsAReadablePngOfItsSize) {
  std::set<std::string> expectedFiles;
  for (const TextureEntry& t : textureTable()) {
    SCOPED_TRACE(std::string(t.name));
    expectedFiles.insert(std::string(t.name) + ".png");
    const fs::path p = imagePath(t.name);
    // The fatal checks stop the test before a missing file is read or fewer than 8 bytes are
    // compared with the signature.
    ASSERT_TRUE(fs::is_regular_file(p));
    const std::vector<std::uint8_t> bytes = readFile(p);
    ASSERT_GE(bytes.size(), 8U);
    // The signature is looked for in the raw bytes, since the extension alone does not prove the
    // format.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8));
    const Picture pic = loadPicture(p);
    EXPECT_EQ(pic.width, t.width);
    EXPECT_EQ(pic.height, t.height);
    EXPECT_EQ(pic.channels, t.channels);
  }
  // Nothing else in the folder: no leftovers from an interrupted write.
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(firstRun() / "Image"))
    files.insert(e.path().filename().string());
  EXPECT_EQ(files, expectedFiles);
}

TEST(Textures, NoTextureIsBlankOrFlat) {
  for (const TextureEntry& t : textureTable()) {
    SCOPED_TRACE(std::string(t.name));
    const Picture p = loadPicture(imagePath(t.name));
    ASSERT_FALSE(p.rgb.empty());
    double sum = 0, sq = 0;
    for (std::uint8_t v : p.rgb) {
      sum += v;
      sq += static_cast<double>(v) * v;
    }
    // The standard deviation of all channel values taken together, as the root of the mean square
    // minus the squared mean. Values split evenly between 100 and 110 give sqrt(11050 - 11025) = 5
    // and pass; a split between 100 and 106 gives 3 and fails.
    const double mean = sum / p.rgb.size();
    EXPECT_GT(std::sqrt(sq / p.rgb.size() - mean * mean), 4.0) << "no visible detail";
  }
}

TEST(Textures, HorrorPostersAreDarkerAndRedderThanTheirNormalCounterparts) {
  // Without the fixed count an empty pair list would pass, as the loop would then check nothing.
  ASSERT_EQ(posterPairs().size(), 5U);
  for (const PosterPair& pair : posterPairs()) {
    SCOPED_TRACE(std::string(pair.normal) + " vs " + std::string(pair.horror));
    const TextureEntry* n = findTexture(pair.normal);
    const TextureEntry* h = findTexture(pair.horror);
    // Both names must be in the table before the pointers are followed below.
    ASSERT_TRUE(n && h);
    EXPECT_EQ(n->kind, TextureKind::Poster);
    EXPECT_EQ(h->kind, TextureKind::HorrorPoster);
    EXPECT_EQ(n->width, h->width);
    EXPECT_EQ(n->height, h->height);
    const Tone normal = toneOf(loadPicture(imagePath(pair.normal)));
    const Tone horror = toneOf(loadPicture(imagePath(pair.horror)));
    // The absolute and the relative limit take turns at being the stricter one. A normal poster of
    // brightness 0.7 would allow 0.35, so 0.25 decides; one of 0.4 allows only 0.2. Redness works
    // alike: a normal share of 0.40 leaves 0.55 in charge, while 0.45 raises the bar to 0.57.
    EXPECT_LT(horror.brightness, 0.25);
    EXPECT_LT(horror.brightness, normal.brightness * 0.5);
    EXPECT_GT(horror.redShare, 0.55);
    EXPECT_GT(horror.redShare, normal.redShare + 0.12);
  }
}

TEST(Textures, StationSignsShowDifferentNumbers) {
  // Each sign is decoded once and kept, as the loops below compare all 36 pairs of the nine.
  std::vector<Picture> firstSigns;
  for (int n = 0; n <= 8; ++n)
    firstSigns.push_back(loadPicture(imagePath("station" + std::to_string(n) + "_01")));
  for (int a = 0; a <= 8; ++a) {
    for (int b = a + 1; b <= 8; ++b) {
      EXPECT_GT(changedShare(firstSigns[a], firstSigns[b]), 0.01) << "station " << a << " vs " << b;
    }
  }
}

TEST(Textures, SecondStationSignDiffersOnlySlightlyFromTheFirst) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("station " + std::to_string(n));
    const Picture one = loadPicture(imagePath("station" + std::to_string(n) + "_01"));
    const Picture two = loadPicture(imagePath("station" + std::to_string(n) + "_02"));
    // Same line strip, number and heading; only the lower line differs.
    EXPECT_EQ(changedShare(one, two, 0, one.height / 2), 0.0);
    // The share is taken of the lower half alone. On a 512 by 256 sign that is 65536 pixels, so at
    // least 656 and at most 19660 of them must differ.
    const double lower = changedShare(one, two, one.height / 2, one.height);
    EXPECT_GT(lower, 0.01);
    EXPECT_LT(lower, 0.3);
  }
}

// Train 1's number and train 2's, on the cars and on the floor, are told apart at a glance: a
// different digit in a different colour.
// The signs are written in Korean and English: a character the Latin font lacks comes from the
// Korean one, and one that no font has stops the build, naming it, rather than drawing a blank.
TEST(SignFont, KoreanComesFromTheKoreanFontAndAMissingCharacterIsNamed) {
  // Both fonts start from the same Latin file, so equal widths for "EXIT" show that adding the
  // Korean font leaves Latin text as it was.
  const Font latinOnly(defaultFontDir() + "/DejaVuSans.ttf");
  const Font both(defaultFontDir() + "/DejaVuSans.ttf", {defaultKoreanFontDir() + "/NanumGothic.ttf"});
  EXPECT_EQ(both.width("EXIT", 40), latinOnly.width("EXIT", 40));
  EXPECT_GT(both.width("출구", 40), 40.0);
  try {
    latinOnly.width("EXIT 출구", 40);
    // Reached only if the measuring did not throw, which would otherwise let the test pass
    // unnoticed.
    ADD_FAILURE() << "a character the font lacks was measured";
  } catch (const std::runtime_error& e) {
    // U+CD9C is the first Korean character of the text, the one at which measuring has to stop.
    EXPECT_NE(std::string(e.what()).find("U+CD9C"), std::string::npos) << e.what();
  }
  // A broken sequence is one stand-in character, not a run of bytes read as Latin-1.
  EXPECT_EQ(both.width("A\xED", 40), both.width("A\xEF\xBF\xBD", 40));
}

// The station signs carry the words of the game's table, in both languages.
TEST(SignFont, SignWordsComeFromTheTableInBothLanguages) {
  EXPECT_EQ(english("sign.exit"), "EXIT");
  EXPECT_EQ(korean("sign.exit"), "출구");
  // The argument list fills the number into the table's phrase.
  EXPECT_EQ(korean("sign.station", {"3"}), "3번 역");
  EXPECT_THROW(english("sign.nothing"), std::runtime_error);
}

TEST(Textures, TheTwoTrainsNumbersDifferClearly) {
  for (const char* kind : {"train_number_", "floor_number_"}) {
    SCOPED_TRACE(kind);
    const Picture one = loadPicture(imagePath(std::string(kind) + "1"));
    const Picture two = loadPicture(imagePath(std::string(kind) + "2"));
    EXPECT_GT(changedShare(one, two), 0.2);
    // The order matters: it is number 2 that has to be the redder, not just a different colour.
    EXPECT_GT(toneOf(two).redShare, toneOf(one).redShare + 0.05);
  }
}

// A texture repeats by putting its first column after its last, and its first row after its last.
// The step across that join is held against the average step between neighbours inside the
// picture, so a rough texture may have a rougher join than a smooth one.
TEST(Textures, SurfacesTileWithoutASeam) {
  for (const char* name : {"floor_tiles", "wall_tiles", "ceiling", "concrete", "platform_edge", "rail_bed",
                           "metal", "skin", "cloth_dark", "cloth_light", "ghost"}) {
    SCOPED_TRACE(name);
    const Picture p = loadPicture(imagePath(name));
    ASSERT_FALSE(p.rgb.empty());
    auto px = [&](int x, int y, int c) {
      return static_cast<int>(p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + c]);
    };
    // Mean step between neighbouring columns (rows): across the wrap versus inside.
    auto colStep = [&](int x0, int x1) {
      // Sums the differences of all three channels down the column and divides by the height only,
      // so the result runs from 0 to 765.
      double s = 0;
      for (int y = 0; y < p.height; ++y)
        for (int c = 0; c < 3; ++c) s += std::abs(px(x0, y, c) - px(x1, y, c));
      return s / p.height;
    };
    auto rowStep = [&](int y0, int y1) {
      double s = 0;
      for (int x = 0; x < p.width; ++x)
        for (int c = 0; c < 3; ++c) s += std::abs(px(x, y0, c) - px(x, y1, c));
      return s / p.width;
    };
    double insideCols = 0, insideRows = 0;
    for (int i = 0; i + 1 < p.width; ++i) insideCols += colStep(i, i + 1);
    for (int i = 0; i + 1 < p.height; ++i) insideRows += rowStep(i, i + 1);
    // A picture 256 wide has 255 neighbouring pairs inside; the join is left out of the average.
    insideCols /= p.width - 1;
    insideRows /= p.height - 1;
    // An inside step of 4 allows 12 at the join. The constant 2 leaves a nearly even surface some
    // room, where a multiple of almost nothing would demand an exact match.
    EXPECT_LE(colStep(p.width - 1, 0), 2.5 * insideCols + 2.0);
    EXPECT_LE(rowStep(p.height - 1, 0), 2.5 * insideRows + 2.0);
  }
}

TEST(Textures, GhostIsTranslucentAndPlaceholderIsMagentaAndBlack) {
  const std::vector<std::uint8_t> bytes = readFile(imagePath("ghost"));
  int w = 0, h = 0, n = 0;
  // Decoded here with four channels forced, because the alpha is needed and `rgb` holds three
  // bytes per pixel. A file without alpha would be filled with 255 and fail the upper limit below.
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  ASSERT_NE(rgba, nullptr);
  // The extremes start at the opposite ends, so the first pixel replaces both.
  int minA = 255, maxA = 0;
  for (int i = 0; i < w * h; ++i) {
    minA = std::min<int>(minA, rgba[4 * i + 3]);
    maxA = std::max<int>(maxA, rgba[4 * i + 3]);
  }
  stbi_image_free(rgba);
  // Checking the extremes covers each pixel: none may be close to invisible, none fully opaque.
  EXPECT_GT(minA, 20);
  EXPECT_LT(maxA, 250);

  const Picture p = loadPicture(imagePath("placeholder"));
  std::size_t magenta = 0, black = 0;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
    // The margins around 0 and 255 accept small deviations, and no pixel can count as both
    // colours.
    magenta += p.rgb[i] > 240 && p.rgb[i + 1] < 15 && p.rgb[i + 2] > 240;
    black += p.rgb[i] < 15 && p.rgb[i + 1] < 15 && p.rgb[i + 2] < 15;
  }
  const double total = p.rgb.size() / 3.0;
  EXPECT_GT(magenta / total, 0.2);
  EXPECT_GT(black / total, 0.2);
}

}  // namespace
}  // namespace assetgen::test
