/*
 * Fills a star catalog for the first loaded frame. LoadCatalog checks the settings, clears the
 * catalog, builds a query from the frame's position, size and date, and passes it to VizieR or to
 * LoadOffline. The stars that come back are reduced to the frame before the lists are rebuilt and
 * the photometry stars counted. A failing tile reader is reported by LoadOffline first, and
 * LoadCatalog then adds its general text.
 */
#include "astrometry/catalog_loading.h"

#include <algorithm>

#include "astrometry/catalog_reduction.h"
#include "astrometry/catalog_star_list.h"
#include "astrometry/catalog_tile_loaders.h"
#include "astrometry/ucac4_zone_reader.h"
#include "astrometry/vizier_rows.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "foundation/time_conversions.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

// A year of 365.25 days, the unit of the time between catalog epoch and observation.
constexpr double kSecondsPerYear = 365.25 * 86400.0;
constexpr int kMinRegion = 5;
constexpr int kMaxRegion = 1000;
constexpr int kDefaultMinimumStars = 5;

// What differs between the tile catalogs, so that LoadOffline needs one call for all of them.
struct OfflineReader {
  // After the root come the declination bounds, and after the catalog the magnitude limits.
  TileLoadResult (*load)(RunStatusPort&, const RunFramesPort&, std::string_view, double, double,
                         StarCatalog&, double, double);
  // A pointer to member names the settings field without a settings object; LoadOffline applies it
  // to the catalog at hand.
  const std::string StarCatalogSettings::*path;
  const char* failure;
};

// Drops the two declination bounds, which LoadGaiaDr2Catalog doesn't take, so that it fits
// OfflineReader::load.
TileLoadResult LoadGaiaDr2(RunStatusPort& status, const RunFramesPort& frames,
                           std::string_view root, double, double, StarCatalog& catalog, double min,
                           double max) {
  return LoadGaiaDr2Catalog(status, frames, root, catalog, min, max);
}

// UCAC4 has no entry because LoadOffline handles it before asking here.
std::optional<OfflineReader> TileReader(int catalogIndex) {
  switch (catalogIndex) {
    case kCatalogCmc15:
      return OfflineReader{LoadCmc15Catalog, &StarCatalogSettings::cmc15Path,
                           "Unable to extract stars from local CMC15 catalog"};
    case kCatalogApass:
      return OfflineReader{LoadApassCatalog, &StarCatalogSettings::apassPath,
                           "Unable to extract stars from local APASS catalog"};
    case kCatalogGaiaDr2:
      return OfflineReader{LoadGaiaDr2, &StarCatalogSettings::gaiaDr2Path,
                           "Unable to extract stars from local GAIA2 catalog"};
    case kCatalogGaiaEdr3:
      return OfflineReader{LoadGaiaEdr3Catalog, &StarCatalogSettings::gaiaEdr3Path,
                           "Unable to extract stars from local Gaia EDR3 catalog"};
    case kCatalogAtlas:
      return OfflineReader{LoadAtlasCatalog, &StarCatalogSettings::atlasPath,
                           "Unable to extract stars from local ATLAS catalog"};
    default:
      return std::nullopt;
  }
}

std::optional<CatalogQuery> BuildQuery(const StarCatalog& catalog, const ImgFrame& frame,
                                       double min, double max) {
  const std::optional<SkyPosition> centre = GetImageCenterRADec(frame);
  if (!centre) return std::nullopt;
  // The farthest distance from the centre in arcseconds. The query takes twice that in degrees:
  // 1800 gives 2 * 1800 / 3600 = 1. Without a distance the size is 0.
  const std::optional<double> reach = GetMaxDistanceFromPoint(frame, centre->ra, centre->dec);
  const FitsDateParts& t = frame.dateParts();
  const std::int64_t observed = MakeTime64Utc(t.year, t.month, t.day, t.hour, t.minute, t.second);
  // The query takes the time from this epoch to the observation in years, negative for an
  // observation before the epoch.
  const std::int64_t epoch = GetCatalogEpoch(catalog.settings);
  return CatalogQuery{&frame,
                      centre->ra,
                      centre->dec,
                      2.0 * reach.value_or(0.0) / 3600.0,
                      static_cast<double>(observed - epoch) / kSecondsPerYear,
                      min,
                      max};
}

void Reduce(StarCatalog& catalog, const ImgFrame& frame) {
  const StarCatalogSettings& s = catalog.settings;
  std::optional<int> region;
  // Keeps the cell size within 5 to 1000 pixels: 3 acts as 5, 5000 as 1000. Left empty, region
  // turns the choice by cells off.
  if (s.brightestPerRegion) region = std::clamp(s.regionSize, kMinRegion, kMaxRegion);
  ReduceCatalogStars(*catalog.status, catalog.stars, frame.plateSolution(), frame.width(),
                     frame.height(), region);
}

}  // namespace

bool LoadOffline(StarCatalog& catalog, const CatalogQuery& query) {
  if (!catalog.status || !catalog.frames || !query.frame) return false;
  const int index = catalog.settings.catalogIndex;
  // UCAC4 needs the whole query, not just bounds and limits, and has its own reader.
  if (index == kCatalogUcac4) return LoadUcac4Offline(catalog, query);
  const std::optional<OfflineReader> reader = TileReader(index);
  if (!reader) return false;
  const RADecBounds bounds = GetImageRADecBounds(*query.frame).value_or(RADecBounds{});
  // The arrow binds tighter than the member pointer operator, so the path is
  // settings.*(reader->path).
  const TileLoadResult result =
      reader->load(*catalog.status, *catalog.frames, catalog.settings.*reader->path, bounds.decMin,
                   bounds.decMax, catalog, query.minMagnitude, query.maxMagnitude);
  if (result == kTileLoadDone) return true;
  catalog.status->ShowInfo(result == kTileLoadCancelled ? "Load catalog aborted" : reader->failure);
  return false;
}

bool LoadCatalog(StarCatalog& catalog) {
  if (!catalog.status || !catalog.frames) return false;
  const StarCatalogSettings& s = catalog.settings;
  if (!s.valid) {
    catalog.status->ShowInfo(
        "LoadCatalog: Please update star catalog settings (Settings->Star Catalog)");
    return false;
  }
  // The limits used when the settings set none.
  double min = 0.0, max = 31.0;
  if (s.useMagnitudeLimits) {
    min = std::clamp(s.minMagnitude, 0.0, 99.0);
    max = std::clamp(s.maxMagnitude, 0.0, 99.0);
  }
  // Looked up before Clear, so that without a frame the catalog keeps its stars.
  const ImgFrame* frame = catalog.frames->FirstFrame();
  if (!frame) return false;
  catalog.Clear();
  const std::optional<CatalogQuery> query = BuildQuery(catalog, *frame, min, max);
  // A frame without a centre gives no query, which counts as a failed load.
  const bool loaded =
      query && (s.online ? LoadFromVizier(catalog, *query) : LoadOffline(catalog, *query));
  if (!loaded) {
    catalog.status->ShowInfo("LoadCatalog: Failed to load star catalog");
    return false;
  }
  // Must come before RebuildLists, so that the lists and the count below see only the stars that
  // are left.
  Reduce(catalog, *frame);
  catalog.RebuildLists();
  const int minimum = s.minimumStarCount == 0 ? kDefaultMinimumStars : s.minimumStarCount;
  const auto found = static_cast<int>(catalog.photometryStars.size());
  // The stars stay in the catalog when the count is too low; only the result says that the load
  // failed.
  if (!s.noMinimumStarCount && found < minimum) {
    catalog.status->ShowInfo(PrintfText("%i star(s) returned -- calibration aborted", found));
    return false;
  }
  return true;
}
