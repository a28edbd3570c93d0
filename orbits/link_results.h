#pragma once
// The ranked candidate links of an object-linker run as the link results window keeps them:
// the rows, the filter settings of settings_link_results.dat, the order and filter of the
// shown rows, the comparison of a sorted column, and the linker's CSV of shown rows read back.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LinkResultRow {
  std::string pathA;  // observation file of object A (the Set A partner)
  std::string pathB;  // observation file of object B (the Set B object)
  std::string nameA;
  std::string nameB;
  double q = 0.0;       // AU, from the merged fit; 0 when none
  double median = 0.0;  // combined median residual, arcseconds
  double max = 0.0;     // combined largest residual, arcseconds
  int rank = 0;         // 1-based among object B's candidates, by median
  int listIndex = -1;   // row of the list control while shown
};

// Rows keep their address for life: list items and collected observations point at them.
using LinkResultRows = std::vector<std::unique_ptr<LinkResultRow>>;

inline constexpr std::int32_t kLinkResultsSettingsVersion = 0x1ffff;
inline constexpr std::size_t kLinkResultsSettingsBytes = 80;
inline constexpr const char* kLinkResultsSettingsFile = "/settings_link_results.dat";

struct LinkResultsSettings {
  bool excludeLowQ = false;  // "Exclude links having q <"
  double qLimit = 1.3;       // AU
  int linksPerObject = 2;    // 1 to 5
};

// The version word, then the 80-byte record.
std::vector<unsigned char> EncodeLinkResultsSettings(const LinkResultsSettings& settings);
// Nothing for another version word or a short file.
std::optional<LinkResultsSettings> DecodeLinkResultsSettings(std::span<const unsigned char> bytes);
// The defaults when the file is missing or foreign.
LinkResultsSettings LoadLinkResultsSettings();
bool SaveLinkResultsSettings(const LinkResultsSettings& settings);

// Within the links per object and, with the exclusion, at or above the q limit.
bool IsLinkRowShown(const LinkResultRow& row, const LinkResultsSettings& settings);
// Ascending largest residual over every object; equal rows keep their order.
void SortLinkRowsByMax(LinkResultRows& rows);

// The list's comparison of a column: 0 list index, 1 and 2 the names byte-wise, 3 median,
// 4 max, 5 q; any other column compares equal. < 0, 0 or > 0.
int CompareLinkRows(const LinkResultRow& a, const LinkResultRow& b, int column);

// The cells of a shown row: item number, names, then median, max and q as "%f".
std::vector<std::string> LinkRowCells(const LinkResultRow& row, int item);

// Rows "%i,\"%s\",\"%s\",%f,%f" (row number, names, median, max), as the linker writes the
// shown rows. Each row's rank follows from its median among the rows of the same object B;
// paths stay empty and q 0. Nothing when the file cannot be read or a line is malformed.
std::optional<LinkResultRows> ReadLinkResultsCsv(std::string_view path);
// One CSV line without its line end; nothing when it is malformed.
std::optional<LinkResultRow> ParseLinkResultsCsvLine(std::string_view line);
