#pragma once
// Turns the records of the offline catalog tiles into catalog stars: a record that does not
// project onto the frame, or whose test magnitude lies outside the limits, is dropped. Each
// returns whether it added a star.

#include "astrometry/catalog_tile_records.h"

class StarCatalog;
struct WCSSolution;

// The frame the records are placed on, the magnitude limits and the settings' band index.
struct TileTarget {
  const WCSSolution& solution;
  int width = 0;
  int height = 0;
  double minMagnitude = 0.0;
  double maxMagnitude = 0.0;
  int bandIndex = 0;
};

// APASS and CMC15 magnitudes get a dither of a few millimagnitudes from the C library generator.
bool AddApassStar(StarCatalog& catalog, const TileTarget& target, const ApassRecord& record);
bool AddAtlasStar(StarCatalog& catalog, const TileTarget& target, const AtlasRecord& record);
bool AddCmc15Star(StarCatalog& catalog, const TileTarget& target, const Cmc15Record& record);
// The two Gaia EDR3 forms; each star added sets the catalog's Gaia colour flag to its form.
bool AddGaiaEdr3GStar(StarCatalog& catalog, const TileTarget& target, const GaiaEdr3Record& record);
bool AddGaiaEdr3Star(StarCatalog& catalog, const TileTarget& target, const GaiaEdr3Record& record);
// Adds nothing while the catalog's settings are not valid.
bool AddGaiaDr2Star(StarCatalog& catalog, const TileTarget& target, const GaiaDr2Record& record);
