#pragma once
// Plate scale, the exposure plan of a moving object and the conversion between speed and
// position angle and per-axis motion in seconds per pixel.

#include <string>

// Arcseconds per pixel; binning 1 to 4.
double PlateScaleArcsec(double focalLengthMm, double pixelMicrons, int binning);

struct ExposurePlan {
  double maxSingle = 0;  // s
  double minTotal = 0;   // s
  int count = 0;         // sub-exposures
  double length = 0;     // s each
  double travel = 0;     // pixels over the total
  double total = 0;      // s
};

ExposurePlan ComputeExposurePlan(double plateScale, double speed, double maxStreak,
                                 double minMovement);
// The output box text, its total in seconds, minutes or hours.
std::string ExposurePlanText(const ExposurePlan& plan);

struct VelocityCalcSettings {
  double plateScale = 1.65;
  double ccdPa = 0.0;
  bool flipped = false;
  double speed = 0.5;      // arcsec per minute
  double pa = 235.0;       // degrees
  double motionX = 100.0;  // s per pixel
  double motionY = 50.0;
};

// Speed and PA to motion X and Y, and back.
void SpeedPaToMotion(VelocityCalcSettings& s);
void MotionToSpeedPa(VelocityCalcSettings& s);
