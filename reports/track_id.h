#pragma once
// Tracklet identifiers of the observer's own series (trkSub), kept in /designation_ades2.dat of
// the data folder, and the look of a provisional designation.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kTrackIdFileBytes = 30;

// "2019 MX1" (four digits, a blank, more) or "P/2005 N3" (a letter, '/', four digits, a blank,
// more).
bool IsProvisionalDesignation(std::string_view text);

// The 3 to 100 decimal digits ending a text of 3 or more characters: their count and value;
// 0 and 0 otherwise. A value past the 64-bit range reads as UINT64_MAX.
struct TrailingNumber {
  int digits = 0;
  std::uint64_t value = 0;
};
TrailingNumber SplitTrailingNumber(std::string_view text);

// The identifier after text: "ABC0001" for an empty text; the trailing number plus one in as
// many digits, all zeros past the largest; a text without such a number stays.
void NextTrackId(std::string& text);

// The last identifier of the series; empty when the file is missing or empty.
std::string LoadLastTrackId();
// Writes the identifier padded with zeros to 30 bytes (at most 29 characters kept).
bool SaveLastTrackId(std::string_view trkSub);
