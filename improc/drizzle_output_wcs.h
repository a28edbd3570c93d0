#pragma once
// The plate solution of a drizzle output: the reference frame's, carried onto the output
// lattice, whose pixel o lies over reference pixel o / scale.

#include <cstdint>

#include "imagemodel/fits_file.h"

// Replaces output's plate-solution cards by reference's, with the reference pixel, the CD
// matrix and the SIP terms taken to the lattice of the given scale.
void SetDrizzleOutputWcs(FitsFile& output, const FitsFile& reference, std::int32_t scale);
