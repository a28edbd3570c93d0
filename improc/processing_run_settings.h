#pragma once
// The settings of one processing run: the stored calibration and resize settings with a
// command-line or script request laid over them, and the folder the results go to.

#include <optional>
#include <string>

#include "improc/calibrate_request.h"
#include "improc/script_processing_requests.h"

struct ProcessingRunSettings {
  CalibrationSettings calibration;
  ResizeSettings resize;
  std::string requestedFolder;  // empty: the default output folder
};

// A command-line request: its masters and flags for a calibration, its sizes for a resize.
void ApplyCalibrateRequest(const CalibrateRequest& request, ProcessingRunSettings& run);
// A script's requests replace the settings whole; normalisation is then dropped for a pseudo
// flat.
void ApplyScriptRequests(const std::optional<ScriptCalibrationRequest>& calibration,
                         const std::optional<ScriptResizeRequest>& resize,
                         ProcessingRunSettings& run);

// True when folder is the folder of a master that the calibration reads (or that folder
// itself for auto-selection): writing there could replace a master.
bool FolderHoldsMasters(const CalibrationSettings& settings, const std::string& folder);
