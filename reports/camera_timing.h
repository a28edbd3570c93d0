#pragma once
// The camera and timing details of an observatory: what an image's timestamp refers to, the
// clock offset, the ADES timing uncertainties, the precision of the report fields, the camera
// type and constants, and the overrides of the FITS scaling keywords.

#include "foundation/time_conversions.h"
#include "imagemodel/fits_pixel_reader.h"

inline constexpr int kCameraTypeCcd = 100;
inline constexpr int kCameraTypeCmos = 101;

struct CameraTiming {
  int dateObsReference = 0;  // 0 beginning, 1 middle, 2 end of the exposure
  bool enableDateObsOffset = false;
  double dateObsOffset = 0.0;  // seconds, may be negative
  int timestampPrecision = 0;  // 0 "Normal", 1 "Extra (0.1 sec)", 2 "Extra (0.01 sec)"
  double cameraGain = 1.0;     // e-/count
  double readoutNoise = 13.0;  // e-
  double thermalNoise = 0.0;   // e-/pixel/second
  int positionPrecision = 0;   // 0 "Normal", 1 "Extra Precision"
  int magnitudePrecision = 0;  // 0 "Normal", 1 "Extra Precision"
  bool includeRmsTime = false;
  double rmsTime = 0.0;  // seconds
  bool includeUncTime = false;
  double uncTime = 0.0;  // seconds
  int cameraType = kCameraTypeCcd;
  bool applyQFactor = false;
  double qFactor = 1.0;
  bool overrideBscale = false;
  double bscale = 1.0;
  bool overrideBzero = false;
  double bzero = 32768.0;
};

ObservationTiming ToObservationTiming(const CameraTiming& timing);
FitsScaleOptions ToFitsScaleOptions(const CameraTiming& timing);
