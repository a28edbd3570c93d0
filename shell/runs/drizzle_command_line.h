#pragma once
// Command-line mode 16: "program 16 cpu scale mode method reference drop images output" fills
// the main dialog's drizzle request and hands the image folder to the image manager with step
// 13, which starts run mode 21 once the images are in.

#include <optional>
#include <string>

#include "improc/drizzle_request.h"
#include "shell/command_line.h"

class CSkyloomDlg;

// Nothing when the count is not 10 (error then holds the message); folder receives the image
// folder.
std::optional<DrizzleRunRequest> ParseDrizzleCommandLine(const shell::CommandLine& cmd,
                                                         std::string& folder, std::string& error);

// The message when the request could not be made or the folder not added.
std::optional<std::string> HandleCmdLine_Drizzle(CSkyloomDlg& main);
