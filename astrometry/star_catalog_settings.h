#pragma once
// The choice of catalog, its access and limits: a 42088-byte record stored whole in
// settings_starcatalog.dat in the data folder (version word first).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kStarCatalogSettingsBytes = 42088;
inline constexpr std::int32_t kStarCatalogSettingsVersion = 0x20002;
// Without the minimum-count fields.
inline constexpr std::int32_t kStarCatalogSettingsOlderVersion = 0x20001;
inline constexpr const char* kStarCatalogSettingsFile = "/settings_starcatalog.dat";
// The older settings of the VizieR access, imported when the settings file is missing.
inline constexpr const char* kVizierConfFile = "/vizier_conf.dat";
inline constexpr std::int32_t kVizierConfVersion = 0x20007;
inline constexpr std::size_t kVizierConfBytes = 8239;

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

  bool operator==(const StarCatalogSettings&) const = default;
};

std::vector<unsigned char> EncodeStarCatalogSettingsFile(const StarCatalogSettings& settings);
// The record of a 0x20001 or 0x20002 file, marked valid; nothing for another version or a
// short file.
std::optional<StarCatalogSettings> DecodeStarCatalogSettingsFile(
    std::span<const unsigned char> bytes);
// The fields a vizier_conf.dat file holds, over settings, marked valid; false for another
// version or a short file (settings then as they were).
bool DecodeVizierConf(std::span<const unsigned char> bytes, StarCatalogSettings& settings);

// The defaults, then the settings file of the data folder, or without one the older file.
// False (with the defaults) when neither could be read.
bool LoadStarCatalogSettings(StarCatalogSettings& settings);
bool ImportVizierConf(StarCatalogSettings& settings);
bool SaveStarCatalogSettings(const StarCatalogSettings& settings);

// The path of the selected catalog's local copy; empty when none is set or the catalog is
// unknown.
std::string LocalCatalogPath(const StarCatalogSettings& settings);
// The selected catalog is read from a local copy, not the online service.
bool LocalCatalogSetUp(const StarCatalogSettings& settings);

// The reference epoch of the selected catalog, seconds since 1970 (UTC); 0 after an error box
// for an unknown catalog.
std::int64_t GetCatalogEpoch(const StarCatalogSettings& settings);
