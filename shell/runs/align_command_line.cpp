/*
 * Parses the arguments into an AlignRequest, stores it in the main dialog, then asks the image set
 * to add the image folder under the alignment step. A wrong argument count or an interpolation
 * outside 0 to 4 returns a message before the dialog is touched.
 */
#include "shell/runs/align_command_line.h"

#include "imagemodel/image_set_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kModeAlign = 9;
constexpr int kStepAlign = 4;
constexpr int kLongForm = 10;

}  // namespace

std::optional<std::string> HandleCmdLine_Align(CSkyloomDlg& main) {
  const shell::CommandLine& cmd = main.GetCommandLine();
  if (auto mismatch = shell::CheckArgCount(kModeAlign, cmd.argc())) return mismatch;
  // The optional reference index sits before the folders and shifts them by one: with 9 arguments
  // the images are argument 7 and the output 8, with 10 they are 8 and 9.
  const bool longForm = cmd.argc() == kLongForm;
  AlignRequest request;
  request.cpuOnly = shell::ReadArgNumber(cmd.arg(2)) != 0;
  request.threadsOverride = shell::ReadArgNumber(cmd.arg(3));
  request.interpolationOverride = shell::ReadArgNumber(cmd.arg(4));
  // Outside the five kernels every frame would fail while the job reported success.
  if (request.interpolationOverride < 0 || request.interpolationOverride > 4)
    return "Interpolation must be between 0 and 4, inclusive.";
  request.methodOverride = shell::ReadArgNumber(cmd.arg(5));
  request.distortionOverride = shell::ReadArgNumber(cmd.arg(6)) != 0 ? 1 : 0;
  request.refIndexOverride = longForm ? shell::ReadArgNumber(cmd.arg(7)) : 0;
  const std::string images = shell::CmdLineArgText(cmd, longForm ? 8 : 7);
  request.outputFolder = shell::CmdLineArgText(cmd, longForm ? 9 : 8);
  request.requestActive = true;
  main.alignRequest = request;
  if (!main.imageSet || !main.imageSet->AddFolder(images, kStepAlign))
    return "Unable to add the images of folder '" + images + "'";
  return std::nullopt;
}
