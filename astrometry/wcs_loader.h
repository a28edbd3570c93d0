#pragma once
// Fills a WCSSolution from the plate-solution keywords of a FITS header. The projection is
// always the tangent plane; the order follows from which SIP coefficients are present.

#include <string_view>

#include "astrometry/wcs_solution.h"
#include "imagemodel/fits_file.h"

// Flags that accept a solution short of the third order. thirdOrderOptional is the star
// catalog settings' flag that lifts the third-order requirement (false while they are not
// loaded); when set, both other flags count as set.
struct WcsLoadFlags {
  bool allowOrder2 = false;
  bool allowLinear = false;
  bool thirdOrderOptional = false;
};

// True when solution now holds a solution of kind 1, 2 or 3. A file that cannot be read as
// FITS leaves solution untouched; otherwise it is cleared before reading, so no term of an
// earlier solution survives.
bool LoadWCSFromFITS(WCSSolution& solution, std::string_view path, WcsLoadFlags flags);
bool LoadWCSFromHeader(WCSSolution& solution, const FitsFile& header, WcsLoadFlags flags);

// False at the first required keyword that is absent; absent optional terms are 0.
bool ReadSipOrder3(WCSSolution& solution, const FitsFile& header);
bool ReadSipOrder2(WCSSolution& solution, const FitsFile& header);
