#pragma once
// The rows of the track viewer's list: which tracks of a dataset it lists, their texts and
// Conf colours, and the column comparison.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "review/dataset_entry.h"

namespace review {

constexpr int kDatasetTrackColumns = 6;

struct DatasetTrackColumn {
  const char* heading;
  int width;
};
inline constexpr std::array<DatasetTrackColumn, kDatasetTrackColumns> kDatasetTrackColumnTable = {{
    {"No", 40},
    {"Spd", 50},
    {"PA", 50},
    {"Conf", 50},
    {"ObjNum", 75},
    {"ObjName", 80},
}};

struct DatasetTrackFilter {
  int minimumConfidence = 0;
  bool showKnown = true;
  bool showUnknown = true;
};

// List "all" in its order without the rows the filter hides.
std::vector<DatasetTrackRow> VisibleTrackRows(const DatasetEntry& entry,
                                              const DatasetTrackFilter& filter);

using DatasetTrackRowTexts = std::array<std::string, kDatasetTrackColumns>;
// Column 0 is the list row index + 1.
DatasetTrackRowTexts MakeDatasetTrackRowTexts(const DatasetTrackRow& row, int listIndex);

// The Conf cell's background (COLORREF) for confidence 1 to 4; none for other values and cells.
std::optional<std::uint32_t> DatasetTrackConfidenceBackground(std::int32_t confidence, int column);

// The distance of a position angle from 0 degrees (350 and 10 both give 10).
double PositionAngleDistance(double pa);
// -1, 0 or 1 by the column's rule.
int CompareDatasetTrackRows(const DatasetTrackRow& a, const DatasetTrackRow& b, int column);

}  // namespace review
