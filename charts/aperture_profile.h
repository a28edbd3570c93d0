#pragma once
// The data of the aperture-profile plot: magnitude and Af(rho) over aperture radius or diameter,
// the axis title and label format the unit gives, the value ranges and scale steps, the dot a
// press snaps to and the read-out text.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

struct ApertureProfilePoint {
  double x = 0.0;
  double magnitude = 0.0;
  double afrho = 0.0;
  bool magnitudeMarked = false;
  bool afrhoMarked = false;
};

struct ApertureProfileData {
  std::vector<ApertureProfilePoint> points;
  int radiusFlag = 1;  // 1 radii, otherwise diameters
  int unit = 100;      // 100 pixels, 101 arcmin, other km
  std::string xTitle = "Radius (px)";
  std::string xFormat = "%.0f";
  double xMin = 0.0, xMax = 1.0;  // the axis
  double xStep = 1.0;             // between its ticks
  double mMin = 2.0, mMax = 20.0;
  double aMin = 0.0, aMax = 10000.0;
  double magnitudeStep = 0.5;
  double afrhoStep = 10000.0;
  bool afrhoPlain = false;
  bool haveRange = false;
};

void AddApertureProfilePoint(ApertureProfileData& d, int radiusFlag, int unit, double x,
                             double magnitude, double afrho);

// The x axis ticks: every multiple of the step within the axis.
std::vector<double> ApertureProfileXTicks(const ApertureProfileData& d);

// The magnitude scale: whole-magnitude bounds around the range (the lower one less below 0, the
// upper one more from 0 on) and ticks at the magnitude step from the lower bound.
struct ProfileMagnitudeScale {
  double lower = 0.0, upper = 1.0, step = 0.5;
  std::vector<double> ticks;
};
ProfileMagnitudeScale ApertureProfileMagnitudeScale(const ApertureProfileData& d);

struct ProfileSnap {
  bool snapped = false;
  bool magnitude = true;  // the series of the dot
  double x = 1e9, value = 1e9;
};

// The dot a press snaps to: the nearest of either series within 15 pixels (a tie takes Af(rho)),
// its marker set; distances are in the pixels that position gives.
template <typename Position>
ProfileSnap SnapApertureProfile(ApertureProfileData& d, int px, int py, Position position);

// The read-out: the snapped dot's values, or the values under the pointer.
std::string ApertureProfileReadout(const ApertureProfileData& d, const ProfileSnap& snap, double x,
                                   double magnitude, double afrho);

template <typename Position>
ProfileSnap SnapApertureProfile(ApertureProfileData& d, int px, int py, Position position) {
  double best = 1e300;
  ApertureProfilePoint* winner = nullptr;
  bool magnitude = true;
  for (ApertureProfilePoint& p : d.points) {
    p.magnitudeMarked = p.afrhoMarked = false;
    const auto [mx, my, ax, ay] = position(p);
    const double dm = std::hypot(double(mx - px), double(my - py));
    const double da = std::hypot(double(ax - px), double(ay - py));
    const double dist = std::min(dm, da);
    if (dist < best) {
      best = dist;
      winner = &p;
      magnitude = dm < da;
    }
  }
  ProfileSnap snap;
  if (!winner || best >= 15.0) return snap;
  snap = {true, magnitude, winner->x, magnitude ? winner->magnitude : winner->afrho};
  (magnitude ? winner->magnitudeMarked : winner->afrhoMarked) = true;
  return snap;
}
