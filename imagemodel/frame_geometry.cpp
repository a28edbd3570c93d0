#include "imagemodel/frame_geometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"

namespace {

double ReduceRa(double ra) {
  return std::fmod(ra + 720.0, 360.0);
}

// Pixel positions are formed as integers before they reach the solution.
SkyPosition Sky(const ImgFrame& frame, std::int32_t x, std::int32_t y) {
  return frame.plateSolution().PixelToSky(x, y);
}

SkyPosition ReducedSky(const ImgFrame& frame, std::int32_t x, std::int32_t y) {
  SkyPosition p = Sky(frame, x, y);
  p.ra = ReduceRa(p.ra);
  return p;
}

double Distance(SkyPosition a, SkyPosition b) {
  return AngularSeparationArcsec(a.ra, a.dec, b.ra, b.dec);
}

// Minimum and maximum of the right ascensions seen in one half of the sky.
struct RaRange {
  double min = 99999999.0;
  double max = -99999999.0;
  bool seen = false;

  void Add(double ra) {
    min = std::min(min, ra);
    max = std::max(max, ra);
    seen = true;
  }
};

}  // namespace

std::optional<SkyPosition> GetImageCenterRADec(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  return ReducedSky(frame, frame.width() / 2, frame.height() / 2);
}

std::optional<double> GetPixelScale(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t cx = frame.width() / 2, cy = frame.height() / 2;
  return Distance(Sky(frame, cx, cy), Sky(frame, cx + 100, cy + 100)) / 141.4213562373095;
}

std::optional<ImageOrientation> GetImageOrientation(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t cx = frame.width() / 2, cy = frame.height() / 2;
  const SkyPosition a = Sky(frame, cx, cy);
  const SkyPosition b = Sky(frame, cx, cy + 100);
  const WCSSolution& s = frame.plateSolution();
  ImageOrientation result;
  result.positionAngle = MotionRateAndPA(a.ra, a.dec, b.ra, b.dec, 1.0).positionAngle;
  result.flipped = s.CD1_1 * s.CD2_2 - s.CD2_1 * s.CD1_2 < 0.0;
  result.north = a.dec >= 0.0;
  return result;
}

std::optional<ImageFieldSize> GetImageFieldSize(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t w = frame.width(), h = frame.height();
  const SkyPosition origin = Sky(frame, 0, 0);
  return ImageFieldSize{Distance(origin, Sky(frame, w, 0)) / 60.0,
                        Distance(origin, Sky(frame, 0, h)) / 60.0,
                        Distance(origin, Sky(frame, w, h)) / 60.0};
}

std::optional<std::array<SkyPosition, 4>> GetImageCornerRADec(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t w = frame.width(), h = frame.height();
  return std::array<SkyPosition, 4>{ReducedSky(frame, 10, 10), ReducedSky(frame, w - 10, 10),
                                    ReducedSky(frame, w - 10, h - 10),
                                    ReducedSky(frame, 10, h - 10)};
}

std::optional<RADecBounds> GetImageRADecBounds(const ImgFrame& frame) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t stepX = frame.width() / 32, stepY = frame.height() / 32;
  RaRange low, high;
  RADecBounds bounds;
  bool first = true;
  for (std::int32_t j = 0; j <= 32; ++j) {
    for (std::int32_t i = 0; i <= 32; ++i) {
      const SkyPosition p = ReducedSky(frame, i * stepX, j * stepY);
      (p.ra < 180.0 ? low : high).Add(p.ra);
      bounds.decMin = first ? p.dec : std::min(bounds.decMin, p.dec);
      bounds.decMax = first ? p.dec : std::max(bounds.decMax, p.dec);
      first = false;
    }
  }
  if (!low.seen) {
    bounds.raMin = high.min;
    bounds.raMax = high.max;
  } else if (!high.seen) {
    bounds.raMin = low.min;
    bounds.raMax = low.max;
  } else if (high.max - low.min < 180.0) {
    bounds.raMin = low.min;
    bounds.raMax = high.max;
  } else {
    // Across right ascension 0.
    bounds.raMin = high.min;
    bounds.raMax = low.max;
  }
  return bounds;
}

std::optional<double> GetMaxDistanceFromPoint(const ImgFrame& frame, double ra, double dec) {
  if (!frame.plateSolutionValid()) return std::nullopt;
  const std::int32_t w = frame.width(), h = frame.height();
  const SkyPosition point{ra, dec};
  double largest = Distance(point, ReducedSky(frame, w - 1, h - 1));
  for (std::int32_t i = 0; i < 16; ++i) {
    for (std::int32_t j = 0; j < 16; ++j) {
      largest = std::max(largest, Distance(point, ReducedSky(frame, j * (w / 16), i * (h / 16))));
    }
  }
  return largest;
}

std::optional<FramePixel> IsSkyPositionInImage(const ImgFrame& frame, double ra, double dec) {
  const std::optional<ImageFieldSize> field = GetImageFieldSize(frame);
  const std::optional<SkyPosition> centre = GetImageCenterRADec(frame);
  if (!field || !centre) return std::nullopt;
  // The tangent plane mirrors the far side of the sky onto the frame; keep it out, also for
  // fields so wide that twice their larger side reaches past the tangent point's horizon.
  const double limitDegrees = 2.0 * std::max(field->width, field->height) / 60.0;
  if (AngularSeparationArcsec(ra, dec, centre->ra, centre->dec) / 3600.0 > limitDegrees) {
    return std::nullopt;
  }
  const WCSSolution& solution = frame.plateSolution();
  if (!(solution.SkyToNative(ra, dec).second > 0.0)) return std::nullopt;
  const PixelPosition p = solution.SkyToPixel(ra, dec);
  if (!(p.x >= 0.0 && p.x < frame.width() && p.y >= 0.0 && p.y < frame.height())) {
    return std::nullopt;
  }
  return FramePixel{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}
