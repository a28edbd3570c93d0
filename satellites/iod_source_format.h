#pragma once
// The formats of observations that the IOD report window converts into IOD lines, numbered as
// its conversion commands take them.

#include <string_view>

enum class IodSourceFormat { kMpc1992 = 100, kAdesPsv = 101, kRde = 102, kUk = 103 };

inline constexpr std::string_view kConversionNotWritable = "Unable to open file for writing.";
