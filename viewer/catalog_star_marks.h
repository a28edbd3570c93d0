#pragma once
// The catalog stars as the view marks them, and the pixel list of the coordinate file.

#include <cstdint>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "viewer/view_overlays.h"

class StarColorTable;
class WCSSolution;

// Stars inside the frame (0 <= x < width, 0 <= y < height) in catalog order, with their flags;
// a star with B and V takes the colour of its B-V.
std::vector<OverlayStar> BuildCatalogStarMarks(const WCSSolution& solution, std::int32_t width,
                                               std::int32_t height, const CatalogStarList& stars,
                                               const StarColorTable& colours);

// One "%i, %i\r\n" line per star at least 30 pixels inside every edge whose magnitude lies in
// 0 to 99.
std::string CoordinateFileText(const WCSSolution& solution, std::int32_t width, std::int32_t height,
                               const CatalogStarList& stars);
