#pragma once
// Photometry sets written as an AAVSO extended file: the seven header lines, then one record a
// photometry entry with its comparison and check stars, airmass, date kind and notes; and the
// settings record of the export window with its file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photometry/photo_set.h"

struct AavsoExportSettings {
  std::string obsCode;
  std::string starId;
  std::string chartId;
  std::string customNotes = "<Replace with custom notes here>";
  bool includeAirmass = false;
  double longitude = 0.0;  // absolute values; the signs are north and east
  double latitude = 0.0;
  double ra = 0.0;  // the star's, degrees
  double dec = 0.0;
  bool north = false;
  bool east = false;
  std::string filter;
  std::int32_t dateKind = 0;    // 0 JD, 1 HJD
  std::int32_t filterMode = 0;  // 0 each set's, 1 the override
  bool chartOverride = false;
  bool addNotes = false;
  bool encodeNotes = false;   // non-AAVSO stars into NOTES
  bool encodeFields = false;  // non-AAVSO stars into CNAME and KNAME
};

inline constexpr std::size_t kAavsoExportSettingsBytes = 3432;
// Version word 0x20003 and the record.
std::vector<unsigned char> AavsoExportSettingsFileBytes(const AavsoExportSettings& s);
// Versions 0x20003 and 0x20001; the defaults for anything else.
AavsoExportSettings ReadAavsoExportSettings(std::span<const unsigned char> file);

// The refusal of the export's checks, in the order they are made; nothing when all pass.
std::optional<std::string> AavsoExportRefusal(const AavsoExportSettings& s);

// The FILT and CHART texts of a set.
std::string AavsoSetFilter(const PhotoSet& set, const AavsoExportSettings& s);
std::string AavsoSetChart(const PhotoSet& set, const AavsoExportSettings& s);

std::string AavsoExtendedRecord(const PhotoSet& set, const PhotoEntry& entry,
                                const AavsoExportSettings& s, std::string_view filter,
                                std::string_view chart);
// The whole file: the header, then the records of every set with metadata.
std::string AavsoExtendedText(std::span<const PhotoSet* const> sets, const AavsoExportSettings& s,
                              std::string_view version);

struct AavsoStarFields {
  std::string name = "na";
  std::string magnitude = "na";
  bool nonAavso = false;
};
AavsoStarFields FormatAavsoStarFields(const CompStarEntry& star, double z,
                                      const AavsoExportSettings& s);

// The heliocentric Julian Date of jd for a star at ra, dec (degrees).
double AavsoHeliocentricJd(double jd, double ra, double dec);
