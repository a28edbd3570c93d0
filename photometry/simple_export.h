#pragma once
// The two plain-text exports of every photometry set: the date, magnitude and error table, and
// the fixed-column photometry report with its header of persons and telescope.

#include <cstdint>
#include <string>
#include <string_view>

#include "photometry/photo_set.h"

struct Observatory;
struct ReportPersons;

inline constexpr std::string_view kSimpleExportSettingsFile = "/settings_export_simple.dat";
inline constexpr std::int32_t kSimpleExportVersion = 0x20000;
inline constexpr std::int32_t kSimpleExportOldVersion = 0x1ffff;

struct SimpleExportSettings {
  std::uint8_t applyOffsets = 1;
  std::uint8_t normalizedMag = 0;
  std::int32_t delimiter = 0;  // 0 tab, 1 space, 2 comma
  std::int32_t dateForm = 0;   // 0 JD, 1 HJD, 2 Unix seconds
};

// Defaults when the file is missing or of another version; the old version holds only the
// delimiter and the date form.
SimpleExportSettings LoadSimpleExportSettings();
bool SaveSimpleExportSettings(const SimpleExportSettings& settings);

inline constexpr std::string_view kNoSetsText = "No sets to be exported";
inline constexpr std::string_view kFirstSetInvalidText = "First set is invalid";
// The refusal text, empty when the sets can be exported.
std::string CheckSetsForExport(const PhotoSetList& sets);

std::string SimpleExportDateText(const PhotoEntry& entry, int dateForm);
// One row; empty for an unknown delimiter.
std::string SimpleExportRow(const PhotoSet& set, const PhotoEntry& entry,
                            const SimpleExportSettings& settings);
std::string SimpleExportText(const PhotoSetList& sets, const SimpleExportSettings& settings);

std::string PhotReportRow(const PhotoSet& set, const PhotoEntry& entry);
std::string PhotReportText(const PhotoSetList& sets, const ReportPersons& persons,
                           const Observatory& observatory);

// ".txt" appended unless the first ".txt" (any case) ends the name.
std::string TextExportPath(std::string_view chosen);
