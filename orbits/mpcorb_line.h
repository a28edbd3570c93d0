#pragma once
// One line of MPCORB.DAT (the Minor Planet Center's one-line element format, also written by
// Find_Orb) as an OrbitRecord. Columns are counted from 1.

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"

struct PackedEpoch {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Five characters such as "K239D": century letter, two year digits, month and day characters
// (digits 0-9, letters A-Z or a-z for 10-35). Nothing when the century or month character is
// neither, the year is outside 1950-9999 or the month outside 1-12; the day is not tested
// (any other character gives day 0).
std::optional<PackedEpoch> DecodePackedEpoch(std::string_view packed);

// The record of a line (kind given, position not valid, epoch Julian Date 0); nothing for a
// line whose epoch, eccentricity (0.00001 to 0.99995) or mean anomaly (0.00001 to 360) fails.
std::optional<OrbitRecord> ParseMpcorbRecord(std::string_view line, int kind);

// Appends the record of the line, or nothing.
void ParseMpcorbLine(std::string_view line, std::vector<OrbitRecord>& list, int kind);
