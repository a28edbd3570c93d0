#pragma once
// The plate-solution cards of a FITS header: projection, linear part, the four SIP sets with
// their orders, and the program's T_IS_REF marker (removed, never copied).

#include <span>
#include <string_view>

#include "imagemodel/fits_file.h"

std::span<const std::string_view> WcsKeywordList();

// Removes every card of every listed keyword, T_IS_REF included.
bool RemoveWCSKeywords(FitsFile& header);
// Appends, in list order, a verbatim copy of the first card of each listed keyword (but
// T_IS_REF) that source holds.
bool CopyWCSKeywords(FitsFile& destination, const FitsFile& source);
