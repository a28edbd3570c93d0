#pragma once
// Atmospheric extinction of a sky position seen from the active observatory.

#include <optional>

#include "reports/observatory.h"

// Magnitudes: the airmass times the extinction per airmass for the site's height, with
// coefficient scaling its first term; 0 without an observatory. time: seconds since 1970, UTC.
double ComputeExtinction(const std::optional<Observatory>& observatory, double time, double ra,
                         double dec, double coefficient);
