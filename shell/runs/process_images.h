#pragma once
// The calibration and resize run of the main dialog (run mode 11 and the scripts' calls).

#include <optional>

#include "improc/processing_run_settings.h"

class CSkyloomDlg;

// The settings of main's next run with a script's requests.
ProcessingRunSettings LoadRunSettings(const CSkyloomDlg& main,
                                      const std::optional<ScriptCalibrationRequest>& calibration,
                                      const std::optional<ScriptResizeRequest>& resize);
