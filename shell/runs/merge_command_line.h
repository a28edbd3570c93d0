#pragma once
// Command-line mode 10: merge the images of a folder into an output folder.

#include <optional>
#include <string>

#include "improc/merge_request.h"
#include "shell/command_line.h"

class CSkyloomDlg;

// "program 10 threads maxdelta images output" (6): the request, or nothing with error set.
// folder receives the image folder.
std::optional<MergeRequest> ParseMergeCommandLine(const shell::CommandLine& cmd,
                                                  std::string& folder, std::string& error);

// Fills the main dialog's merge request and starts adding the folder with step 10; the message
// when it could not.
std::optional<std::string> HandleCmdLine_Merge(CSkyloomDlg& main);
