#pragma once
// The lightcurve plot's codes of ALCDEF texts: magnitude band, filter, station and designation,
// by which points are coloured and the legend grouped.

#include <cstdint>
#include <string>
#include <string_view>

std::int32_t MagBandCode(std::string_view text);  // exact, case-sensitive; 0 unknown
std::string MagBandName(std::int32_t code);       // "?" unknown
std::int32_t FilterCode(std::string_view text);
std::string FilterName(std::int32_t code);  // code 1 is "Clear"
// Sum of the signed characters times 256 to the power of their position, truncated to 32 bits
// after each step.
std::int32_t StationCode(std::string_view text);
// 32-bit FNV-1a of the bytes.
std::int32_t DesignationCode(std::string_view text);
// "st", "nd", "rd" for a last digit 1, 2, 3 (11 too), "th" otherwise.
const char* OrdinalSuffix(int n);
