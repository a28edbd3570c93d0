/*
 * Converts the catalog settings to and from a fixed-size binary record, loads and saves them in
 * the data folder, and answers which local path and epoch the selected catalog has. Loading
 * decodes the settings file or, if it is missing, imports the older VizieR file.
 * EncodeStarCatalogSettingsFile and ReadRecord walk the same fields in the same order, so a change
 * to one needs the same change in the other. The decoders check the length up front, because the
 * field reads after that are unchecked.
 */
#include "astrometry/star_catalog_settings.h"

#include <array>

#include "astrometry/catalog_star.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "platform/message_box.h"

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kServerTextBytes = 1024;
// The texts take 6 x 4096 + 1024 = 25600 bytes and the five flags 5 more; these three put the
// first double at 25608, a multiple of 8.
constexpr std::size_t kAfterFlags = 3;
// Skipped when read and zeroed when written: it spans bytes 25645 to 42064, where the
// minimum-count fields start.
constexpr std::size_t kAfterZeroPoints = 16419;
// Fills the record from 42084 to 42088 bytes, the size the decoder demands.
constexpr std::size_t kTail = 4;
// The ignored tail of vizier_conf.dat.
constexpr std::size_t kVizierConfTail = 8;

// The offline copies in their order in the record.
template <typename Settings>
auto Paths(Settings& s) {
  // Shared by reading and writing, so both use one order. Reordering it would assign the paths in
  // existing files to the wrong catalogs.
  return std::array{&s.cmc15Path,   &s.apassPath, &s.ucac4Path,
                    &s.gaiaDr2Path, &s.atlasPath, &s.gaiaEdr3Path};
}

bool ReadFlag(ByteReader& r) {
  return *r.Byte() != 0;
}

// Needs a whole record left in the reader, since each optional is dereferenced without a test.
void ReadRecord(ByteReader& r, StarCatalogSettings& s) {
  for (std::string* path : Paths(s)) ReadTextField(r, kPathBytes, *path);
  ReadTextField(r, kServerTextBytes, s.vizierServerText);
  r.Skip(1);  // valid, set by the reader
  s.autoLoad = ReadFlag(r);
  s.useMagnitudeLimits = ReadFlag(r);
  s.online = ReadFlag(r);
  s.brightestPerRegion = ReadFlag(r);
  r.Skip(kAfterFlags);
  s.minMagnitude = *r.Double();
  s.maxMagnitude = *r.Double();
  s.regionSize = *r.Int32();
  s.catalogIndex = *r.Int32();
  s.bandIndex = *r.Int32();
  s.filterIndex = *r.Int32();
  s.vizierServer = *r.Int32();
  s.zeroPointsFromGlobalSolution = ReadFlag(r);
  r.Skip(kAfterZeroPoints);
  s.noMinimumStarCount = *r.Int32();
  s.minimumStarCount = *r.Int32();
  s.noLocalFitAstrometry = *r.Int32();
  s.noGlobalFallback = *r.Int32();
  s.useComparisonInstrumental = ReadFlag(r);
  s.bandFromImageHeader = ReadFlag(r);
  s.noThirdOrderSolutions = ReadFlag(r);
  s.keepSolutionWhenModified = ReadFlag(r);
}

// Catalog and band index of the two catalogs the older file knows.
void SelectUcac4OrGaiaDr2(StarCatalogSettings& s, bool gaia) {
  // The band index counts within the chosen catalog's list, so it has to change together with the
  // catalog.
  s.catalogIndex = gaia ? kCatalogGaiaDr2 : kCatalogUcac4;
  s.bandIndex = gaia ? 0 : 1;
}

}  // namespace

std::vector<unsigned char> EncodeStarCatalogSettingsFile(const StarCatalogSettings& s) {
  ByteWriter w;
  w.Int32(kStarCatalogSettingsVersion);
  for (const std::string* path : Paths(s)) WriteTextField(w, *path, kPathBytes);
  WriteTextField(w, s.vizierServerText, kServerTextBytes);
  for (bool flag : {s.valid, s.autoLoad, s.useMagnitudeLimits, s.online, s.brightestPerRegion})
    w.Byte(flag);
  w.Zeros(kAfterFlags);
  w.Double(s.minMagnitude);
  w.Double(s.maxMagnitude);
  for (std::int32_t v : {s.regionSize, s.catalogIndex, s.bandIndex, s.filterIndex, s.vizierServer})
    w.Int32(v);
  w.Byte(s.zeroPointsFromGlobalSolution);
  w.Zeros(kAfterZeroPoints);
  for (std::int32_t v :
       {s.noMinimumStarCount, s.minimumStarCount, s.noLocalFitAstrometry, s.noGlobalFallback})
    w.Int32(v);
  for (bool flag : {s.useComparisonInstrumental, s.bandFromImageHeader, s.noThirdOrderSolutions,
                    s.keepSolutionWhenModified})
    w.Byte(flag);
  w.Zeros(kTail);
  return w.Take();
}

std::optional<StarCatalogSettings> DecodeStarCatalogSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  // An input too short for the version word gives an empty optional, which equals neither version
  // and is rejected here.
  if (version != kStarCatalogSettingsVersion && version != kStarCatalogSettingsOlderVersion)
    return std::nullopt;
  // The version word is already consumed, so a file needs 4 + 42088 = 42092 bytes; a longer one is
  // accepted.
  if (r.remaining() < kStarCatalogSettingsBytes) return std::nullopt;
  StarCatalogSettings s;
  ReadRecord(r, s);
  // The older version does not define these two fields, so whatever its bytes hold is discarded.
  if (version == kStarCatalogSettingsOlderVersion) s.noMinimumStarCount = s.minimumStarCount = 0;
  s.valid = true;
  return s;
}

bool DecodeVizierConf(std::span<const unsigned char> bytes, StarCatalogSettings& settings) {
  ByteReader r(bytes);
  // The version must be read first, as remaining() is compared with the size less those 4 bytes.
  // Nothing in settings has changed yet when this fails.
  if (r.Int32() != kVizierConfVersion || r.remaining() < kVizierConfBytes - 4) return false;
  StarCatalogSettings& s = settings;
  s.vizierServer = *r.Int32();
  SelectUcac4OrGaiaDr2(s, *r.Int32() != 0);
  ReadTextField(r, kPathBytes, s.ucac4Path);
  ReadTextField(r, kPathBytes, s.gaiaDr2Path);
  s.useMagnitudeLimits = ReadFlag(r);
  s.brightestPerRegion = ReadFlag(r);
  s.autoLoad = ReadFlag(r);
  const std::int32_t access = *r.Int32();
  // Access 1 or 2 overrides the catalog chosen above: 2 selects Gaia DR2 even if the earlier word
  // was 0. Access 0 means online and keeps the earlier choice.
  if (access == 1 || access == 2) SelectUcac4OrGaiaDr2(s, access == 2);
  s.online = access == 0;
  s.minMagnitude = *r.Double();
  s.maxMagnitude = *r.Double();
  s.regionSize = *r.Int32();
  r.Skip(kVizierConfTail);
  s.valid = true;
  return true;
}

bool LoadStarCatalogSettings(StarCatalogSettings& settings) {
  // Resetting first means every failure below leaves the defaults, not the caller's former values.
  settings = StarCatalogSettings{};
  const std::string path = DataFolderFile(kStarCatalogSettingsFile);
  if (path.empty()) return false;
  // Only a missing file leads to the older one; a file that exists but cannot be read or decoded
  // gives false.
  if (!FileExists(path)) return ImportVizierConf(settings);
  const auto bytes = ReadFileHead(path, 4 + kStarCatalogSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodeStarCatalogSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool ImportVizierConf(StarCatalogSettings& settings) {
  const std::string path = DataFolderFile(kVizierConfFile);
  if (path.empty()) return false;
  // Unlike kStarCatalogSettingsBytes, this size already includes the version word.
  const auto bytes = ReadFileHead(path, kVizierConfBytes);
  return bytes && DecodeVizierConf(*bytes, settings);
}

// Writes the newer version whichever was loaded. Once the file exists, LoadStarCatalogSettings no
// longer looks at the VizieR file.
bool SaveStarCatalogSettings(const StarCatalogSettings& settings) {
  const std::string path = DataFolderFile(kStarCatalogSettingsFile);
  return !path.empty() && WriteFileAtomic(path, EncodeStarCatalogSettingsFile(settings));
}

std::string LocalCatalogPath(const StarCatalogSettings& settings) {
  switch (settings.catalogIndex) {
    case kCatalogCmc15:
      return settings.cmc15Path;
    case kCatalogApass:
      return settings.apassPath;
    case kCatalogUcac4:
      return settings.ucac4Path;
    case kCatalogGaiaDr2:
      return settings.gaiaDr2Path;
    case kCatalogGaiaEdr3:
      return settings.gaiaEdr3Path;
    case kCatalogAtlas:
      return settings.atlasPath;
    default:
      return {};
  }
}

// Checks only that a path is set, not that anything exists there. Default settings give false,
// being neither valid nor offline.
bool LocalCatalogSetUp(const StarCatalogSettings& settings) {
  return settings.valid && !settings.online && !LocalCatalogPath(settings).empty();
}

std::int64_t GetCatalogEpoch(const StarCatalogSettings& settings) {
  switch (settings.catalogIndex) {
    case kCatalogUcac4:
    case kCatalogCmc15:
    case kCatalogApass:
    case kCatalogAtlas:
      // Noon Terrestrial Time on 1 January 2000 is 11:58:55.816 UTC, given here to the whole
      // second.
      return MakeTime64Utc(2000, 1, 1, 11, 58, 55);
    case kCatalogGaiaDr2:
      // The one catalog whose epoch depends on access, so online must be settled before this is
      // called.
      return settings.online ? MakeTime64Utc(2000, 1, 1, 11, 58, 55)
                             : MakeTime64Utc(2015, 6, 1, 12, 0, 0);
    case kCatalogGaiaEdr3:
      return MakeTime64Utc(2016, 1, 1, 12, 0, 0);
    default:
      platform::MessageBox(platform::WindowHandle{},
                           "GetCatalogEpoch: A handler for this catalog was not found", "Error",
                           platform::MB_OK);
      // As a time, 0 is the start of 1970, so callers must not compute star motions from it.
      return 0;
  }
}
