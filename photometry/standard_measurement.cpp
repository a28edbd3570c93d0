/*
 * Measures one standard star on one image by narrowing its position step by step: the plate
 * solution gives a pixel, the brightest pixel near it seeds the centroid, and the aperture is
 * measured at the centroid. The magnitudes and errors are then derived from that aperture and the
 * star's standard values.
 */
#include "photometry/standard_measurement.h"

#include <algorithm>
#include <cmath>

#include "astrometry/catalog_star_list.h"
#include "astrometry/star_centroids.h"
#include "photometry/transform_measurement_file.h"

std::optional<TransformMeasurement> CreateStandardMeasurement(const StandardMeasurementInputs& in,
                                                              const StandardStar& star) {
  if (!in.solution || !in.aperture || !in.sky) return std::nullopt;
  const PixelPosition p = in.solution->SkyToPixel(star.ra, star.dec);
  const double w = in.pixels.width, h = in.pixels.height;
  if (p.x < 30 || p.x >= w - 30 || p.y < 30 || p.y >= h - 30) return std::nullopt;
  const BrightestPixel top =
      FindBrightestPixel(in.pixels, 1, static_cast<int>(p.x + 0.5), static_cast<int>(p.y + 0.5));
  CentroidResult centre{top.x + 0.5, top.y + 0.5, 0, 0.0};
  CentroidInBox(in.pixels, top.x, top.y, centre, 7);
  const ApertureResult a =
      MeasureApertureCircular(in.pixels, *in.aperture, *in.sky, centre.x, centre.y, 1);
  TransformMeasurement m;
  m.time = in.time, m.imageIndex = in.imageIndex, m.ra = star.ra, m.dec = star.dec;
  const StandardMagnitude standard = StandardMagnitudeOf(star, in.band);
  m.trueMag = standard.mag, m.errTrue = standard.err, m.band = standard.band;
  // Bands 6 to 9 index kSlots as 0 to 3. A stored 14250 becomes 14.25 with no error; a stored 0
  // leaves the standard magnitude in place.
  if (in.band >= 6 && in.catalog && !in.catalog->empty()) {
    constexpr int kSlots[] = {kSlotg, kSlotr, kSloti, kSlotz};
    if (CatalogStar* c = FindNearestCatalogStar(*in.catalog, star.ra, star.dec, in.pixelScale))
      if (c->bandMilli[kSlots[in.band - 6]] != 0)
        m.trueMag = c->bandMilli[kSlots[in.band - 6]] / 1000.0, m.errTrue = 0.0;
  }
  // Flux is raised to at least 1, which keeps the logarithm finite.
  m.instMag = -2.5 * std::log10(std::max(a.flux, 1.0));
  m.snr = a.snr;
  m.zeroPoint = m.trueMag - m.instMag;
  // An SNR of 200 gives 0.005; anything below 1 gives 1.0.
  m.errInst = std::min(1.0, a.snr > 0.1 ? 1.0 / a.snr : 10.0);
  m.peak = a.peakValue;
  return m;
}
