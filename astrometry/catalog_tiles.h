#pragma once
// Which tiles of an offline catalog copy a frame can touch, and where they lie. A tile is named
// by its corner: 1-degree tiles (APASS, ATLAS, CMC15, Gaia EDR3) or 0.25-degree tiles (Gaia DR2).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ImgFrame;

// Degrees, on the tile grid.
struct TileCorner {
  double ra = 0.0;
  double dec = 0.0;
};

// Degrees into [0, 360).
double WrapRightAscension(double ra);

// int(ra x 100) + int((dec + 90) x 100) x 100000.
std::int32_t TileKey(double ra, double dec);
TileCorner DecodeTileKey(std::int32_t key);

// Sorted keys without duplicates; none for a frame without a plate solution.
std::vector<std::int32_t> CollectCatalogTiles(const ImgFrame& frame, bool quarter);

// root/de_N010/ra_123; a tile N holds declinations from its number up, a tile S from its
// negative number down.
std::string DegreeTilePath(std::string_view root, TileCorner corner, bool south);
// root/KORVIN2-N60-87/N72.50/10.25N72.50.RADX
std::string GaiaDr2TilePath(std::string_view root, TileCorner corner, bool south);
// The cap file of the ring at abs(dec) above 87.75: root/poles/N88.00.RADX, root/poles/N89.RADX.
std::string GaiaDr2PoleCapPath(std::string_view root, TileCorner corner, bool south);
