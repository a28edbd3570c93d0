#pragma once
// Readers of the R.D.E. and U.K. satellite observation formats into observation lines. The
// international designation goes to provID, the station number to the station code.

#include <string>
#include <string_view>

#include "reports/obs_line.h"

// "98 067A  ": launch year, launch number and the piece letters of number (1 A, 26 Z, 27 AA,
// at most three, blank-padded; blanks for 0 or less).
std::string InternationalDesignation(std::string_view year, std::string_view launch, int piece);

// Both false only when the file cannot be read.
bool ReadRdeObsFile(std::string_view path, ObsLineList& list);
bool ReadUkObsFile(std::string_view path, ObsLineList& list);
