#pragma once
// Readers of two Minor Planet Center pages: the list of previous NEOCP designations and the
// NEOCP object table.

#include <string>
#include <string_view>
#include <vector>

struct DesignationPair {
  std::string designation;  // now in use
  std::string former;       // the NEOCP designation
};

// At most one pair from a line "<li>designation = former (... UT)"; none for a numbered object
// ("(" first) or a designation whose year lies more than maxAgeYears before currentYear.
void ParsePrevDesignationItem(std::string_view line, std::vector<DesignationPair>& list,
                              int maxAgeYears, int currentYear);
int CurrentUtcYear();

// The hidden names of the table's rows, 3 to 50 characters each, in file order; false only
// when the file cannot be read.
bool ReadNeocpObjectNames(std::string_view path, std::vector<std::string>& names);
