#include "shell/runs/merge_command_line.h"

#include <cstdlib>

#include "imagemodel/image_set_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kModeMerge = 10;
constexpr int kStepMerge = 10;

}  // namespace

std::optional<MergeRequest> ParseMergeCommandLine(const shell::CommandLine& cmd,
                                                  std::string& folder, std::string& error) {
  if (auto mismatch = shell::CheckArgCount(kModeMerge, cmd.argc())) {
    error = *mismatch;
    return std::nullopt;
  }
  MergeRequest r;
  r.threads = shell::ReadArgNumber(cmd.arg(2));
  r.maxDeltaTime = std::strtod(shell::CmdLineArgText(cmd, 3).c_str(), nullptr);
  folder = shell::CmdLineArgText(cmd, 4);
  r.outputFolder = shell::CmdLineArgText(cmd, 5);
  r.commandLine = true;
  return r;
}

std::optional<std::string> HandleCmdLine_Merge(CSkyloomDlg& main) {
  std::string folder, error;
  std::optional<MergeRequest> request = ParseMergeCommandLine(main.GetCommandLine(), folder, error);
  if (!request) return error;
  main.mergeRequest = std::move(*request);
  if (!main.imageSet || !main.imageSet->AddFolder(folder, kStepMerge))
    return "Unable to add the images of folder '" + folder + "'";
  return std::nullopt;
}
