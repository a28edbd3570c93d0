#pragma once
// The rows of a VizieR reply (UCAC4 I/322A or Gaia DR2 I/345, tab-separated) as catalog stars,
// and the load of the first frame's stars from VizieR.

#include <string_view>

#include "astrometry/star_catalog.h"
#include "astrometry/vizier_query.h"
#include "imagemodel/wcs_solution.h"

enum class VizierRow {
  kAdded,
  kIgnored,  // header, unit and separator lines, stars outside the limits or the frame
  kBroken,   // a star's row with fewer columns than the catalog has: the reply is damaged
  kRefused,  // a star's row with a column that is not a number end to end: the row is skipped
};

// Columns: _r, RA, Dec, f.mag, B, V, g, r, i, pmRA, pmDE. The settings' band index picks the
// generic magnitude (0 B, 1 V, 2 g, 3 r, 4 i).
VizierRow ParseVizierUcac4Row(StarCatalog& catalog, std::string_view line, double min, double max,
                              const WCSSolution& solution, int width, int height);
// Columns: _r, RA, Dec, G, pmRA, pmDE (mas/yr); the star is moved by its motion over years.
VizierRow ParseVizierGaiaRow(StarCatalog& catalog, std::string_view line, double years, double min,
                             double max, const WCSSolution& solution, int width, int height);

// Queries the server of the settings for the query's field and replaces the stars with those of
// the reply that fall on the first frame. Catalogs 2 (UCAC4) and 3 (Gaia DR2) only; a failure
// leaves the catalog empty. Refused rows and lines longer than the limit are skipped, and their
// count logged once.
bool LoadFromVizier(StarCatalog& catalog, const CatalogQuery& query,
                    const VizierLimits& limits = {});
