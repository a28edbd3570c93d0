#pragma once
// The kinds of line a satellite tool meets in a pasted text: station lines of an IOD report's
// station block (which double as site lines), TLE lines and everything else.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Blank-separated words up to the end of the text, '\n' or '\r'; a word longer than 4000
// characters ends the splitting without it.
std::vector<std::string> SplitBlankWords(std::string_view line);

struct SatInputLine {
  bool recognised = false;  // a station block header or a station line
  bool isStationLine = false;
  std::string stationId;  // the first word of a station line
};

SatInputLine ClassifySatInputLine(std::string_view line);

struct TlePair {
  std::string line1;
  std::string line2;
};

// The last line 1 and the last line 2 of the text; nothing when either is missing or a line 2
// comes before the first line 1.
std::optional<TlePair> ExtractTlePair(std::string_view text);
