#include "charts/aperture_profile.h"

#include <algorithm>
#include <cmath>

#include "charts/multi_range_results.h"
#include "foundation/printf_text.h"

namespace {

constexpr double kAfrhoPlainSpan = 1500000;
constexpr double kFixedStepOffSpan = 150000000;

const char* UnitText(int unit) {
  return unit == 100 ? "px" : unit == 101 ? "arcmin" : "km";
}

// Labels without decimals tick on whole numbers; a wide span keeps its own ends and at most
// about 20 ticks.
void SetXAxis(ApertureProfileData& d, double low, double high) {
  const double span = high - low;
  d.xStep = MultiRangeHorizontalStep(span);
  if (d.unit != 101) d.xStep = std::max(1.0, d.xStep);
  if (span < kFixedStepOffSpan) {
    d.xMin = 0.0;
    d.xMax = (std::trunc(high / d.xStep) + 1) * d.xStep;
    return;
  }
  d.xMin = low;
  d.xMax = high;
  while (span / d.xStep > 20) d.xStep *= 2;
}

}  // namespace

void AddApertureProfilePoint(ApertureProfileData& d, int radiusFlag, int unit, double x,
                             double magnitude, double afrho) {
  if (unit != d.unit || radiusFlag != d.radiusFlag || d.points.empty()) {
    const char* word = radiusFlag == 1 ? "Radius" : "Diameter";
    d.xTitle = PrintfText("%s (%s)", word, UnitText(unit));
    d.xFormat = unit == 101 ? "%.2f" : "%.0f";
    d.unit = unit;
    d.radiusFlag = radiusFlag;
  }
  d.points.push_back({x, magnitude, afrho, false, false});
  d.haveRange = true;
  const auto range = [&d](double ApertureProfilePoint::*field, double& low, double& high) {
    const auto [a, b] =
        std::minmax_element(d.points.begin(), d.points.end(),
                            [field](const auto& p, const auto& q) { return p.*field < q.*field; });
    low = (*a).*field;
    high = (*b).*field;
  };
  double xLow = 0.0, xHigh = 0.0;
  range(&ApertureProfilePoint::x, xLow, xHigh);
  range(&ApertureProfilePoint::magnitude, d.mMin, d.mMax);
  range(&ApertureProfilePoint::afrho, d.aMin, d.aMax);
  const double mSpan = d.mMax - d.mMin;
  d.magnitudeStep = mSpan > 10 ? 2.0 : mSpan > 5 ? 1.0 : 0.5;
  const double aSpan = d.aMax - d.aMin;
  d.afrhoStep = MultiRangeSecondaryStep(aSpan);
  d.afrhoPlain = aSpan >= kAfrhoPlainSpan;
  SetXAxis(d, xLow, xHigh);
}

std::vector<double> ApertureProfileXTicks(const ApertureProfileData& d) {
  std::vector<double> ticks;
  if (!(d.xStep > 0.0)) return ticks;
  for (double k = std::ceil(d.xMin / d.xStep); k * d.xStep <= d.xMax + d.xStep * 1e-9; ++k)
    ticks.push_back(k * d.xStep);
  return ticks;
}

ProfileMagnitudeScale ApertureProfileMagnitudeScale(const ApertureProfileData& d) {
  constexpr double kMostTicks = 3000;
  ProfileMagnitudeScale s;
  s.lower = std::trunc(d.mMin) - (d.mMin < 0 ? 1 : 0);
  s.upper = std::trunc(d.mMax) + (d.mMax >= 0 ? 1 : 0);
  if (s.upper <= s.lower) s.upper = s.lower + 1;
  const double k = std::trunc((s.upper - s.lower) / d.magnitudeStep);
  s.step = d.magnitudeStep > 0 && k < kMostTicks ? d.magnitudeStep : (s.upper - s.lower) / 10;
  for (double v = s.lower; v <= s.upper + s.step * 1e-6; v += s.step) s.ticks.push_back(v);
  return s;
}

std::string ApertureProfileReadout(const ApertureProfileData& d, const ProfileSnap& snap, double x,
                                   double magnitude, double afrho) {
  const char* word = d.radiusFlag == 1 ? "Radius" : "Diameter";
  const char* unit = UnitText(d.unit);
  const bool arcmin = d.unit == 101;
  if (snap.snapped && snap.magnitude)
    return PrintfText(arcmin ? "%s=%.2f %s\r\n   Mag=%.2f" : "%s=%.0f %s\r\n   Mag=%.2f", word,
                      snap.x, unit, snap.value);
  if (snap.snapped)
    return PrintfText(arcmin ? "%s=%.2f %s\r\n Afrho=%.0f cm" : "%s=%.0f %s\r\n Afrho=%.0f cm",
                      word, snap.x, unit, snap.value);
  return PrintfText(arcmin ? "%s=%.2f %s\r\n   Mag=%.2f\r\n Afrho=%.0f cm"
                           : "%s=%.0f %s\r\n   Mag=%.2f\r\n Afrho=%.0f cm",
                    word, x, unit, magnitude, afrho);
}
