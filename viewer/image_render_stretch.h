#pragma once
// The display stretch (black level, white level and asinh strength) as the view mapping uses it.

#include <optional>

// The stretch window's values while its stretch is on.
struct DisplayStretch {
  double blackFactor = 1.0;
  double white = 0.0;
  double beta = 0.0;
  double asinhNorm = 0.0;  // asinh(beta)
};

// Mapped values of a stretched pixel span 0..216 on the false-colour scale, others 0..1000.
inline constexpr double kStretchedRangeMax = 216.0;
inline constexpr double kLinearRangeMax = 1000.0;

// The stretched value, or nothing when no stretch is on.
std::optional<double> ApplyDisplayStretch(double value, double levelMid, double levelSigma,
                                          const std::optional<DisplayStretch>& stretch);
// value stretched from the given black level.
double StretchFromBlack(double value, double black, const DisplayStretch& stretch);
