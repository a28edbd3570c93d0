#pragma once
// The rows of the Fast Tracker Results list: the columns, each row's texts, the sort keys by
// column, the coloured confidence cells and the counter text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tracker/fast_track_record.h"

namespace review {

inline constexpr int kFastTrackColumns = 16;
inline constexpr int kFastTrackConfidenceColumn = 14;
inline constexpr int kFastTrackDistanceColumn = 15;

struct FastTrackColumn {
  const char* heading;
  int width;
};
extern const std::array<FastTrackColumn, kFastTrackColumns> kFastTrackColumnTable;

using FastTrackRowTexts = std::array<std::string, kFastTrackColumns>;
// With a satellite text and matches, the satellite's values fill columns 3 to 8; else the known
// object's; else "---".
FastTrackRowTexts MakeFastTrackRowTexts(const FastTrackRecord& track);

// Below 0 when a sorts before b in the column, ascending.
int CompareFastTrackRows(const FastTrackRecord& a, const FastTrackRecord& b, int column);

// "Track %i/%i".
std::string FastTrackCounterText(int index, int count);

// The Confidence cell's background (0x00BBGGRR) with black text, when colouring is on and the
// class is computed; none for every other cell.
std::optional<std::uint32_t> FastTrackConfidenceBackground(std::int32_t confidenceClass, int column,
                                                           bool colorize);

}  // namespace review
