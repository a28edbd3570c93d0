#include "reports/camera_timing.h"

ObservationTiming ToObservationTiming(const CameraTiming& timing) {
  ObservationTiming out;
  out.timeReference = timing.dateObsReference;
  out.timeOffset = timing.dateObsOffset;
  out.timeOffsetEnabled = timing.enableDateObsOffset;
  out.reportPrecision = timing.timestampPrecision;
  return out;
}

FitsScaleOptions ToFitsScaleOptions(const CameraTiming& timing) {
  FitsScaleOptions out;
  out.applyQFactor = timing.applyQFactor;
  out.qFactor = timing.qFactor;
  out.overrideBscale = timing.overrideBscale;
  out.bscale = timing.bscale;
  out.overrideBzero = timing.overrideBzero;
  out.bzero = timing.bzero;
  return out;
}
