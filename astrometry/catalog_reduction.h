#pragma once
// The reduction of loaded catalog stars to one frame, under the generic progress window.

#include <optional>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"

class RunStatusPort;

// Drops the stars whose rounded pixel lies off the width x height frame. With a region of N
// pixels only the brightest star of each full N x N cell stays (of equals, the later one);
// stars outside the full cells go.
void ReduceCatalogStars(const RunStatusPort& status, CatalogStarList& stars,
                        const WCSSolution& solution, int width, int height,
                        std::optional<int> region);
