/*
 * Holds the reference stars, derives the photometry and usable lists from them and finds the star
 * nearest to a pixel. AddStarForBand chooses a star's magnitude and flags and stores it through
 * AddStar. The two derived lists hold pointers and do not follow additions, so RebuildLists must
 * run after loading.
 */
#include "astrometry/star_catalog.h"

#include <algorithm>
#include <cmath>

#include "astrometry/catalog_bands.h"
#include "astrometry/catalog_star_list.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

// Text longer than N - 1 characters is cut, so the field is always terminated; empty text gives an
// empty string.
template <std::size_t N>
void CopyId(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  field[n] = '\0';
}

// The magnitude of the catalog's band at bandIndex; 0 when it offers none there.
double BandMagnitude(const BandMagnitudes& bands, int bandIndex, std::int16_t kind) {
  // bandIndex counts within the catalog's own band list; the code found there leads to the storage
  // slot.
  const std::span<const std::uint16_t> codes = CatalogBandList(kind);
  if (bandIndex < 0 || bandIndex >= static_cast<int>(codes.size())) return 0.0;
  const std::optional<int> slot = BandSlotOfCode(codes[bandIndex]);
  return slot ? bands.value[*slot] : 0.0;
}

// Searches on the sky, then projects the star found back to pixels for the distance. Without a
// frame, a valid solution or a star, the result is a null star at 1e9.
template <typename Stars>
NearestCatalogStar NearestToPixel(const RunFramesPort* frames, Stars& stars, double x, double y) {
  const ImgFrame* frame = frames ? frames->FirstFrame() : nullptr;
  if (!frame || !frame->plateSolutionValid()) return {};
  const WCSSolution& solution = frame->plateSolution();
  const SkyPosition sky = solution.PixelToSky(x, y);
  CatalogStar* star = FindNearestCatalogStar(stars, sky.ra, sky.dec, frame->pixelScale());
  if (!star) return {};
  const PixelPosition at = solution.SkyToPixel(star->ra, star->dec);
  return {star, std::hypot(at.x - x, at.y - y)};
}

}  // namespace

StarCatalog::StarCatalog(RunStatusPort* status, RunFramesPort* frames)
    : status(status), frames(frames) {}

CatalogStar& StarCatalog::AddStar(std::string_view id, std::string_view id2, double ra, double dec,
                                  double magnitude, const BandMagnitudes& bands, std::int16_t kind,
                                  std::uint16_t flags) {
  CatalogStar& star = stars.emplace_back();
  CopyId(star.id, id);
  CopyId(star.id2, id2);
  star.ra = ra;
  star.dec = dec;
  star.magnitude = magnitude;
  for (int slot = 0; slot < kBandSlots; ++slot) star.SetBand(slot, bands.value[slot]);
  star.kind = kind;
  star.flags = flags;
  star.pixelX = star.pixelY = -1;
  return star;
}

CatalogStar& StarCatalog::AddStarForBand(double ra, double dec, double min, double max,
                                         double fallback, const BandMagnitudes& bands,
                                         int bandIndex, std::int16_t kind) {
  // U is cleared in a copy before the band is looked up, so choosing U gives 0 and the caller's
  // magnitudes stay unchanged.
  BandMagnitudes stored = bands;
  stored.value[kSlotU] = 0.0;
  const double selected = BandMagnitude(stored, bandIndex, kind);
  std::uint16_t flags = kStarFromCatalog;
  double magnitude = fallback;
  // With limits 9 to 20, a magnitude of 12.3 is stored and flagged; 21.0 gives way to fallback,
  // and the star is left out of the photometry list but stays usable.
  if (selected >= min && selected <= max) {
    magnitude = selected;
    flags |= kStarInMagnitudeLimits;
  }
  if (stored.value[kSlotB] > 0 && stored.value[kSlotV] > 0) flags |= kStarHasBV;
  if (stored.value[kSlotBP] > 0 && stored.value[kSlotG] > 0) flags |= kStarHasGaiaColour;
  return AddStar({}, {}, ra, dec, magnitude, stored, kind, flags);
}

void StarCatalog::RebuildLists() {
  FilterCatalogStarsByFlags(stars, photometryStars, kStarInMagnitudeLimits);
  FilterCatalogStarsByFlags(stars, usableStars, kStarFromCatalog);
}

// The pointer lists go first, so neither refers to a star that is gone.
void StarCatalog::Clear() {
  photometryStars.clear();
  usableStars.clear();
  ClearCatalogStarList(stars);
}

// Any list will do, not just this catalog's own; only frames is used from the catalog.
NearestCatalogStar StarCatalog::FindNearestStarToPixel(const CatalogStarRefs& list, double x,
                                                       double y) const {
  return NearestToPixel(frames, list, x, y);
}

NearestCatalogStar StarCatalog::FindNearestStarToPixel(CatalogStarList& list, double x,
                                                       double y) const {
  return NearestToPixel(frames, list, x, y);
}
