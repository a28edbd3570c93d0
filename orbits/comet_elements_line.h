#pragma once
// One line of ELEMENTS.COMET, the Minor Planet Center's one-line-per-comet element list, into
// an OrbitRecord of kind 200.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"

// Lines shorter than this (without the line end) are not elements.
inline constexpr std::size_t kCometLineMinLength = 160;

// Appends one record, or nothing for a short line or one without a "." in the q field.
void ParseCometElementsLine(std::string_view line, std::vector<OrbitRecord>& list);

// The periodic number of a name with its letter and fragment: "73P-B/Schwassmann-Wachmann"
// gives 73P-B, "C/2020 F3 (NEOWISE)" an empty text.
std::string ExtractPeriodicNumber(std::string_view name);

// Removes "73P-B/" and the like: everything through the first "/" when a digit comes before it.
void StripNumberPrefix(std::string& name);
