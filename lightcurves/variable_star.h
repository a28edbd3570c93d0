#pragma once
// One known variable star on the first image: what the variable-star list, the image viewer and
// the star information window read of it.

#include <cstdint>
#include <string>

struct VariableStar {
  double ra = 0.0;  // degrees, J2000, in [0, 360)
  double dec = 0.0;
  double x = 0.0, y = 0.0;      // pixel position on the first image
  double magnitudeMax = 0.0;    // the source's "max" value (M1); 0 when none
  double magnitudeMin = 0.0;    // the source's "min" value (M2); 0 when none
  bool minIsAmplitude = false;  // the source flags "min" as the amplitude
  double period = 0.0;          // days; 0 when unknown
  std::string type;             // at most 9 characters from VSX
  std::string name;             // at most 63 characters; "Gaia" for the Gaia file's stars
  std::int32_t row = -1;        // the list row that shows it
};
