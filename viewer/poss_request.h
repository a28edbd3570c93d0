#pragma once
// The sky-survey cut-out request: the survey named by the window's source code and the query
// path of a 15 x 15 arcminute gzip FITS cut-out about a sky position.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int32_t kPossDefaultSource = 100;

// "poss2ukstu_red" for 100 to "phase2_gsc1" for 107; none for any other code.
std::optional<std::string_view> PossSurveyName(std::int32_t source);

// ra and dec in degrees.
std::string PossRequestPath(std::string_view survey, double ra, double dec);
