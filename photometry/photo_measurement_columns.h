#pragma once
// What the Photometry Measurements window shows of a set's entries: its 24 column kinds, the
// column settings file, each cell's text, the sort order of a column and the CSV export lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "photometry/photo_entry.h"

inline constexpr int kMeasurementColumnCount = 24;
inline constexpr std::size_t kMeasurementColumnBytes = 80;
inline constexpr std::int32_t kMeasurementColumnsVersion = 0x1FFFF;

struct MeasurementColumn {
  std::string title;  // up to 63 characters
  bool visible = true;
  std::int32_t spareWidth = 0;
  std::int32_t position = -1;  // list position at the last build
  std::int32_t width = 0;
};
using MeasurementColumns = std::array<MeasurementColumn, kMeasurementColumnCount>;

MeasurementColumns DefaultMeasurementColumns();
// The "Columns" menu command of a kind; 0 for "Num", which the menu cannot hide.
int MeasurementColumnCommand(int kind);
// The kind a "Columns" command toggles; -1 for any other command.
int MeasurementColumnOfCommand(int command);

// In the data folder.
std::string MeasurementColumnsPath();
// Nothing unless the file holds version 0x1FFFF, count 24 and all 24 records.
std::optional<MeasurementColumns> ReadMeasurementColumns(const std::string& path);
bool WriteMeasurementColumns(const std::string& path, const MeasurementColumns& columns);

// Gives each visible kind the next list position (-1 for the hidden ones); the count shown.
int AssignColumnPositions(MeasurementColumns& columns);

// Fills hjd from jd and the Sun at the entry's date and whole hour, unless it is positive.
void EnsureEntryHjd(PhotoEntry& entry);

// The cell of a kind (the HJD computed first); "Num" shows rowNumber.
std::string MeasurementCellText(PhotoEntry& entry, int kind);
// -1, 0 or 1 by the kind's sort key; unordered numbers give 1.
int CompareMeasurementEntries(const PhotoEntry& a, const PhotoEntry& b, int kind);

std::string_view MeasurementCsvHeader();
// One CSV line without its line end.
std::string MeasurementCsvLine(PhotoEntry& entry);
// ".csv" is appended unless the path's first ".csv" ends it.
std::string MeasurementCsvPath(std::string path);
