/*
 * Reads the debayer arguments into a request, stores it in the main dialog and then adds the image
 * folder to the image set under the debayer step.
 */
#include "shell/runs/debayer_command_line.h"

#include "imagemodel/image_set_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kMode = 12;
constexpr int kStepDebayer = 7;

}  // namespace

std::optional<DebayerRequest> ParseDebayerCommandLine(const shell::CommandLine& cmd,
                                                      std::string& folder, std::string& error) {
  // Comes first because the reads below rely on arguments 2 to 7 being there.
  if (auto mismatch = shell::CheckArgCount(kMode, cmd.argc())) {
    error = *mismatch;
    return std::nullopt;
  }
  DebayerRequest r;
  r.cpuOnly = shell::ReadArgNumber(cmd.arg(2)) != 0;
  // Text that is not a number reads as 0, and no range is tested here, so an unknown pattern,
  // output or method travels on in the request.
  r.pattern = shell::ReadArgNumber(cmd.arg(3));
  r.output = shell::ReadArgNumber(cmd.arg(4));
  r.method = shell::ReadArgNumber(cmd.arg(5));
  folder = shell::CmdLineArgText(cmd, 6);
  r.outputFolder = shell::CmdLineArgText(cmd, 7);
  r.commandLine = true;
  return r;
}

std::optional<std::string> HandleCmdLine_Debayer(CSkyloomDlg& main) {
  std::string folder, error;
  std::optional<DebayerRequest> request =
      ParseDebayerCommandLine(main.GetCommandLine(), folder, error);
  if (!request) return error;
  // Stored before the folder is added, so the request is in place by then; it stays there if
  // adding fails.
  main.debayerRequest = std::move(*request);
  if (!main.imageSet || !main.imageSet->AddFolder(folder, kStepDebayer))
    return "Unable to add the images of folder '" + folder + "'";
  return std::nullopt;
}
