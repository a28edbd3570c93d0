#pragma once
// The two pick lists of Horizons answers: the major bodies of a COMMAND='MB' answer, and the
// matching small-body records of an answer that names several.

#include <string>
#include <string_view>
#include <vector>

struct MajorBodyEntry {
  std::string id;     // the line's first nine characters
  std::string name;   // 34 characters, trailing blanks kept
  std::string alias;  // 20 characters
  int row = -1;       // the list row while shown
  int numericId = 0;
};

// Lines of at least 80 characters (with their line end) whose first nine characters hold
// only blanks, minus signs and digits, at least one digit.
std::vector<MajorBodyEntry> ParseMajorBodyList(std::string_view answer);
// Both filters compared without regard to case; an empty filter passes everything.
bool MajorBodyMatches(const MajorBodyEntry& entry, std::string_view nameFilter,
                      std::string_view aliasFilter);

struct HorizonsRecord {
  std::string recordNumber;        // 8 characters at their header column
  std::string epochYear;           // 8
  std::string primaryDesignation;  // 13
};

// The table after a header holding "Record #  Epoch-yr" and "Primary Desig"; a line shorter
// than 10 characters ends it, dashed lines are skipped.
std::vector<HorizonsRecord> ParseHorizonsRecordTable(std::string_view answer);
