#pragma once
// The colour strip of the star information window: where a (B-V) value, the pieces of the colour
// band and the markers of the star and the Sun lie on a strip of a given size.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viewer/star_color_table.h"

struct StarColorStrip {
  std::uint8_t hasStarColor = 1;
  double starBV = 1.0;
  double sunBV = 0.656;
  double bvMin = -0.5;  // at the left edge
  double bvMax = 2.1;   // at the right edge
  int bandHalfHeight = 5;
  int markerHalfWidth = 10;
  int markerHeight = 15;
  int textMargin = 2;
  int fontPoints = 10;
};

struct StripPoint {
  int x = 0, y = 0;
  bool operator==(const StripPoint&) const = default;
};

// A piece of the band from left to right (exclusive) in one colour (0xRRGGBB).
struct BandPiece {
  int left = 0, right = 0;
  std::uint32_t rgb = 0;
};

// A triangle with its apex on the band's edge, filled with the colour of its (B-V).
struct StripMarker {
  StripPoint apex, baseLeft, baseRight;
  std::uint32_t rgb = 0;
};

// The x of bv on a strip of width pixels, within 0 and width.
int StripX(const StarColorStrip& strip, double bv, int width);
// The band's pieces, one per table entry, each reaching to the midpoints with its neighbours.
std::vector<BandPiece> BandPieces(const StarColorStrip& strip,
                                  std::span<const StarColorEntry> table, int width);
// Below the band for the Sun, above it for the star.
StripMarker SunMarker(const StarColorStrip& strip, const StarColorTable& table, int width,
                      int height);
StripMarker StarMarker(const StarColorStrip& strip, const StarColorTable& table, int width,
                       int height);
// The left edge of a label textWidth wide centred on x, moved inside a strip of width pixels.
int LabelLeft(int x, int textWidth, int width);
// "(B-V): 0.65", or "(B-V): Not available" without a star colour.
std::string BvCaption(const StarColorStrip& strip);
