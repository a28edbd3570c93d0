#include "astrometry/img_stats_measure.h"

#include <cmath>

#include "astrometry/star_centroids.h"
#include "photometry/star_width.h"

std::optional<StarMeasurementAtPosition> MeasureStarAtPosition(const PixelFrame& frame,
                                                               const WCSSolution& solution,
                                                               const ApertureSettings& aperture,
                                                               const SkyBackgroundSettings& sky,
                                                               double x, double y) {
  const auto px = static_cast<std::int32_t>(x);
  const auto py = static_cast<std::int32_t>(y);
  if (frame.Empty() || !frame.Contains(px, py)) return std::nullopt;
  const IntegerPosition start = FindStarCentroid(frame, px, py);
  const StarPosition centre = Centroid5x5(frame, start.x, start.y);
  StarMeasurementAtPosition m;
  m.x = centre.found ? centre.x : start.x + 0.5;
  m.y = centre.found ? centre.y : start.y + 0.5;
  const SkyPosition position = solution.PixelToSky(m.x, m.y);
  m.ra = position.ra;
  m.dec = position.dec;
  const ApertureResult photometry = MeasureApertureCircular(frame, aperture, sky, m.x, m.y, 0);
  m.flux = photometry.flux;
  m.magnitude = photometry.flux > 0.0 ? -2.5 * std::log10(photometry.flux) : 0.0;
  m.snrObject = photometry.snr;
  m.snrPeak = photometry.peakSignificance;
  m.fwhm = FitStarWidth(frame, photometry.skyMean, -1, m.x, m.y).sigma * kSigmaToFwhm;
  return m;
}
