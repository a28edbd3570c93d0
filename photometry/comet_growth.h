#pragma once
// The comet measurement's growth curve: magnitude and Af(rho) over aperture radius, the radius
// steps, the extinction choice, the Sun magnitude of the band, the coma-ring conversions, the
// drawn-region sky and the star removal of the comet image.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "improc/pixel_frame.h"

inline constexpr double kKmPerAuScale = 149597870.691;  // km per pixel, coma sizes
inline constexpr double kKmPerAuAfRho = 149597870.7;

struct AfRho {
  double rhoKm = 0.0;
  double afrho = 0.0;     // cm
  double afrho10k = 0.0;  // cm, at rho = 10000 km
};
// aperture: the diameter in arcseconds.
AfRho ComputeCometAfRho(double aperture, double sunDistance, double earthDistance,
                        double sunMagnitude, double cometMagnitude, double scale);

struct ComaGrowthPoint {
  double radiusPx = 0.0;
  double radiusArcmin = 0.0;
  double radiusKm = 0.0;
  double rhoKm = 0.0;
  double afrho = 0.0;
  double afrhoError = 0.0;
  double afrho10k = 0.0;
  double afrho10kError = 0.0;
  double magnitude = 0.0;
  double magnitudeError = 0.0;
  double flux = 0.0;
};

struct CometMeasurement {
  double magnitude = 0.0;
  double magnitudeError = 0.0;
  double snr = 0.0;
  double skyLevel = 0.0;
  double flux = 0.0;
};
// One circular measurement at the origin: radius, dead zone, annulus width (pixels), fixed sky
// (below 0: from the annulus) and extinction coefficient.
using CometMeasure = std::function<std::optional<CometMeasurement>(
    double radius, double deadZone, double annulus, double fixedSky, double k)>;

// 1, 2, 3, 5, 10, 20, 40, 50 by index; 1 for any other.
double ComaStepFactor(int scaleFactorIndex);
// 0.5 px for R < 21, 1 px below 51, else 2 px.
double GrowthRadiusStep(double comaRadius);
// 3, 3 + d, ... up to R; none below 3.
std::vector<double> GrowthRadii(double comaRadius);
// -26.74 for V and so on; -27.09 for R, the Gaia bands and any other.
double SunMagnitudeForBand(int band);
// The coefficient (0 without correction) and the ICQ extinction letter.
struct ExtinctionChoice {
  double k = 0.0;
  char code = ' ';
};
ExtinctionChoice ChooseExtinction(int extinctionMode, int coefficientChoice, double altitude);

struct ComaRings {
  double inner = 50.0, middle = 20.0, sky = 20.0;  // slider units
  int scaleFactorIndex = 0;
  int ringUnits = 100;   // 100 pixels, 101 arcmin, 102 km
  int radiusFormat = 1;  // 1 radius, 0 diameter
};
double ComaRingToDisplay(const ComaRings& rings, double value, double scale, double delta);
double DisplayToComaRing(const ComaRings& rings, double value, double scale, double delta);
std::string FormatComaSize(const ComaRings& rings, double scale, double delta);
// Keeps inner : middle : sky at 3 : 1 : 4 after ring changed (0 inner, 1 middle, 2 sky).
void ApplyLockAspect(ComaRings& rings, int changed);

struct GrowthCurveInputs {
  ComaRings rings;
  double scale = 1.0;  // arcsec per pixel of the first frame
  double earthDistance = 0.0;
  double sunDistance = 0.0;
  double sunMagnitude = -27.09;
  int extinctionMode = 1;
  int coefficientChoice = 0;
  double cometAltitude = 0.0;
  std::optional<double> drawnSky;  // the drawn region's sky; none: from the sky annulus
};

struct GrowthCurve {
  std::vector<ComaGrowthPoint> points;
  double cometMagnitude = 0.0;
  double cometMagnitudeError = 0.0;
  double comaDiameter = 0.0;  // arcmin
  char extinctionCode = ' ';
  double skyLevel = 0.0;
};

// None when the sky measurement fails. The magnitude errors are the measured ones. Af(rho) takes
// rho as the radius out to which the tapered circle gathers the light. onPoint sees each point as
// it is added.
std::optional<GrowthCurve> ComputeComaGrowthCurve(
    const GrowthCurveInputs& in, const CometMeasure& measure,
    const std::function<void(const ComaGrowthPoint&)>& onPoint = {});

struct AfRhoReading {
  double ap = 0.0;  // arcsec, twice rho
  double magnitude = 0.0, magnitudeError = 0.0;
  double afrho = 0.0, afrhoError = 0.0;  // cm
};
// Af(rho) at rho = 10000 km: the circle whose light reaches rho, its sky from the annulus;
// none when rho is under a pixel or the measurement fails.
std::optional<AfRhoReading> MeasureAfRhoAt10000Km(const GrowthCurveInputs& in,
                                                  const CometMeasure& measure);

// The catalog magnitude nearest the comet's; 0 without stars.
double NearestReferenceMagnitude(std::span<const double> catalogMagnitudes, double magnitude);

struct DrawnRegion {
  double x0 = 0.0, y0 = 0.0, width = 0.0, height = 0.0;
};
// Every position, or every 2nd ... 32nd for large areas, inside the frame; the median.
double DrawnRegionSky(const PixelFrame& frame, const DrawnRegion& region);

// Pixels at least ignoreRadius from the centre that leave their ring's median by more than the
// coefficient times the quartile spread take that median.
void RemoveStars(std::span<std::uint16_t> pixels, std::int32_t width, std::int32_t height,
                 std::int32_t centreX, std::int32_t centreY, double ignoreRadius,
                 double coefficient);

struct ApertureSettings;
// The main aperture settings set up for one comet measurement: the target a circle of radius
// with the dead zone and annulus, or with the fixed sky (0 or more) in place of the annulus; the
// comparison member as it was, or the target's when both were the same.
ApertureSettings CometAperture(const ApertureSettings& base, double radius, double deadZone,
                               double annulus, double fixedSky);
