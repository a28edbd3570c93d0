#include "reports/ccd_signal_to_noise.h"

#include <algorithm>
#include <cmath>

double CcdSignalToNoise(const ApertureResult& object, const CameraTiming& camera, double exposure) {
  const double gain = camera.cameraGain > 0.0 ? camera.cameraGain : 1.0;
  const double signal = object.flux * gain;
  if (!(signal > 0.0)) return 0.0;
  const double perPixel = std::max(object.sky, 0.0) * gain +
                          std::max(camera.thermalNoise, 0.0) * std::max(exposure, 0.0) +
                          camera.readoutNoise * camera.readoutNoise;
  return signal / std::sqrt(signal + std::max(object.area, 0.0) * perPixel);
}
