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
  if (!d.haveRange) {
    d.xMin = d.xMax = x;
    d.mMin = d.mMax = magnitude;
    d.aMin = d.aMax = afrho;
    d.haveRange = true;
  } else {
    d.xMin = std::min(d.xMin, x);
    d.xMax = std::max(d.xMax, x);
    d.mMin = std::min(d.mMin, magnitude);
    d.mMax = std::max(d.mMax, magnitude);
    d.aMin = std::min(d.aMin, afrho);
    d.aMax = std::max(d.aMax, afrho);
  }
  const double mSpan = d.mMax - d.mMin;
  d.magnitudeStep = mSpan > 10 ? 2.0 : mSpan > 5 ? 1.0 : 0.5;
  const double aSpan = d.aMax - d.aMin;
  d.afrhoStep = MultiRangeSecondaryStep(aSpan);
  d.afrhoPlain = aSpan >= kAfrhoPlainSpan;
  const double xSpan = d.xMax - d.xMin;
  if (xSpan < kFixedStepOffSpan) {
    const double step = MultiRangeHorizontalStep(xSpan);
    d.xMin = 0.0;
    d.xMax = (std::trunc(d.xMax / step) + 1) * step;
  }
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
