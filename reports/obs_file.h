#pragma once
// The .obs observation file: a version word, a record count, then the records, each with its
// comparison stars. Writes the current version; reads it and the seven older ones.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/binary_io.h"
#include "reports/obs_record.h"

class StarCatalog;
struct StarCatalogSettings;

inline constexpr std::int32_t kObsFileVersion = 0x20006;
inline constexpr std::int32_t kObsFileOldestVersion = 0x1ffff;
// Records of this version and later carry a comparison-star count.
inline constexpr std::int32_t kObsFileFirstStarVersion = 0x20004;
// A larger count reads as no list, so no more are written.
inline constexpr std::int32_t kMaxStoredCompStars = 9999;

// The record, its star count (0 without a list) and its first kMaxStoredCompStars stars.
void WriteObsRecord(const ObsRecord& record, ByteWriter& out);
std::vector<unsigned char> EncodeObsFile(std::span<const ObsRecord> records);
// Replaces the file only once every byte is written.
bool WriteObsFile(std::string_view path, std::span<const ObsRecord> records);

// The codes given to a record read without a band code.
struct ObsBandDefaults {
  std::int16_t band = kObsCodeNotSet;
  std::int16_t band2 = kObsCodeNotSet;
  std::int16_t catalog = kObsCodeNotSet;
};
// By the settings' choices, for no particular image.
ObsBandDefaults ObsBandDefaultsFor(const StarCatalogSettings& settings,
                                   const StarCatalog& mainCatalog);

// Reads one record stored in version (kObsFileOldestVersion to kObsFileVersion), appends it in
// the current layout and gives it the default codes when its band code is not set. False, with
// nothing appended, when the bytes end within the record or the version is unknown.
bool ReadObsRecordVersioned(const ObsBandDefaults& defaults, ObsRecordList& list,
                            std::int32_t version, ByteReader& in);
// A record of version 0x20002, appended with its codes not set.
bool ReadObsRecordOld(ObsRecordList& list, ByteReader& in);

// Appends the file's records to list. False when the file cannot be read (a box unless silent)
// or its version is unknown (a box); a file that ends early keeps the records read so far.
// The codes of records without them come from the star-catalog settings on disk.
bool ReadObsFile(std::string_view path, const StarCatalog& mainCatalog, ObsRecordList& list,
                 bool silent);
