#pragma once
// What command-line modes 7 (calibrate) and 8 (resize) ask of the next calibration run.

#include <cstdint>
#include <string>

struct CalibrateRequest {
  std::string firstMasterPath;       // the dark
  std::string secondMasterPath;      // the flat
  std::int32_t firstMasterKind = 0;  // 0 none, 1 file, 2 folder
  std::int32_t secondMasterKind = 0;
  bool pseudoFlat = false;  // the second master given as "1"
  bool normalise = false;
  bool fixHotPixels = false;
  std::string outputFolder;
  bool cpuOnly = false;
  std::int32_t width = 0, height = 0;
  std::int32_t cropTop = 0, cropRight = 0, cropBottom = 0, cropLeft = 0;
  std::int32_t binFactor = 0, horizontalDivisions = 0, verticalDivisions = 0;
  bool cropPercent = false;
  bool calibrate = false;
  bool resize = false;
};
