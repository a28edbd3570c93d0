#pragma once
// Command-line mode 12: "program 12 cpu pattern output method images output-folder" fills the
// main dialog's debayer request and hands the image folder to the image manager with step 7.

#include <optional>
#include <string>

#include "improc/debayer_request.h"
#include "shell/command_line.h"

class CSkyloomDlg;

// Nothing when the count is not 8 (error then holds the message); folder receives the images'.
std::optional<DebayerRequest> ParseDebayerCommandLine(const shell::CommandLine& cmd,
                                                      std::string& folder, std::string& error);

// The message when it could not start.
std::optional<std::string> HandleCmdLine_Debayer(CSkyloomDlg& main);
