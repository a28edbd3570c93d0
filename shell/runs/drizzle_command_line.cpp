/*
 * Turns a drizzle command line into a request stored in the main dialog, then hands over the image
 * folder; the request is stored first, so it is in place before any image is added.
 */
#include "shell/runs/drizzle_command_line.h"

#include <cstdlib>

#include "imagemodel/image_set_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kModeDrizzle = 16;
constexpr int kStepDrizzle = 13;

}  // namespace

std::optional<DrizzleRunRequest> ParseDrizzleCommandLine(const shell::CommandLine& cmd,
                                                         std::string& folder, std::string& error) {
  // The count includes the program name and the mode, so a passing check guarantees that positions
  // 2 to 9 exist.
  if (auto mismatch = shell::CheckArgCount(kModeDrizzle, cmd.argc())) {
    error = *mismatch;
    return std::nullopt;
  }
  DrizzleRunRequest r;
  // Any non-zero number selects the CPU; text that is not a number reads as 0.
  r.cpuOnly = shell::ReadArgNumber(cmd.arg(2)) != 0;
  r.scale = shell::ReadArgNumber(cmd.arg(3));
  r.mode = shell::ReadArgNumber(cmd.arg(4));
  r.method = shell::ReadArgNumber(cmd.arg(5));
  r.reference = shell::ReadArgNumber(cmd.arg(6));
  r.dropFactor = std::atof(shell::CmdLineArgText(cmd, 7).c_str());
  folder = shell::CmdLineArgText(cmd, 8);
  r.outputFolder = shell::CmdLineArgText(cmd, 9);
  r.commandLine = true;
  return r;
}

std::optional<std::string> HandleCmdLine_Drizzle(CSkyloomDlg& main) {
  std::string folder, error;
  auto request = ParseDrizzleCommandLine(main.GetCommandLine(), folder, error);
  if (!request) return error;
  main.drizzleRequest = std::move(*request);
  // A missing image set gives the same message as a folder that was refused.
  if (!main.imageSet || !main.imageSet->AddFolder(folder, kStepDrizzle))
    return "Unable to add the images of folder '" + folder + "'";
  return std::nullopt;
}
