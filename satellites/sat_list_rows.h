#pragma once
// The rows of the Satellite List and Top Matches lists: columns, each row's texts and the sort
// keys by column.

#include <array>
#include <string>
#include <string_view>

#include "satellites/sat_entry.h"

inline constexpr int kSatListColumns = 11;
inline constexpr int kSatTopMatchColumns = 9;

struct SatListColumn {
  const char* heading;
  int width;
};
extern const std::array<SatListColumn, kSatListColumns> kSatListColumnTable;
extern const std::array<SatListColumn, kSatTopMatchColumns> kSatTopMatchColumnTable;

using SatListRowTexts = std::array<std::string, kSatListColumns>;
using SatTopMatchRowTexts = std::array<std::string, kSatTopMatchColumns>;

SatListRowTexts MakeSatListRowTexts(const SatEntry& entry);
SatTopMatchRowTexts MakeSatTopMatchRowTexts(const SatEntry& entry);

// Below 0 when a sorts before b in the column, ascending.
int CompareSatListRows(const SatEntry& a, const SatEntry& b, int column);
int CompareSatTopMatchRows(const SatEntry& a, const SatEntry& b, int column);

// The UTC date of a time64 epoch, "%i-%02i-%02i".
std::string SatEpochDateText(double epochSeconds);
// "E %.1f" for a time offset of zero or more seconds, "L %.1f" of its size when negative.
std::string SatTimeOffsetText(double seconds);
// The name without one trailing LF and a CR before it, or without a lone trailing CR.
std::string_view SatNameWithoutLineEnd(std::string_view name);
