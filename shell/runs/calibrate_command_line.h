#pragma once
// Command-line modes 7 (calibrate) and 8 (resize): the request of the main dialog filled from
// the arguments and the image folder handed to the image manager with step 8 or 9.

#include <optional>
#include <string>

#include "improc/calibrate_request.h"
#include "shell/command_line.h"

class CSkyloomDlg;

// The request of "program 7 cpu dark flat normalise hotpixels images output"; nothing when the
// count is not 9 (error then holds the message). folder receives the image folder.
std::optional<CalibrateRequest> ParseCalibrateCommandLine(const shell::CommandLine& cmd,
                                                          std::string& folder, std::string& error);
// "program 8 cpu width height top right bottom left bin hdiv vdiv images output" (14).
std::optional<CalibrateRequest> ParseResizeCommandLine(const shell::CommandLine& cmd,
                                                       std::string& folder, std::string& error);

// Each fills the main dialog's request and starts adding the folder; the message when it could
// not.
std::optional<std::string> HandleCmdLine_Calibrate(CSkyloomDlg& main);
std::optional<std::string> HandleCmdLine_Resize(CSkyloomDlg& main);
