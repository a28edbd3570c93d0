#pragma once
// Af(rho) of a comet from its magnitude, its distances and the coma aperture.

struct CometCalcSettings {
  double sunMagnitude = -27.09;  // R band
  double cometMagnitude = 12.77;
  double plateScale = 1.27;      // arcsec per pixel
  double comaRadius = 6.6;       // pixels
  double aperture = 16.764;      // arcsec, a diameter
  double earthDistance = 0.633;  // AU
  double sunDistance = 1.377;
  double phase = 42.6;  // degrees, shown only
  double rho = 0;       // km
  double afRho = 0;     // cm
  double afRho10k = 0;  // cm, at 10,000 km
  bool showInOverlay = true;
};

struct CometCalcAfRho {
  double rho = 0;       // km
  double afRho = 0;     // cm, 0 when negative
  double afRho10k = 0;  // cm, 0 when negative
};

CometCalcAfRho ComputeAfRho(double aperture, double sunDistance, double earthDistance,
                            double sunMagnitude, double cometMagnitude, double plateScale);
void InitCometCalcSettings(CometCalcSettings& s);
// The coma aperture of the radius and plate scale, then the three results.
void UpdateCometCalc(CometCalcSettings& s);
