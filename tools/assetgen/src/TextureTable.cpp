/*
 * Builds the list of textures to draw once, on the first call to textureTable, and hands out
 * references and pointers into it from then on. buildTable joins three runs of entries: posters
 * with the first station sign, the sixteen signs made in a loop, then liveries and surfaces. An
 * entry carries its size and a callable, so nothing is drawn until a caller invokes that callable
 * with a DrawContext. findTexture searches the same list by name, and posterPairs ties normal
 * posters to horror ones by those names alone, so a rename has to be made in both places.
 */
#include "TextureTable.h"

#include "Textures.h"

namespace assetgen {
namespace {

// Width and height of a poster, 2:3. The two posters of a pair share one size, so a horror poster
// fits the slot of the normal one.
constexpr int kPosterW = 512, kPosterH = 768;
constexpr int kLargeW = 1024, kLargeH = 512;
constexpr int kSignW = 512, kSignH = 256;
constexpr int kLiveryW = 512, kLiveryH = 256;
constexpr int kCardW = 512, kCardH = 128;
// Used for both width and height: these textures are square.
constexpr int kSurface = 256;

// Entries are either a plain drawing routine, where its signature already matches DrawFn, or a
// lambda that fixes the extra arguments such as `horror` or the train's number.
std::vector<TextureEntry> buildTable() {
  using K = TextureKind;
  std::vector<TextureEntry> t = {
      {"T_Advertisement_Metro_01", kPosterW, kPosterH, 3, K::Poster,
       [](auto& dc) { return tex::sodaPoster(dc, false); }},
      {"Guide", kPosterW, kPosterH, 3, K::Poster, tex::rulesGuide},
      {"T_Advertisement_Metro_03", kPosterW, kPosterH, 3, K::Poster,
       [](auto& dc) { return tex::lakePoster(dc, false); }},
      {"T_Advertisement_Metro_04", kPosterW, kPosterH, 3, K::Poster,
       [](auto& dc) { return tex::smilePoster(dc, false); }},
      {"T_AdsLarge_01", kLargeW, kLargeH, 3, K::Poster, [](auto& dc) { return tex::metroBanner(dc, false); }},
      {"ab_ad01", kPosterW, kPosterH, 3, K::HorrorPoster, [](auto& dc) { return tex::sodaPoster(dc, true); }},
      {"ab_ad02", kPosterW, kPosterH, 3, K::HorrorPoster, [](auto& dc) { return tex::lineGuide(dc, true); }},
      {"ab_ad05", kPosterW, kPosterH, 3, K::HorrorPoster, [](auto& dc) { return tex::lakePoster(dc, true); }},
      {"ab_ad06", kPosterW, kPosterH, 3, K::HorrorPoster,
       [](auto& dc) { return tex::smilePoster(dc, true); }},
      {"ab_ad08", kLargeW, kLargeH, 3, K::HorrorPoster, [](auto& dc) { return tex::metroBanner(dc, true); }},
      {"station0_01", kSignW, kSignH, 3, K::StationSign, [](auto& dc) { return tex::stationSign(dc, 0, 1); }},
  };
  // Written out as literals because TextureEntry keeps only a string_view: a name put together in
  // a local string would be gone by the time the table is read.
  static constexpr std::string_view kSignNames[8][2] = {
      {"station1_01", "station1_02"}, {"station2_01", "station2_02"}, {"station3_01", "station3_02"},
      {"station4_01", "station4_02"}, {"station5_01", "station5_02"}, {"station6_01", "station6_02"},
      {"station7_01", "station7_02"}, {"station8_01", "station8_02"}};
  // Station 0 has a single sign and is listed above; stations 1 to 8 get two each. With n = 3 and
  // v = 2 the name is kSignNames[2][1], "station3_02", drawn by stationSign(dc, 3, 2).
  for (int n = 1; n <= 8; ++n) {
    for (int v = 1; v <= 2; ++v) {
      // n and v are captured by value because the callable runs long after the loop has ended;
      // captured by reference they would dangle.
      t.push_back({kSignNames[n - 1][v - 1], kSignW, kSignH, 3, K::StationSign,
                   [n, v](auto& dc) { return tex::stationSign(dc, n, v); }});
    }
  }
  // Four channels are for the pictures that need alpha: the ghost and the two contact shadows. The
  // other entries here have three.
  const std::vector<TextureEntry> rest = {
      {"train_clean", kLiveryW, kLiveryH, 3, K::Livery, [](auto& dc) { return tex::trainLivery(dc, false); }},
      {"train_dirty", kLiveryW, kLiveryH, 3, K::Livery, [](auto& dc) { return tex::trainLivery(dc, true); }},
      {"car_card_1", kCardW, kCardH, 3, K::Surface, [](auto& dc) { return tex::carCard(dc, 1); }},
      {"car_card_2", kCardW, kCardH, 3, K::Surface, [](auto& dc) { return tex::carCard(dc, 2); }},
      {"car_card_3", kCardW, kCardH, 3, K::Surface, [](auto& dc) { return tex::carCard(dc, 3); }},
      {"train_number_1", kSurface, kSurface, 3, K::Surface, [](auto& dc) { return tex::trainNumber(dc, 1); }},
      {"train_number_2", kSurface, kSurface, 3, K::Surface, [](auto& dc) { return tex::trainNumber(dc, 2); }},
      {"floor_number_1", kSurface, kSurface, 3, K::Surface, [](auto& dc) { return tex::floorNumber(dc, 1); }},
      {"floor_number_2", kSurface, kSurface, 3, K::Surface, [](auto& dc) { return tex::floorNumber(dc, 2); }},
      {"floor_tiles", kSurface, kSurface, 3, K::Surface, tex::floorTiles},
      {"wall_tiles", kSurface, kSurface, 3, K::Surface, tex::wallTiles},
      {"ceiling", kSurface, kSurface, 3, K::Surface, tex::ceiling},
      {"concrete", kSurface, kSurface, 3, K::Surface, tex::concrete},
      {"platform_edge", kSurface, kSurface, 3, K::Surface, tex::platformEdge},
      {"rail_bed", kSurface, kSurface, 3, K::Surface, tex::railBed},
      {"metal", kSurface, kSurface, 3, K::Surface, tex::metal},
      {"queue_marker", kSurface, kSurface, 3, K::Surface, tex::queueMarker},
      {"time_sign", kSurface, kSurface, 3, K::Surface, tex::timeSign},
      // Drawn in the proportions of the sign and the machine's front they go on.
      {"exit_sign", 512, 192, 3, K::Surface, tex::exitSign},
      {"vending_machine", 256, 512, 3, K::Surface, tex::vendingMachine},
      {"line_map", kSignW, kSignH, 3, K::Surface, tex::lineMap},
      {"can", kSurface, kSurface, 3, K::Surface, tex::canLabel},
      // The heap's cans in the machine's other colours; small on screen, so small labels.
      {"can_yellow", 128, 128, 3, K::Surface,
       [](auto& dc) { return tex::canLabelIn(dc, rgb(250, 210, 40), rgb(200, 35, 40)); }},
      {"can_orange", 128, 128, 3, K::Surface,
       [](auto& dc) { return tex::canLabelIn(dc, rgb(230, 80, 40), rgb(250, 240, 200)); }},
      {"can_purple", 128, 128, 3, K::Surface,
       [](auto& dc) { return tex::canLabelIn(dc, rgb(120, 70, 200), rgb(250, 210, 40)); }},
      {"skin", kSurface, kSurface, 3, K::Surface, tex::skin},
      {"cloth_dark", kSurface, kSurface, 3, K::Surface, tex::clothDark},
      {"cloth_light", kSurface, kSurface, 3, K::Surface, tex::clothLight},
      {"ghost", kSurface, kSurface, 4, K::Surface, tex::ghost},
      {"contact_shadow", 128, 128, 4, K::Surface, [](auto& dc) { return tex::contactShadow(dc, true); }},
      {"contact_shadow_wide", 128, 128, 4, K::Surface,
       [](auto& dc) { return tex::contactShadow(dc, false); }},
      {"placeholder", kSurface, kSurface, 3, K::Placeholder, tex::placeholder},
  };
  // Appended last, so the table's order is posters, signs, then these. The entries are copied,
  // callables included, since `rest` is const.
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}

}  // namespace

const std::vector<TextureEntry>& textureTable() {
  // A function-local static is built on first use and exactly once, even when several threads
  // call. Being const, the vector never reallocates, so pointers from findTexture stay valid until
  // the program ends.
  static const std::vector<TextureEntry> table = buildTable();
  return table;
}

// Compares whole names, case included, in table order. If two entries shared a name the first
// would win and the second could not be reached.
const TextureEntry* findTexture(std::string_view name) {
  for (const TextureEntry& s : textureTable()) {
    if (s.name == name) return &s;
  }
  // An unknown name is an ordinary result, so callers have to test for null before using the
  // entry.
  return nullptr;
}

const std::vector<PosterPair>& posterPairs() {
  // Both names of a pair are table names, spelt exactly as there. The numbers do not line up:
  // Metro_03 goes with ab_ad05, and the banner with ab_ad08. Guide and ab_ad02 come from different
  // routines, rulesGuide and lineGuide.
  static const std::vector<PosterPair> pairs = {{"T_Advertisement_Metro_01", "ab_ad01"},
                                                {"Guide", "ab_ad02"},
                                                {"T_Advertisement_Metro_03", "ab_ad05"},
                                                {"T_Advertisement_Metro_04", "ab_ad06"},
                                                {"T_AdsLarge_01", "ab_ad08"}};
  return pairs;
}

}  // namespace assetgen
