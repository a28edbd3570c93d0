/*
 * Computes the geometry of the colour strip without drawing anything. StripX turns a (B-V) value
 * into an x, and the band pieces and both markers are built on it, so they share one scale.
 * Colours come from the star colour table, and sizes and the value range from StarColorStrip.
 */
#include "viewer/star_color_strip.h"

#include <algorithm>

#include "foundation/printf_text.h"

int StripX(const StarColorStrip& strip, double bv, int width) {
  // With the default range and a width of 520, 0.8 gives 1.3 / 2.6 * 520 = 260. The result can
  // equal width, one past the last pixel column.
  const double x = (bv - strip.bvMin) / (strip.bvMax - strip.bvMin) * width;
  return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(width)));
}

std::vector<BandPiece> BandPieces(const StarColorStrip& strip,
                                  std::span<const StarColorEntry> table, int width) {
  std::vector<BandPiece> pieces;
  pieces.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int x = StripX(strip, table[i].bv, width);
    const int left = i == 0 ? 0 : (StripX(strip, table[i - 1].bv, width) + x) / 2;
    // The extra pixel makes neighbours overlap by one: with entries at 260 and 270, one piece ends
    // at 266 (exclusive) and the next starts at 265.
    const int right =
        i + 1 == table.size() ? width : (x + StripX(strip, table[i + 1].bv, width)) / 2 + 1;
    pieces.push_back({left, right, table[i].rgb});
  }
  return pieces;
}

namespace {

StripMarker Marker(const StarColorStrip& strip, const StarColorTable& table, double bv, int width,
                   int apexY, int baseY) {
  // Only the apex is clamped to the strip; the base corners can reach past its ends. The colour is
  // looked up from bv itself.
  const int x = StripX(strip, bv, width);
  return {{x, apexY},
          {x - strip.markerHalfWidth, baseY},
          {x + strip.markerHalfWidth, baseY},
          table.ColorOf(bv)};
}

}  // namespace

StripMarker SunMarker(const StarColorStrip& strip, const StarColorTable& table, int width,
                      int height) {
  const int apexY = height / 2 + strip.bandHalfHeight;
  return Marker(strip, table, strip.sunBV, width, apexY, apexY + strip.markerHeight);
}

StripMarker StarMarker(const StarColorStrip& strip, const StarColorTable& table, int width,
                       int height) {
  const int apexY = height / 2 - strip.bandHalfHeight;
  return Marker(strip, table, strip.starBV, width, apexY, apexY - strip.markerHeight);
}

int LabelLeft(int x, int textWidth, int width) {
  // The left limit is applied last, so a label wider than the strip starts at 0 and runs over on
  // the right.
  return std::max(0, std::min(x - textWidth / 2, width - textWidth));
}

std::string BvCaption(const StarColorStrip& strip) {
  return strip.hasStarColor ? PrintfText("(B-V): %.2f", strip.starBV) : "(B-V): Not available";
}
