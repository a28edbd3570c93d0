#pragma once
// The text answer of the online service (result type 103) in online_findorb_result.dat: a
// head, then blocks of 8-bit text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The result kind of a text answer; the TLE propagator shows it.
inline constexpr std::int32_t kOnlineTextResultKind = 103;

// The blocks in order; none for a head that does not match. A block longer than the head's
// total ends the list.
std::vector<std::string> ReadOnlineTextResult(std::string_view path);
