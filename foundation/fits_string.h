#pragma once
// A text as a FITS string value: in quotes, with its quotes doubled, anything that is no
// printable ASCII as '?' (one for each UTF-8 character), and cut so that the string with both
// quotes fits the 70 columns a card leaves after "= ".

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kFitsStringColumns = 70;

// A text already in quotes loses them; a doubled quote in the text stands for one.
std::string QuotedFitsString(std::string_view text);
