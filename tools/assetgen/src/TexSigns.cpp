// The signs that teach the station: the station signs (this station's number and name, or the
// next station's), the trains' numbers on the cars and on the platform floor, and the guide
// poster with the rules of the line.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GuideText.h"
#include "Motifs.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

const Color kLineBlue = rgb(0, 115, 190);
const Color kNavy = rgb(18, 36, 80);
const Color kWhite{1, 1, 1, 1};

// Each train's own colour, the same on its cars, on the floor before its doors and on the guide.
Color trainColour(int train) { return train == 1 ? kLineBlue : rgb(225, 135, 20); }

// A train's number in a roundel of its colour.
void trainRoundel(Canvas& c, const Fonts& f, int train, double cx, double cy, double r) {
  c.circle(cx, cy, r, kWhite);
  c.circle(cx, cy, r * 0.86, trainColour(train));
  drawText(c, {&f.bold, r * 1.25, kWhite, Align::Center, 0.0}, std::to_string(train), cx, cy);
}

}  // namespace

Canvas stationSign(const DrawContext& dc, int station, int variant) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  const std::string num = std::to_string(station);
  Canvas c(w, h, kNavy);
  c.verticalGradient(0, 0, w, h, rgb(26, 48, 100), rgb(14, 28, 64));
  // Line strip along the top: the line's name in Korean, then in English.
  const double strip = h * 0.2;
  c.rect(0, 0, w, strip, kLineBlue);
  c.circle(w * 0.05 + strip * 0.35, strip / 2, strip * 0.36, {1, 1, 1, 1});
  c.ring(w * 0.05 + strip * 0.35, strip / 2, strip * 0.24, strip * 0.1, kLineBlue);
  const std::string line = korean("sign.ostwick") + "  " + english("sign.ostwick");
  drawText(c, {&f.bold, fitSize(f.bold, line, w * 0.5, strip * 0.5, 2.0), {1, 1, 1, 1}, Align::Left, 2.0},
           line, w * 0.05 + strip * 0.85, strip / 2);
  const std::string lineNo = korean("sign.line") + " " + english("sign.line");
  drawText(c, {&f.regular, strip * 0.36, rgb(200, 230, 250), Align::Right, 0.0}, lineNo, w * 0.95, strip / 2);
  c.frame(4, 4, w - 4, h - 4, 3, {1, 1, 1, 0.6});

  // The number, large and plain.
  const double cx = w * 0.22, cy = strip + (h - strip) * 0.5, r = (h - strip) * 0.40;
  c.circle(cx, cy, r, {1, 1, 1, 1});
  c.ring(cx, cy, r - 5, 6, kLineBlue);
  drawText(c, {&f.bold, r * 1.45, kNavy, Align::Center, 0.0}, num, cx, cy);

  // Each line in Korean, large, with its English under it, as a station is signed.
  const double tx = w * 0.42, room = w * 0.54;
  auto twoLines = [&](const std::string& ko, const std::string& en, double y, double size, const Font& font,
                      Color colour) {
    drawText(c, {&font, fitSize(font, ko, room, size), colour, Align::Left, 0.0}, ko, tx, y);
    drawText(c, {&f.regular, fitSize(f.regular, en, room, size * 0.55), colour, Align::Left, 0.0}, en, tx,
             y + size * 0.82);
  };
  twoLines(korean("sign.station", {num}), english("sign.station", {num}), strip + (h - strip) * 0.16, 40,
           f.bold, {1, 1, 1, 1});
  const double lowY = strip + (h - strip) * 0.60;
  if (variant == 1) {
    twoLines(stationName(station, true), stationName(station), lowY, 34, f.bold, rgb(190, 205, 230));
  } else if (station >= 8) {
    // The last station: no arrow, which would seem to point at one of the trains.
    twoLines(korean("sign.last"), english("sign.last"), lowY, 30, f.bold, rgb(120, 230, 150));
  } else {
    // The next station by number and name, with no arrow, which would seem to point at a train.
    const std::string next = std::to_string(station + 1);
    twoLines(korean("sign.next", {next, stationName(station + 1, true)}),
             english("sign.next", {next, stationName(station + 1)}), lowY, 30, f.bold, rgb(255, 200, 60));
  }
  return c;
}

Canvas trainNumber(const DrawContext& dc, int train) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, kNavy);
  c.verticalGradient(0, 0, w, h, rgb(26, 48, 100), rgb(14, 28, 64));
  c.frame(4, 4, w - 4, h - 4, 4, {1, 1, 1, 0.7});
  const std::string word = korean("sign.train") + " " + english("sign.train");
  drawText(c, {&f.bold, fitSize(f.bold, word, w * 0.8, h * 0.16, 3.0), kWhite, Align::Center, 3.0}, word,
           w / 2.0, h * 0.17);
  trainRoundel(c, f, train, w / 2.0, h * 0.6, h * 0.33);
  return c;
}

Canvas floorNumber(const DrawContext& dc, int train) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  // Paint on a worn grey square of floor.
  Canvas c(w, h, rgb(118, 118, 112));
  const Color paint = trainColour(train);
  c.roundRect(w * 0.04, h * 0.04, w * 0.96, h * 0.96, w * 0.1, {1, 1, 1, 0.9});
  c.roundRect(w * 0.08, h * 0.08, w * 0.92, h * 0.92, w * 0.08, paint);
  const std::string word = korean("sign.train") + " " + english("sign.train");
  drawText(c, {&f.bold, fitSize(f.bold, word, w * 0.7, h * 0.17, 2.0), kWhite, Align::Center, 2.0}, word,
           w / 2.0, h * 0.22);
  drawText(c, {&f.bold, h * 0.62, kWhite, Align::Center, 0.0}, std::to_string(train), w / 2.0, h * 0.62);
  return c;
}

Canvas rulesGuide(const DrawContext& dc) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, rgb(246, 244, 236));
  const double headH = h * 0.12;
  c.rect(0, 0, w, headH, kLineBlue);
  const std::string title = korean("guide.title") + "  " + english("guide.title");
  drawText(c, {&f.bold, fitSize(f.bold, title, w * 0.86, 44, 1.0), kWhite, Align::Center, 1.0}, title,
           w / 2.0, headH * 0.40);
  const std::string sub = korean("guide.line") + "  /  " + english("guide.line");
  drawText(c, {&f.regular, fitSize(f.regular, sub, w * 0.86, 18), rgb(200, 230, 250), Align::Center, 0.0},
           sub, w / 2.0, headH * 0.80);

  // The rules, each a sign on the left and the rule beside it: in Korean, then in English, each
  // in one line while it stays readable, else in two, the whole set upright in its row.
  const Color ink = rgb(30, 35, 45), soft = rgb(90, 95, 105);
  const double signX = w * 0.14, textX = w * 0.27, textW = w * 0.70;
  auto lines = [&](double y, std::string_view key) {
    // A long rule breaks at its first space past the middle, so it can stay large.
    auto split = [&](const std::string& s, const Font& font, double most, double least) {
      std::vector<std::string> out{s};
      if (fitSize(font, s, textW, most) < least) {
        const std::size_t at = s.find(' ', s.size() / 2);
        if (at != std::string::npos) out = {s.substr(0, at), s.substr(at + 1)};
      }
      double size = most;
      for (const std::string& part : out) size = std::min(size, fitSize(font, part, textW, most));
      return std::make_pair(out, size);
    };
    const auto [ko, koSize] = split(korean(key), f.bold, 26, 22);
    const auto [en, enSize] = split(english(key), f.regular, 18, 15);
    const double koLine = koSize * 1.2, enLine = enSize * 1.25;
    double at = y - (koLine * static_cast<double>(ko.size()) + enLine * static_cast<double>(en.size())) / 2;
    for (const std::string& part : ko) {
      drawText(c, {&f.bold, koSize, ink, Align::Left, 0.0}, part, textX, at + koLine / 2);
      at += koLine;
    }
    for (const std::string& part : en) {
      drawText(c, {&f.regular, enSize, soft, Align::Left, 0.0}, part, textX, at + enLine / 2);
      at += enLine;
    }
  };
  const double rowH = (h * 0.885 - headH) / static_cast<double>(kGuideRows.size()), r = rowH * 0.28;
  auto rowY = [&](std::size_t i) { return headH + rowH * (static_cast<double>(i) + 0.5); };
  for (std::size_t i = 0; i < kGuideRows.size(); ++i) lines(rowY(i), kGuideRows[i]);
  // The signs: an eye (look everywhere), an arrow down (the underway), a hand (touch), the two
  // trains, the last station.
  drawEye(c, signX, rowY(0), r * 2.0, r * 1.1, kLineBlue, false, 7U);
  const double ay = rowY(1);
  c.rect(signX - r * 0.22, ay - r * 0.9, signX + r * 0.22, ay + r * 0.1, kLineBlue);
  c.polygon({{signX - r * 0.7, ay}, {signX + r * 0.7, ay}, {signX, ay + r * 0.9}}, kLineBlue);
  handprint(c, signX, rowY(2) + r * 0.35, r / 62.0, kLineBlue);
  trainRoundel(c, f, 1, signX, rowY(3), r);
  trainRoundel(c, f, 2, signX, rowY(4), r);
  c.circle(signX, rowY(5), r, rgb(0, 150, 70));
  drawText(c, {&f.bold, r * 1.2, kWhite, Align::Center, 0.0}, "8", signX, rowY(5));
  c.rect(w * 0.06, h * 0.885, w * 0.94, h * 0.885 + 2, soft);
  const Color warn = rgb(150, 50, 45);
  drawText(c, {&f.bold, fitSize(f.bold, korean("guide.back"), w * 0.88, 22), warn, Align::Center, 0.0},
           korean("guide.back"), w / 2.0, h * 0.92);
  drawText(c, {&f.regular, fitSize(f.regular, english("guide.back"), w * 0.88, 17), warn, Align::Center, 0.0},
           english("guide.back"), w / 2.0, h * 0.96);
  return c;
}

}  // namespace assetgen::tex
