#pragma once
// The choice of catalog, its access and limits: a 42088-byte record stored whole in
// settings_starcatalog.dat in the data folder (version word first).

#include <cstdint>
#include <string>

inline constexpr std::size_t kStarCatalogSettingsBytes = 42088;

struct StarCatalogSettings {
  std::string cmc15Path, apassPath, ucac4Path, gaiaDr2Path, atlasPath, gaiaEdr3Path;
  std::string vizierServerText;
  bool valid = false;
  bool autoLoad = false;
  bool useMagnitudeLimits = true;
  bool online = true;
  bool brightestPerRegion = true;
  double minMagnitude = 9.0;
  double maxMagnitude = 20.0;
  std::int32_t regionSize = 25;   // pixels
  std::int32_t catalogIndex = 2;  // CatalogKind
  std::int32_t bandIndex = 1;     // within the catalog's band list
  std::int32_t filterIndex = 0;   // image filter code minus 100
  std::int32_t vizierServer = 0;  // 0 to 8
  bool zeroPointsFromGlobalSolution = false;
  std::int32_t noMinimumStarCount = 0;
  std::int32_t minimumStarCount = 0;  // 0 means 5
  std::int32_t noLocalFitAstrometry = 0;
  std::int32_t noGlobalFallback = 0;
  bool useComparisonInstrumental = false;
  bool bandFromImageHeader = false;
  bool noThirdOrderSolutions = false;
  bool keepSolutionWhenModified = false;
};
