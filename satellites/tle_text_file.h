#pragma once
// TLERecord, one stored element set of the TLE store, and the reading of a TLE text file (one
// two- or three-line set) into its text and number fields.

#include <cstdint>
#include <string>
#include <string_view>

struct TLERecord {
  std::string catalog;         // line 1 columns 3-7 ("NORAD")
  std::string designator;      // line 1 columns 10-17 ("COSPAR"), trailing blanks kept
  std::string name;            // the name line without a leading "0 "; at most 199 characters
  double inclination = 0.0;    // degrees
  double eccentricity = 0.0;   // fraction
  double ascendingNode = 0.0;  // degrees
  double meanMotion = 0.0;     // revolutions per day
  double epochDay = 0.0;       // day of the year with fraction
  std::uint8_t selected = 0;   // selected in the propagator's list
  std::int32_t epochYear = 0;  // two digits
  std::uint32_t id = 0;
  std::string label;             // at most 254 characters, empty for none
  std::uint8_t refreshed = 0;    // updated by a TLE refresh
  std::uint8_t artSatMatch = 0;  // takes part in the ArtSat match
};

inline constexpr std::size_t kTleNameChars = 199;

// Sets kind to 0 (blank or name line), 1 or 2 and fills the record's fields from the line;
// false only for a line 2 whose four elements are all zero.
bool ClassifyTleTextLine(std::string_view line, TLERecord& record, int& kind);

// Reads the file's lines into the record (zeroed first with clear); true when a line 1 and a
// line 2 were seen and no line 2 was refused.
bool ReadTleTextFile(std::string_view path, TLERecord& record, bool clear);
