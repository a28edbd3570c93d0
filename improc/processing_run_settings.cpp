/*
 * Lays command-line or script requests over the stored run settings and tells whether an output
 * folder holds masters in use. Parts not requested keep their stored values. When calibration and
 * resize both name a folder, the resize folder wins because it is applied last.
 */
#include "improc/processing_run_settings.h"

#include <filesystem>

#include "foundation/paths.h"

void ApplyCalibrateRequest(const CalibrateRequest& r, ProcessingRunSettings& run) {
  if (r.calibrate) {
    CalibrationSettings& c = run.calibration;
    // The first master is the dark and the second the flat; the stored bias settings stay in
    // force.
    c.darkMode = r.firstMasterKind;
    c.darkPath = r.firstMasterPath;
    c.flatMode = r.secondMasterKind;
    c.flatPath = r.secondMasterPath;
    c.pseudoFlat = r.pseudoFlat;
    c.normalise = r.normalise;
    c.fixHotPixels = r.fixHotPixels;
    run.requestedFolder = r.outputFolder;
  }
  if (r.resize) {
    ResizeSettings& s = run.resize;
    s.width = r.width;
    s.height = r.height;
    s.cropTop = r.cropTop;
    s.cropRight = r.cropRight;
    s.cropBottom = r.cropBottom;
    s.cropLeft = r.cropLeft;
    s.unitPercent = false;
    // Stored counting from 0: a factor of 1 becomes 0, and likewise for the divisions below.
    s.binning = r.binFactor - 1;
    s.horizontalDivisions = r.horizontalDivisions - 1;
    s.verticalDivisions = r.verticalDivisions - 1;
    run.requestedFolder = r.outputFolder;
  }
}

void ApplyScriptRequests(const std::optional<ScriptCalibrationRequest>& calibration,
                         const std::optional<ScriptResizeRequest>& resize,
                         ProcessingRunSettings& run) {
  if (calibration) {
    run.calibration = calibration->settings;
    if (!calibration->outputFolder.empty()) run.requestedFolder = calibration->outputFolder;
  }
  if (resize) {
    run.resize = resize->settings;
    if (!resize->outputFolder.empty()) run.requestedFolder = resize->outputFolder;
  }
}

bool FolderHoldsMasters(const CalibrationSettings& s, const std::string& folder) {
  auto same = [&folder](const std::string& other) {
    std::error_code error;
    // The error_code form returns false for a missing folder instead of throwing.
    return !other.empty() && std::filesystem::equivalent(folder, other, error);
  };
  auto holds = [&](std::int32_t mode, const std::string& path) {
    // In mode 1 the path is a file, so its parent folder counts; in mode 2 it is the folder
    // itself.
    return (mode == 1 && same(GetDirectoryPart(path))) || (mode == 2 && same(path));
  };
  return holds(s.biasMode, s.biasPath) || holds(s.darkMode, s.darkPath) ||
         holds(s.flatMode, s.flatPath);
}
