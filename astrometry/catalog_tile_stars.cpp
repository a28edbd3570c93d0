#include "astrometry/catalog_tile_stars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astrometry/catalog_tiles.h"
#include "astrometry/pixel_matches_sky.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"

namespace {

// The right ascension wrapped into [0, 360) when the position lands on the frame.
bool PlaceOnFrame(const TileTarget& target, double& ra, double dec) {
  ra = WrapRightAscension(ra);
  const PixelPosition p = target.solution.SkyToPixel(ra, dec);
  const double x = std::trunc(p.x + 0.5), y = std::trunc(p.y + 0.5);
  if (!(x >= 0.0 && x < target.width && y >= 0.0 && y < target.height)) return false;
  return PixelMatchesSky(target.solution, ra, dec, p.x, p.y);
}

bool WithinLimits(const TileTarget& target, double magnitude) {
  return magnitude >= target.minMagnitude && magnitude <= target.maxMagnitude;
}

// Millimagnitudes to magnitudes; 0 above the catalog's ceiling.
double Magnitude(double milli, double ceiling) {
  const double magnitude = milli / 1000.0;
  return magnitude > ceiling ? 0.0 : magnitude;
}

// A band the record lacks stays absent under the dither.
double Dithered(std::int32_t milli, int delta) {
  return milli == 0 ? 0.0 : Magnitude(std::max(milli + delta, 0), 25.0);
}

struct AtlasTransformed {
  double B, V, R, I;
};

AtlasTransformed AtlasToJohnson(double g, double r, double i) {
  const double x = g - r, y = r - i;
  if (x >= -0.5 && x <= 1.5)
    return {g + 0.194 + 0.561 * x, g - 0.017 - 0.508 * x, r - 0.166 - 0.275 * y,
            i - 0.376 - 0.167 * x};
  return {g + 0.199 + 0.540 * x + 0.016 * x * x, g - 0.020 - 0.498 * x - 0.008 * x * x,
          r - 0.172 - 0.221 * y - 0.081 * y * y, i - 0.387 - 0.123 * x - 0.034 * x * x};
}

// A transformed band needs every tile band it comes from.
double Derived(double magnitude, bool inputsPresent) {
  return !inputsPresent || magnitude > 25.0 ? 0.0 : magnitude;
}

bool AddForBand(StarCatalog& catalog, const TileTarget& target, double ra, double dec,
                double fallback, const BandMagnitudes& bands, std::int16_t kind) {
  catalog.AddStarForBand(ra, dec, target.minMagnitude, target.maxMagnitude, fallback, bands,
                         target.bandIndex, kind);
  return true;
}

// The dither the APASS and CMC15 bands share: B + d, V + d - 1, R + d + 1, I - (d - 1), r - d.
BandMagnitudes DitheredJohnson(int d, std::int32_t B, std::int32_t V, std::int32_t R,
                               std::int32_t I, std::int32_t r) {
  BandMagnitudes bands;
  bands.value[kSlotB] = Dithered(B, d);
  bands.value[kSlotV] = Dithered(V, d - 1);
  bands.value[kSlotR] = Dithered(R, d + 1);
  bands.value[kSlotI] = Dithered(I, -(d - 1));
  bands.value[kSlotr] = Dithered(r, -d);
  return bands;
}

}  // namespace

bool AddApassStar(StarCatalog& catalog, const TileTarget& target, const ApassRecord& record) {
  const int d = std::rand() % 5;
  BandMagnitudes bands = DitheredJohnson(d, record.B, record.V, record.R, record.I, record.r);
  bands.value[kSlotg] = Dithered(record.g, d - 2);
  bands.value[kSloti] = Dithered(record.i, d - 2);
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotV]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  return AddForBand(catalog, target, ra, record.dec, bands.value[kSlotr], bands, kCatalogApass);
}

bool AddAtlasStar(StarCatalog& catalog, const TileTarget& target, const AtlasRecord& record) {
  const double g = record.g / 1000.0, r = record.r / 1000.0, i = record.i / 1000.0;
  const AtlasTransformed johnson = AtlasToJohnson(g, r, i);
  BandMagnitudes bands;
  bands.value[kSlotg] = Magnitude(record.g, 25.0);
  bands.value[kSlotr] = Magnitude(record.r, 25.0);
  bands.value[kSloti] = Magnitude(record.i, 25.0);
  bands.value[kSlotz] = Magnitude(record.z, 25.0);
  const bool gr = g > 0.0 && r > 0.0, ri = r > 0.0 && i > 0.0;
  bands.value[kSlotB] = Derived(johnson.B, gr);
  bands.value[kSlotV] = Derived(johnson.V, gr);
  bands.value[kSlotR] = Derived(johnson.R, ri);
  bands.value[kSlotI] = Derived(johnson.I, gr && i > 0.0);
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotr]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  return AddForBand(catalog, target, ra, record.dec, bands.value[kSlotr], bands, kCatalogAtlas);
}

bool AddCmc15Star(StarCatalog& catalog, const TileTarget& target, const Cmc15Record& record) {
  const BandMagnitudes bands =
      DitheredJohnson(std::rand() % 5, record.B, record.V, record.R, record.I, record.r);
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotV]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  return AddForBand(catalog, target, ra, record.dec, bands.value[kSlotr], bands, kCatalogCmc15);
}

bool AddGaiaEdr3GStar(StarCatalog& catalog, const TileTarget& target,
                      const GaiaEdr3Record& record) {
  BandMagnitudes bands;
  bands.value[kSlotG] = Magnitude(record.G, 30.0);
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotG]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  catalog.AddStar({}, {}, ra, record.dec, bands.value[kSlotG], bands, kCatalogGaiaEdr3,
                  kStarFromCatalog | kStarInMagnitudeLimits);
  catalog.gaiaColour = false;
  return true;
}

bool AddGaiaEdr3Star(StarCatalog& catalog, const TileTarget& target, const GaiaEdr3Record& record) {
  BandMagnitudes bands;
  bands.value[kSlotG] = Magnitude(record.G, 30.0);
  bands.value[kSlotBP] = record.BP / 1000.0;
  bands.value[kSlotRP] = record.RP / 1000.0;
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotG]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  AddForBand(catalog, target, ra, record.dec, bands.value[kSlotG], bands, kCatalogGaiaEdr3);
  catalog.gaiaColour = true;
  return true;
}

bool AddGaiaDr2Star(StarCatalog& catalog, const TileTarget& target, const GaiaDr2Record& record) {
  if (!catalog.settings.valid) return false;
  BandMagnitudes bands;
  bands.value[kSlotG] = record.G / 1000.0;
  double ra = record.ra;
  if (!WithinLimits(target, bands.value[kSlotG]) || !PlaceOnFrame(target, ra, record.dec))
    return false;
  return AddForBand(catalog, target, ra, record.dec, bands.value[kSlotG], bands, kCatalogGaiaDr2);
}
