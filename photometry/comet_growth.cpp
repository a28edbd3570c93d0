#include "photometry/comet_growth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astrometry/aperture_measurement.h"
#include "foundation/printf_text.h"
#include "improc/list_statistics.h"

namespace {

double KmPerPixel(double scale, double delta) {
  return std::tan(scale / 3600.0 * std::numbers::pi / 180.0) * delta * kKmPerAuScale;
}

double AfRhoAt(double radiusPx, double scale, double delta, double big, double f) {
  const double angle = std::tan(radiusPx * scale / 3600.0 * std::numbers::pi / 180.0);
  return std::max(0.0, big / (angle * delta * kKmPerAuAfRho) * f * 100000.0);
}

// The tapered circle of radius u gathers a 1/rho coma's light as a sharp circle of u + 0.5 does.
constexpr double kTaperReach = 0.5;

double SampleStep(double area) {
  if (area < 1e4) return 1;
  if (area < 1e5) return 2;
  if (area < 1e6) return 4;
  if (area < 1e7) return 8;
  if (area < 1e8) return 16;
  return 32;
}

}  // namespace

AfRho ComputeCometAfRho(double aperture, double sunDistance, double earthDistance,
                        double sunMagnitude, double cometMagnitude, double scale) {
  const double n = aperture / (2.0 * scale);
  const double k = KmPerPixel(scale, earthDistance);
  const double big = std::pow(2.0 * earthDistance * sunDistance * kKmPerAuAfRho, 2.0);
  const double f = std::pow(2.512, sunMagnitude - cometMagnitude);
  AfRho out;
  out.rhoKm = n * k;
  out.afrho = AfRhoAt(n, scale, earthDistance, big, f);
  out.afrho10k = AfRhoAt(10000.0 / k, scale, earthDistance, big, f);
  return out;
}

double ComaStepFactor(int index) {
  constexpr double kFactors[] = {1, 2, 3, 5, 10, 20, 40, 50};
  return index >= 0 && index < 8 ? kFactors[index] : 1.0;
}

double GrowthRadiusStep(double r) {
  int i = 0;
  if (r >= 3)
    for (int odd = 5;; odd += 2) {
      ++i;
      if (odd > r) break;
    }
  return i < 10 ? 0.5 : i < 25 ? 1.0 : 2.0;
}

std::vector<double> GrowthRadii(double r) {
  std::vector<double> radii;
  const double d = GrowthRadiusStep(r);
  for (int k = 0; 3.0 + k * d <= r; ++k) radii.push_back(3.0 + k * d);
  return radii;
}

double SunMagnitudeForBand(int band) {
  switch (band) {
    case 100:
      return -26.12;
    case 101:
      return -26.74;
    case 103:
      return -27.45;
    case 104:
      return -26.46;
    case 105:
      return -26.93;
    case 106:
      return -27.04;
    case 107:
      return -27.07;
    case 109:
      return -25.05;
    default:
      return -27.09;
  }
}

ExtinctionChoice ChooseExtinction(int mode, int choice, double altitude) {
  if (mode == 0 || (mode == 1 && altitude > 10.0)) return {};
  constexpr double kCoefficients[] = {0.05, 0.035, 0.065};
  constexpr char kCodes[] = {'a', 'w', 's'};
  const int c = choice >= 0 && choice < 3 ? choice : 0;
  return {kCoefficients[c], kCodes[c]};
}

double ComaRingToDisplay(const ComaRings& rings, double value, double scale, double delta) {
  const double c = ComaStepFactor(rings.scaleFactorIndex) * value;
  double out = rings.ringUnits == 100   ? c
               : rings.ringUnits == 101 ? c * scale / 60.0
                                        : KmPerPixel(scale, delta) * c;
  return rings.radiusFormat == 0 ? out * 2.0 : out;
}

double DisplayToComaRing(const ComaRings& rings, double value, double scale, double delta) {
  const double d = value / ComaStepFactor(rings.scaleFactorIndex);
  double out = rings.ringUnits == 100   ? d
               : rings.ringUnits == 101 ? d * 60.0 / scale
                                        : d / KmPerPixel(scale, delta);
  return rings.radiusFormat == 0 ? out / 2.0 : out;
}

std::string FormatComaSize(const ComaRings& rings, double scale, double delta) {
  const double b = ComaRingToDisplay(rings, rings.inner, scale, delta);
  const char* word = rings.radiusFormat == 0 ? "Diameter" : "Radius";
  if (rings.ringUnits == 100) return PrintfText("Coma %s=%.0f pixels", word, b);
  if (rings.ringUnits == 101) return PrintfText("Coma %s=%.2f arcmin", word, b);
  return PrintfText("Coma %s=%.0f km", word, b);
}

void ApplyLockAspect(ComaRings& r, int changed) {
  if (changed == 0) {
    r.middle = r.inner / 3.0;
    r.sky = r.inner + r.middle;
  } else if (changed == 1) {
    r.inner = 3.0 * r.middle;
    r.sky = r.inner + r.middle;
  } else if (changed == 2) {
    r.inner = 0.75 * r.sky;
    r.middle = 0.25 * r.sky;
  }
}

std::optional<GrowthCurve> ComputeComaGrowthCurve(
    const GrowthCurveInputs& in, const CometMeasure& measure,
    const std::function<void(const ComaGrowthPoint&)>& onPoint) {
  const double s = ComaStepFactor(in.rings.scaleFactorIndex);
  const double r1 = s * in.rings.inner;
  GrowthCurve curve;
  if (in.drawnSky) {
    curve.skyLevel = *in.drawnSky;
  } else {
    const auto sky = measure(r1, s * in.rings.middle, s * in.rings.sky, -1.0, 0.0);
    if (!sky) return std::nullopt;
    curve.skyLevel = sky->skyLevel;
  }
  const ExtinctionChoice extinction =
      ChooseExtinction(in.extinctionMode, in.coefficientChoice, in.cometAltitude);
  curve.extinctionCode = extinction.code;
  const double kmPerPixel = KmPerPixel(in.scale, in.earthDistance);
  for (double u : GrowthRadii(r1)) {
    const auto m = measure(u, 2.0, 9.0, curve.skyLevel, extinction.k);
    if (!m || m->skyLevel < 1.0) break;
    const double diameter = 2.0 * in.scale * (u + kTaperReach);
    const auto at = [&](double magnitude) {
      return ComputeCometAfRho(diameter, in.sunDistance, in.earthDistance, in.sunMagnitude,
                               magnitude, in.scale);
    };
    const AfRho mid = at(m->magnitude);
    if (mid.afrho < 1.0) break;
    const AfRho brighter = at(m->magnitude - m->magnitudeError);
    const AfRho fainter = at(m->magnitude + m->magnitudeError);
    ComaGrowthPoint p;
    p.radiusPx = u;
    p.radiusArcmin = u * in.scale / 60.0;
    p.radiusKm = kmPerPixel * u;
    p.rhoKm = mid.rhoKm;
    p.afrho = mid.afrho;
    p.afrhoError = std::fabs(fainter.afrho - brighter.afrho);
    p.afrho10k = mid.afrho10k;
    p.afrho10kError = std::fabs(fainter.afrho10k - brighter.afrho10k);
    p.magnitude = m->magnitude;
    p.magnitudeError = m->magnitudeError;
    p.flux = m->flux;
    if (onPoint) onPoint(p);
    curve.comaDiameter = 2.0 * p.radiusArcmin;
    curve.cometMagnitude = p.magnitude;
    curve.cometMagnitudeError = p.magnitudeError;
    curve.points.push_back(p);
  }
  return curve;
}

std::optional<AfRhoReading> MeasureAfRhoAt10000Km(const GrowthCurveInputs& in,
                                                  const CometMeasure& measure) {
  const double rho = 10000.0 / KmPerPixel(in.scale, in.earthDistance);
  if (!(rho > kTaperReach) || !std::isfinite(rho)) return std::nullopt;
  const auto m = measure(rho - kTaperReach, 2.0, 9.0, -1.0, 0.0);
  if (!m) return std::nullopt;
  AfRhoReading out;
  out.ap = 2.0 * rho * in.scale;
  out.magnitude = m->magnitude;
  out.magnitudeError = m->magnitudeError;
  const auto at = [&](double magnitude) {
    return ComputeCometAfRho(out.ap, in.sunDistance, in.earthDistance, in.sunMagnitude, magnitude,
                             in.scale)
        .afrho;
  };
  out.afrho = at(m->magnitude);
  out.afrhoError =
      std::fabs(at(m->magnitude + m->magnitudeError) - at(m->magnitude - m->magnitudeError));
  return out;
}

double NearestReferenceMagnitude(std::span<const double> magnitudes, double magnitude) {
  double best = 9999.0, found = 0.0;
  for (double m : magnitudes)
    if (std::fabs(m - magnitude) < best) {
      best = std::fabs(m - magnitude);
      found = m;
    }
  return found;
}

double DrawnRegionSky(const PixelFrame& frame, const DrawnRegion& region) {
  const auto x0 = static_cast<std::int64_t>(region.x0), y0 = static_cast<std::int64_t>(region.y0);
  const auto w = static_cast<std::int64_t>(region.width),
             h = static_cast<std::int64_t>(region.height);
  const auto step = static_cast<std::int64_t>(SampleStep(static_cast<double>(w * h)));
  std::vector<double> samples;
  std::int64_t counter = 0;
  for (std::int64_t y = y0; y < y0 + h; ++y)
    for (std::int64_t x = x0; x < x0 + w; ++x, ++counter)
      if (counter % step == 0 &&
          frame.Contains(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)))
        samples.push_back(frame.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
  return QuantileOfList(samples, 0.5);
}

void RemoveStars(std::span<std::uint16_t> pixels, std::int32_t width, std::int32_t height,
                 std::int32_t cx, std::int32_t cy, double ignoreRadius, double coefficient) {
  if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height)) return;
  const auto ringOf = [&](std::int32_t x, std::int32_t y, double& r) {
    r = std::hypot(double(x - cx), double(y - cy));
    return r < 5.0 ? std::size_t{0} : static_cast<std::size_t>(r - 5.0) + 1;
  };
  std::vector<std::vector<double>> rings;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      double r = 0.0;
      const std::size_t ring = ringOf(x, y, r);
      if (ring >= rings.size()) rings.resize(ring + 1);
      rings[ring].push_back(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    }
  struct Limits {
    int low = 0, high = 0, median = 0;
  };
  std::vector<Limits> limits(rings.size());
  for (std::size_t k = 0; k < rings.size(); ++k) {
    if (rings[k].empty()) continue;
    const double m = QuantileOfList(rings[k], 0.5), q = QuantileOfList(rings[k], 0.75);
    const double h = (q - m) * coefficient;
    limits[k] = {int(m - h), int(m + h), int(m)};
  }
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      double r = 0.0;
      const Limits& l = limits[ringOf(x, y, r)];
      std::uint16_t& v = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      if (r >= ignoreRadius && (v < l.low || v > l.high)) v = static_cast<std::uint16_t>(l.median);
    }
}

ApertureSettings CometAperture(const ApertureSettings& base, double radius, double deadZone,
                               double annulus, double fixedSky) {
  ApertureSettings a = base;
  if (a.comparisonUsesTarget) a.members[1] = a.members[0];
  a.comparisonUsesTarget = false;
  ApertureShape& t = a.members[0];
  t = {radius, radius, 0.0, deadZone, annulus, kCircularAperture};
  if (fixedSky >= 0) {
    t.annulusGap = -fixedSky;
    t.annulusOuter = 0.0;
  }
  return a;
}
