#include "viewer/image_render_stretch.h"

#include <cmath>

double StretchFromBlack(double value, double black, const DisplayStretch& stretch) {
  const double f = (value - black) / (stretch.white - black);
  double factor = 1.0;
  if (stretch.beta != 0.0 && f != 0.0)
    factor = std::asinh(stretch.beta * f) / stretch.asinhNorm / f;
  return f * factor * 255.0;
}

std::optional<double> ApplyDisplayStretch(double value, double levelMid, double levelSigma,
                                          const std::optional<DisplayStretch>& stretch) {
  if (!stretch) return std::nullopt;
  double lo = levelMid - 4.0 * levelSigma;
  const double hi = levelMid + 4.0 * levelSigma;
  if (lo == hi && lo != 0.0) lo = hi - 1.0;
  return StretchFromBlack(value, lo * stretch->blackFactor, *stretch);
}
