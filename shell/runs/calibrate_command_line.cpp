/*
 * Turns the arguments of the two modes into a CalibrateRequest and starts adding the image folder.
 * Each handler runs its parser, which checks the argument count before reading anything, and
 * passes the result to Start. Start stores the request in the main dialog before it calls the
 * image set, or returns the parser's message and leaves the dialog alone.
 */
#include "shell/runs/calibrate_command_line.h"

#include <filesystem>

#include "imagemodel/image_set_port.h"
#include "shell/skyloom_dlg.h"

namespace {

// These step numbers are not the mode numbers: mode 7 uses step 8 and mode 8 uses step 9.
constexpr int kStepCalibrate = 8;
constexpr int kStepResize = 9;

// "0..." none; otherwise the path, a folder when one exists there, else a file.
void ReadMaster(const std::string& text, std::string& path, std::int32_t& kind) {
  // On this return path and kind keep the values the request was created with.
  if (text.empty() || text[0] == '0') return;
  std::error_code error;
  path = text;
  // With the error code overload a path that does not exist counts as no folder, so it gets kind 1
  // and is not rejected here.
  kind = std::filesystem::is_directory(text, error) ? 2 : 1;
}

bool CountFits(const shell::CommandLine& cmd, int mode, std::string& error) {
  if (auto mismatch = shell::CheckArgCount(mode, cmd.argc())) {
    error = *mismatch;
    return false;
  }
  return true;
}

std::optional<std::string> Start(CSkyloomDlg& main, std::optional<CalibrateRequest> request,
                                 const std::string& folder, const std::string& error, int step) {
  if (!request) return error;
  main.calibrateRequest = std::move(*request);
  if (!main.imageSet || !main.imageSet->AddFolder(folder, step))
    return "Unable to add the images of folder '" + folder + "'";
  return std::nullopt;
}

}  // namespace

std::optional<CalibrateRequest> ParseCalibrateCommandLine(const shell::CommandLine& cmd,
                                                          std::string& folder, std::string& error) {
  if (!CountFits(cmd, 7, error)) return std::nullopt;
  CalibrateRequest r;
  r.cpuOnly = shell::ReadArgNumber(cmd.arg(2)) != 0;
  ReadMaster(shell::CmdLineArgText(cmd, 3), r.firstMasterPath, r.firstMasterKind);
  const std::string second = shell::CmdLineArgText(cmd, 4);
  // A leading 1 selects the pseudo flat and is tested first, so ReadMaster never sees such a text.
  if (!second.empty() && second[0] == '1')
    r.pseudoFlat = true;
  else
    ReadMaster(second, r.secondMasterPath, r.secondMasterKind);
  // Both switches are on unless the text begins with 0, so an empty text also means on.
  r.normalise = !shell::CmdLineArgText(cmd, 5).starts_with('0');
  r.fixHotPixels = !shell::CmdLineArgText(cmd, 6).starts_with('0');
  folder = shell::CmdLineArgText(cmd, 7);
  r.outputFolder = shell::CmdLineArgText(cmd, 8);
  r.calibrate = true;
  return r;
}

std::optional<CalibrateRequest> ParseResizeCommandLine(const shell::CommandLine& cmd,
                                                       std::string& folder, std::string& error) {
  if (!CountFits(cmd, 8, error)) return std::nullopt;
  CalibrateRequest r;
  r.cpuOnly = shell::ReadArgNumber(cmd.arg(2)) != 0;
  // The order must match the command line, as the loop fills the fields by position: argument 3 is
  // the width and argument 11 the vertical divisions. Nine numbers from index 3 leave 12 and 13
  // for the folders.
  std::int32_t* numbers[] = {&r.width,
                             &r.height,
                             &r.cropTop,
                             &r.cropRight,
                             &r.cropBottom,
                             &r.cropLeft,
                             &r.binFactor,
                             &r.horizontalDivisions,
                             &r.verticalDivisions};
  int index = 3;
  for (std::int32_t* n : numbers) *n = shell::ReadArgNumber(cmd.arg(index++));
  r.cropPercent = false;
  folder = shell::CmdLineArgText(cmd, 12);
  r.outputFolder = shell::CmdLineArgText(cmd, 13);
  r.resize = true;
  return r;
}

std::optional<std::string> HandleCmdLine_Calibrate(CSkyloomDlg& main) {
  std::string folder, error;
  auto request = ParseCalibrateCommandLine(main.GetCommandLine(), folder, error);
  return Start(main, std::move(request), folder, error, kStepCalibrate);
}

std::optional<std::string> HandleCmdLine_Resize(CSkyloomDlg& main) {
  std::string folder, error;
  auto request = ParseResizeCommandLine(main.GetCommandLine(), folder, error);
  return Start(main, std::move(request), folder, error, kStepResize);
}
