#pragma once
// What a script's calibrate and resize calls hand to the processing run: the settings to use
// and, when not empty, the folder the results go to.

#include <string>

#include "improc/calibration_settings.h"
#include "improc/resize_settings.h"

struct ScriptCalibrationRequest {
  CalibrationSettings settings;
  std::string outputFolder;
};

struct ScriptResizeRequest {
  ResizeSettings settings;
  std::string outputFolder;
};
