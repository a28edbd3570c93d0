#include "reports/ccd_signal_to_noise.h"

#include <gtest/gtest.h>

namespace {

// 900 electrons over 7 pixels: each source of 100 e- a pixel gives 900 / sqrt(900 + 700).
TEST(CcdSignalToNoiseTest, EveryNoiseSourceCountsPerAperturePixel) {
  struct Case {
    const char* name;
    double flux, sky, area, gain, readout, thermal, exposure, snr;
  };
  const Case cases[] = {
      {"the light alone", 900, 0, 0, 1, 0, 0, 0, 30.0},
      {"gain turns counts into electrons", 225, 0, 0, 4, 0, 0, 0, 30.0},
      {"sky", 900, 100, 7, 1, 0, 0, 0, 22.5},
      {"sky in electrons", 450, 50, 7, 2, 0, 0, 0, 22.5},
      {"readout noise squared", 900, 0, 7, 1, 10, 0, 0, 22.5},
      {"dark current over the exposure", 900, 0, 7, 1, 0, 5, 20, 22.5},
      {"sky and readout together", 900, 36, 7, 1, 8, 0, 0, 22.5},
      {"a sky below zero adds no noise", 900, -50, 7, 1, 0, 0, 0, 30.0},
      {"no light", 0, 100, 7, 1, 13, 0, 0, 0.0},
      {"a gain of 0 counts as 1", 900, 0, 0, 0, 0, 0, 0, 30.0},
  };
  for (const Case& c : cases) {
    ApertureResult object;
    object.flux = c.flux;
    object.sky = c.sky;
    object.area = c.area;
    CameraTiming camera;
    camera.cameraGain = c.gain;
    camera.readoutNoise = c.readout;
    camera.thermalNoise = c.thermal;
    EXPECT_NEAR(CcdSignalToNoise(object, camera, c.exposure), c.snr, 1e-9) << c.name;
  }
}

}  // namespace
