/*
 * Turns optics and motion figures into exposure advice, working on its arguments alone with no
 * shared state. Motion goes through pixels per second: arcseconds per minute divided by the plate
 * scale and by 60. ComputeExposurePlan fills the plan that ExposurePlanText prints, while the two
 * velocity functions rewrite opposite halves of one settings struct, so each reads what the other
 * stored.
 */
#include "tools/imaging_calculators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

double PlateScaleArcsec(double focalLengthMm, double pixelMicrons, int binning) {
  // Microns over millimetres is a thousandth of a radian, hence 206.3 and not 206265: 9 micron
  // pixels at 1000 mm unbinned give about 1.86.
  return binning * pixelMicrons / focalLengthMm * 206.3;
}

ExposurePlan ComputeExposurePlan(double plateScale, double speed, double maxStreak,
                                 double minMovement) {
  ExposurePlan p;
  const double v = speed / plateScale / 60.0;
  p.maxSingle = maxStreak / v;
  p.minTotal = minMovement / v;
  // Aim for 400 pixels of travel, then give up 25 at a time while more than 100 exposures would be
  // needed. At 1 pixel per second with a 2 second maximum, 400 pixels means 200 exposures; the
  // loop settles at 200 pixels and 100 exposures. Below 100 pixels it stops with whatever count it
  // has.
  double travelPixels = 400.0;
  for (;;) {
    double t = std::max(60.0 * p.maxSingle, travelPixels / v);
    // Two hours is the ceiling unless the minimum movement itself takes longer. A 180 second
    // maximum asks for 10800 s, is cut to 7200 s and becomes 60 exposures of 120 s.
    if (t > 7200.0) t = std::max(7200.0, p.minTotal);
    if (t / 60.0 <= p.maxSingle) {
      p.count = 60;
      p.length = t / 60.0;
      break;
    }
    p.count = static_cast<int>(std::floor(t / p.maxSingle + 0.5));
    p.length = p.maxSingle;
    if (p.count <= 100) break;
    travelPixels -= 25.0;
    if (travelPixels < 100.0) break;
  }
  p.total = p.count * p.length;
  p.travel = v * p.total;
  return p;
}

std::string ExposurePlanText(const ExposurePlan& p) {
  const char* unit = "seconds";
  double shown = p.total;
  if (p.total >= 3600.0) {
    unit = "hours";
    shown = p.total / 3600.0;
  } else if (p.total >= 60.0) {
    unit = "minutes";
    shown = p.total / 60.0;
  }
  char text[640];
  std::snprintf(text, sizeof text,
                "Maximum single exposure:\r\n = %.1f seconds\r\nMinimum total exposure:\r\n = "
                "%.1f seconds\r\nRecommended exposures:\r\n = %i x %.1f sec exposures\r\n(object "
                "will travel %.1f pixels\r\nin %.2f %s)",
                p.maxSingle, p.minTotal, p.count, p.length, p.travel, shown, unit);
  return text;
}

void SpeedPaToMotion(VelocityCalcSettings& s) {
  const double a = (s.pa - s.ccdPa) * kDegree;
  const double v = s.speed / s.plateScale / 60.0;
  // Motion along one axis makes the other reciprocal huge or infinite, which MotionToSpeedPa turns
  // back into a rate near zero.
  s.motionY = 1.0 / (v * std::cos(a));
  s.motionX = 1.0 / (v * std::sin(a));
  if (s.flipped) s.motionX = -s.motionX;
}

void MotionToSpeedPa(VelocityCalcSettings& s) {
  const double x = 1.0 / s.motionX;
  double y = 1.0 / s.motionY;
  double ccdPa = s.ccdPa;
  if (s.flipped) {
    // Negating Y and adding half a turn equals negating X, so this undoes the flip of
    // SpeedPaToMotion.
    y = -y;
    ccdPa += 180.0;
  }
  s.speed = std::sqrt(x * x + y * y) * 60.0 * s.plateScale;
  // The added 1440 is four full turns; it keeps the fmod argument positive for ordinary negative
  // angles.
  s.pa = std::fmod(std::atan2(x, y) / kDegree + ccdPa + 1440.0, 360.0);
}
