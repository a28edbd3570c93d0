#pragma once
// Fills a WCSSolution from the plate-solution keywords of a FITS header. The projection is
// always the tangent plane; the kind follows from the highest order of the SIP terms present.

#include <string_view>

#include "imagemodel/fits_file.h"
#include "imagemodel/wcs_solution.h"

// A FITS pixel position is the program's plus this: FITS counts the first pixel's centre as 1,
// the program as 0.5. CRPIX is read into the program's positions.
inline constexpr double kFitsPixelOffset = 0.5;

// True when solution now holds a solution of kind 1, 2 or 3: CRPIX, CRVAL, the linear matrix
// (CDi_j, or PCi_j scaled by CDELTi when no CDi_j is given) and every SIP term up to the third
// order that the header gives, absent terms 0. A file that cannot be read as FITS leaves
// solution untouched; otherwise it is cleared before reading, so no term of an earlier
// solution survives.
bool LoadWCSFromFITS(WCSSolution& solution, std::string_view path);
bool LoadWCSFromHeader(WCSSolution& solution, const FitsFile& header);
