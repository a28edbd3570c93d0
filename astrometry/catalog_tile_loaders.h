#pragma once
// The loaders of the offline tiled catalogs: the tiles the first frame can touch are read one
// after another under the generic progress window, and every record on the frame becomes a
// catalog star. Stars added before a failure or a cancel stay in the catalog.

#include <string>
#include <string_view>

#include "astrometry/catalog_tile_stars.h"

class RunFramesPort;
class RunStatusPort;
class StarCatalog;

enum TileLoadResult : int { kTileLoadDone = 0, kTileLoadCancelled = 1, kTileLoadFailed = 2 };

// The declination range is the frame's; only APASS and CMC15 check their coverage with it.
TileLoadResult LoadApassCatalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude);
TileLoadResult LoadAtlasCatalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude);
TileLoadResult LoadCmc15Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude);
TileLoadResult LoadGaiaEdr3Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                   std::string_view root, double minDec, double maxDec,
                                   StarCatalog& catalog, double minMagnitude, double maxMagnitude);
TileLoadResult LoadGaiaDr2Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                  std::string_view root, StarCatalog& catalog, double minMagnitude,
                                  double maxMagnitude);

// One tile each; false ends the load. A tile that cannot be read is reported to the main
// dialog's window, except a missing APASS tile, which is skipped.
bool ReadApassTile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target);
bool ReadAtlasTile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target);
bool ReadCmc15Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target);
bool ReadGaiaEdr3Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                      const TileTarget& target);
bool ReadGaiaDr2Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                     const TileTarget& target);
