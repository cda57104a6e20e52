#pragma once
#include <string>

#include "SignTexts.h"
#include "TextureTable.h"

// Drawing routines behind the texture table. Posters take `horror` to draw the twisted
// version of the same layout.
namespace assetgen::tex {

Canvas sodaPoster(const DrawContext& dc, bool horror);
Canvas lineGuide(const DrawContext& dc, bool horror);
Canvas lakePoster(const DrawContext& dc, bool horror);
Canvas smilePoster(const DrawContext& dc, bool horror);
Canvas metroBanner(const DrawContext& dc, bool horror);

// Station n (0..8); variant 1 names the station, variant 2 names the next one (or the exit).
Canvas stationSign(const DrawContext& dc, int station, int variant);
// Train 1 or 2: its number as a plate for the cars, and painted on the floor before its doors.
Canvas trainNumber(const DrawContext& dc, int train);
Canvas floorNumber(const DrawContext& dc, int train);
// The guide poster: the rules of the line at a glance.
Canvas rulesGuide(const DrawContext& dc);

Canvas trainLivery(const DrawContext& dc, bool dirty);
// The cards over a car's windows, 1 to 3.
Canvas carCard(const DrawContext& dc, int card);

Canvas floorTiles(const DrawContext& dc);
Canvas wallTiles(const DrawContext& dc);
Canvas ceiling(const DrawContext& dc);
Canvas concrete(const DrawContext& dc);
Canvas platformEdge(const DrawContext& dc);
Canvas railBed(const DrawContext& dc);
Canvas metal(const DrawContext& dc);
Canvas skin(const DrawContext& dc);
Canvas clothDark(const DrawContext& dc);
Canvas clothLight(const DrawContext& dc);
Canvas ghost(const DrawContext& dc);
// The soft dark patch laid on the floor under what stands on it: near black, its alpha the
// shadow's depth, none at the edges. `round` fades from the centre out; otherwise the patch is dark over
// its middle and fades toward each edge (for long or square things: trains, machines, columns).
Canvas contactShadow(const DrawContext& dc, bool round);

Canvas queueMarker(const DrawContext& dc);
Canvas timeSign(const DrawContext& dc);
Canvas exitSign(const DrawContext& dc);
Canvas vendingMachine(const DrawContext& dc);
Canvas lineMap(const DrawContext& dc);
Canvas canLabel(const DrawContext& dc);
Canvas canLabelIn(const DrawContext& dc, Color body, Color second);
Canvas placeholder(const DrawContext& dc);

// Names of the stations on the line guide and the signs, index = station number, in English or
// in Korean (from the table of texts).
std::string stationName(int station, bool inKorean = false);

}  // namespace assetgen::tex
