#pragma once
// Writing element sets back into TLE text.

#include <string>
#include <string_view>

#include "satellites/sgp4_satellite.h"

// The seven digits after "0." of the eccentricity printed with seven decimals.
std::string EccentricityDigits(double eccentricity);

// The first eight characters of line2 ("2 ", the catalog number and a blank), then the
// satellite's inclination, node, eccentricity, argument of perigee, mean anomaly and mean
// motion, revolution number 0 and the check digit.
std::string FormatTLELine2(const Sgp4Satellite& satellite, std::string_view line2);

// Column 69 becomes the check digit of columns 1 to 68 (digits by value, '-' as 1); the line
// ends after it. A shorter line is padded with blanks first.
void SetTleChecksum(std::string& line);
