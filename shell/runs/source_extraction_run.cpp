/*
 * Turns a command-line request into one text file of star measurements per frame.
 * HandleCmdLine_SourceExtract checks the arguments, stores the request in the main dialog and adds
 * the images; RunSourceExtraction later reads that stored request, so it must be filled before the
 * run. Each frame is measured, formatted and written before the next one, so an abort or a failed
 * write leaves the earlier files in place.
 */
#include "shell/runs/source_extraction_run.h"

#include <cstdio>
#include <filesystem>

#include "astrometry/extract_stars.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kStepSourceExtraction = 12;

}  // namespace

// A frame without stars still gives the heading line.
std::string FormatSourcesFile(std::span<const StarMeasurement> stars) {
  std::string text = "flux,is_saturated,sky,x,y\r\n";
  char row[128];
  for (const StarMeasurement& s : stars) {
    std::snprintf(row, sizeof row, "%i,%i,%.1f,%.2f,%.2f\r\n", s.sum, s.peakX, s.sky, s.x, s.y);
    text += row;
  }
  return text;
}

std::string SourcesFilePath(const std::string& folder, int imageNumber) {
  char name[32];
  // Four digits are a minimum: 7 gives sources_img0007.txt, 12345 gives sources_img12345.txt. Even
  // the longest int fits the 32 bytes.
  std::snprintf(name, sizeof name, "/sources_img%04i.txt", imageNumber);
  return folder + name;
}

bool RunSourceExtraction(CSkyloomDlg& main) {
  const SourceExtractRequest& request = main.sourceExtractRequest;
  ImgFrame* first = main.FirstFrame();
  if (!first) return false;
  std::error_code error;
  // The error code is not examined here; a folder that could not be made shows up when the first
  // file is written.
  std::filesystem::create_directories(request.outputFolder, error);
  const int count = static_cast<int>(main.runFrames.size());
  for (int i = 0; i < count && !main.IsAbortRequested(); ++i) {
    // The request counts downsample and mode from 1, while ExtractStars gets both from 0.
    const std::vector<StarMeasurement> stars =
        ExtractStars(main.SkyBackground(), *first, *main.runFrames[i], i, request.downsample - 1,
                     request.mode - 1);
    const std::string text = FormatSourcesFile(stars);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::string path = SourcesFilePath(request.outputFolder, i + 1);
    // An empty folder is refused before writing, since the path would then begin with the slash
    // and point at the root.
    if (request.outputFolder.empty() || !WriteFileAtomic(path, {bytes, text.size()})) {
      const std::string where = request.outputFolder.empty()
                                    ? ""
                                    : " '" + request.outputFolder + "'" + ReasonSuffix(path);
      platform::MessageBox(main.GetSafeHwnd(),
                           "Unable to open output directory for writing" + where, "Error",
                           platform::MB_OK);
      return false;
    }
    main.SetProgressStatus("Extracting sources...", i, count);
  }
  // An abort also gives false, but without a message box.
  return !main.IsAbortRequested();
}

std::optional<std::string> HandleCmdLine_SourceExtract(CSkyloomDlg& main) {
  const shell::CommandLine& cmd = main.GetCommandLine();
  if (auto mismatch = shell::CheckArgCount(15, cmd.argc())) return mismatch;
  SourceExtractRequest request;
  request.downsample = shell::ReadArgNumber(cmd.arg(2));
  if (request.downsample < 1 || request.downsample > 10)
    return "Downsample must be between 1 and 10, inclusive.";
  request.mode = shell::ReadArgNumber(cmd.arg(3));
  if (request.mode != 1 && request.mode != 2) return "Extraction mode must be either 1 or 2";
  request.imageFolder = shell::CmdLineArgText(cmd, 4);
  request.outputFolder = shell::CmdLineArgText(cmd, 5);
  request.commandLine = true;
  // Stored before the folder is added, so the run that follows finds it.
  main.sourceExtractRequest = request;
  if (!main.imageSet || !main.imageSet->AddFolder(request.imageFolder, kStepSourceExtraction))
    return "Unable to add the images of folder '" + request.imageFolder + "'";
  return std::nullopt;
}
