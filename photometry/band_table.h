#pragma once
// The photometric bands of the standard-star and transform tools by index: U, B, V, R, I (the
// Johnson-Cousins group, 0 to 4) and SU, SG, SR, SI, SZ (the Sloan group, 5 to 9).

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int32_t kNoBandIndex = -1;
inline constexpr std::int32_t kBandIndexCount = 10;

// The whole text, case-sensitive and untrimmed; "Rc" and "Ic" also name R and I. -1 otherwise.
std::int32_t BandIndexFromName(std::string_view name);
// "?" outside 0 to 9.
std::string BandNameFromIndex(std::int32_t index);
