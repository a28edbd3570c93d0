#pragma once
// The texts of the orbit computation window: the orbit with its uncertainties, the residual
// cells of each observation and what a selection of observations shows.

#include <span>
#include <string>
#include <vector>

#include "orbits/orbit_result.h"
#include "reports/observatory_codes.h"

// "0.46+", "1.3-": tenths from 1 upwards, hundredths below; halves away from zero.
std::string FormatResidual(double arcsec);
// "23 59 59.760" of a right ascension in degrees, normalised into 0 to 360.
std::string FormatResidualRa(double degrees);
// "-00 30 00.00" of a declination in degrees.
std::string FormatResidualDec(double degrees);
// "2024-03-05.250000"; the time is rounded to the printed digits before it is split.
std::string FormatResidualDate(double jd);
// The span in minutes below an hour, in hours below 72 hours, else in days; the values with
// "[%.2f ...]" when bracketed, "%.2f ..." otherwise.
std::string FormatTimespan(double days, bool bracketed);

// The orbit box, line by line, the name line first.
std::vector<std::string> OrbitTextLines(const OrbitResult& result);

// The selection box for the selected records in list order. codes is null when the window
// holds no observatory codes.
std::vector<std::string> SelectionTextLines(std::span<const ResidualObs* const> selected,
                                            const ObsCodeList* codes);
