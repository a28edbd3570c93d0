#pragma once
// The texts of the star information window: the two boxes for a catalog star or a variable star,
// the spectral class and temperature estimated from the colour index, and the variable-star lines.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "astrometry/catalog_star.h"
#include "lightcurves/variable_star.h"

// The colour index passed for a star without both B and V.
inline constexpr double kNoColorIndex = 1000.0;

struct SpectralClassEntry {
  double bv = 0.0;
  std::string_view name;
};

// B0 to M5 in ascending (B-V).
std::span<const SpectralClassEntry> SpectralClassTable();
// The class of the nearest entry; "???" for an empty table.
std::string_view SpectralClassOf(std::span<const SpectralClassEntry> table, double bv);
// "Temperature: 5757 K\r\n" by Ballesteros' formula, or ">363000 K" at and below -0.66.
std::string TemperatureLine(double bv);

// A variable's range from its two values, the second an amplitude when its source says so.
struct VariableMagnitudes {
  std::optional<double> minimum, maximum, amplitude;
};
VariableMagnitudes VariableStarMagnitudes(double m1, double m2, bool m2IsAmplitude);
// Period, MagMin, MagMax, Amplitude and Name, each ending in "\r\n".
std::string VariableStarLines(const VariableStar& star);

// The catalog's name by its code, "?" for an unknown one.
std::string StarCatalogName(int code);
// B - V when the star has both, else kNoColorIndex.
double StarColorIndex(const CatalogStar& star);

// What the window shows: the left and right boxes and the star's place on the colour strip.
struct StarInfoTexts {
  std::string left, right;
  bool hasStarColor = false;
  double starBV = 0.0;
};

// selectedMagnitude: the star's magnitude in the band chosen for the frame shown; variable: the
// variable star that is the same star, when there is one.
StarInfoTexts CatalogStarTexts(const CatalogStar& star, double bv, double selectedMagnitude,
                               const VariableStar* variable);
StarInfoTexts VariableStarTexts(const VariableStar& star);
