/*
 * Runs calibration and resizing over the frames loaded for a run. StartCalibration stores which of
 * the two are wanted and starts mode 11; ProcessImages does the work, for that mode or for a
 * script. It merges the settings, prepares the frames, refuses an output folder that holds
 * masters, then calibrates and repairs the pixels before handing them to the subset processor. The
 * bits of calibrationMode choose the stages: 1 calibrates, 2 resizes, 3 does both in that order.
 */
#include "shell/runs/process_images.h"

#include <filesystem>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "improc/calibration_stream.h"
#include "improc/perform_calibration.h"
#include "improc/run_frame_steps.h"
#include "shell/runs/image_subset_run.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr const char* kCalibrationSuffix = "_c";

// A requested folder wins. Otherwise the folder is derived from the directory of the first image
// in the set plus the suffix, and the result is empty when there is no set or it has no entries.
std::string OutputFolder(const CSkyloomDlg& main, const ProcessingRunSettings& run) {
  if (!run.requestedFolder.empty()) return run.requestedFolder;
  const std::vector<RunImageEntry> entries =
      main.imageSet ? main.imageSet->RunEntries() : std::vector<RunImageEntry>{};
  if (entries.empty()) return {};
  return MakeOutputFolderPath(GetDirectoryPart(entries.front().path), kCalibrationSuffix);
}

// Needs at least one frame, because the slot table belongs to the first one. Slots take the
// address of a frame's pixels, not a copy, so they are valid only while those buffers stay where
// they are.
void PrepareFrames(CSkyloomDlg& main, const std::string& folder) {
  ImgFrame& first = *main.FirstFrame();
  const auto count = static_cast<std::int32_t>(main.runFrames.size());
  first.AllocFrameSlots(count);
  std::span<FrameSlot> slots = first.frameSlots();
  for (std::int32_t i = 0; i < count; ++i) {
    const ImgFrame& frame = *main.runFrames[i];
    slots[i] = {frame.pixels().data(), frame.obsTime(), frame.exposure(), frame.followX(),
                frame.followY()};
  }
  // Resets detection thresholds for the whole run before any pixel is changed.
  ResetDetectionThresholds(main);
  for (auto& frame : main.runFrames) {
    frame->savingEnabled = true;
    frame->outputFolder = folder;
    frame->outputPrefix = "g_";
  }
}

// Runs the enabled repairs in the fixed order of the table, each working on the pixels the
// previous one left. The device is refreshed before every step that runs, not once for all of
// them.
void RunRepairs(CSkyloomDlg& main, const CalibrationSettings& s) {
  const std::pair<bool, void (CSkyloomDlg::*)()> steps[] = {
      {s.normalise, &CSkyloomDlg::NormalizeImages},
      {s.fixHotPixels, &CSkyloomDlg::FixHotPixels},
      {s.fixRowsColumns, &CSkyloomDlg::FixRowsColumns},
      {s.invertPixels, &CSkyloomDlg::InvertPixels}};
  for (const auto& [on, step] : steps) {
    if (!on) continue;
    RefreshRunDevice(main);
    (main.*step)();
  }
}

void StartSubsets(CSkyloomDlg& main, const ProcessingRunSettings& run, const std::string& folder,
                  std::set<std::string>* folders, bool finish) {
  RefreshRunDevice(main);
  SubsetProcessor& p = main.subsetProcessor;
  const ResizeSettings& r = run.resize;
  p.width = r.width;
  p.height = r.height;
  p.cropTop = r.cropTop;
  p.cropRight = r.cropRight;
  p.cropBottom = r.cropBottom;
  p.cropLeft = r.cropLeft;
  p.percent = r.unitPercent;
  p.outputFolder = folder;
  // Binning and divisions are stored as list indices, so they are converted to factors here; the
  // sizes and crops above are passed as they are.
  p.bin = ResizeFactorFromIndex(r.binning);
  p.horizontalDivisions = ResizeFactorFromIndex(r.horizontalDivisions);
  p.verticalDivisions = ResizeFactorFromIndex(r.verticalDivisions);
  RunImageSubsets(main, p, folders, finish);
}

}  // namespace

ProcessingRunSettings LoadRunSettings(const CSkyloomDlg& main,
                                      const std::optional<ScriptCalibrationRequest>& calibration,
                                      const std::optional<ScriptResizeRequest>& resize) {
  ProcessingRunSettings run;
  LoadCalibrationSettings(run.calibration);
  LoadResizeSettings(run.resize, main.AutoRunOverrides());
  ApplyCalibrateRequest(main.calibrateRequest, run);
  ApplyScriptRequests(calibration, resize, run);
  // Pseudo-flat and normalising exclude each other. This comes after all the requests are applied,
  // so that no source of settings can leave both on.
  if (run.calibration.pseudoFlat) run.calibration.normalise = false;
  return run;
}

void CSkyloomDlg::StartCalibration(int processingFlags) {
  calibrationMode = processingFlags;
  if (MainWindowPort* window = GetWindow()) window->CloseCalibrationWindows();
  runMode = 11;
  StartProcessing();
}

// Returns false when the run was aborted, has no frames, would write among its masters or fails to
// calibrate. True means that the requested stages were carried out or handed over; subsetStarted
// tells the caller whether the subset run was among them.
bool CSkyloomDlg::ProcessImages(bool& subsetStarted,
                                const std::optional<ScriptCalibrationRequest>& calibration,
                                const std::optional<ScriptResizeRequest>& resize,
                                std::set<std::string>* outputFolders, bool finish) {
  // Set before the first return, so the caller gets a defined value on every path.
  subsetStarted = false;
  if (IsAbortRequested() || runFrames.empty()) return false;
  const int count = static_cast<int>(runFrames.size());
  SetProgressStatus("Processing Images...", 0, count);
  const ProcessingRunSettings run = LoadRunSettings(*this, calibration, resize);
  const std::string folder = OutputFolder(*this, run);
  PrepareFrames(*this, folder);
  // Results never go where they could replace a master (a resize empties its folders).
  if (FolderHoldsMasters(run.calibration, folder)) {
    ShowInfo("Output folder holds calibration frames; please choose another output folder");
    return false;
  }
  if (calibrationMode & 1) {
    // An open stream is only prepared here, while without one the frames are calibrated at once.
    // Either failure ends the run before a resize could use uncalibrated pixels.
    if (!(calibrationStream
              ? PrepareCalibrationStream(*this, *this, run.calibration, *calibrationStream)
              : PerformCalibration(*this, *this, run.calibration))) {
      ShowInfo("Error returned from PerformCalibration(...)");
      return false;
    }
    // A stream repairs nothing: it is only opened for settings that ask for no repair.
    if (!calibrationStream) RunRepairs(*this, run.calibration);
  }
  // Comes last so that the subsets are made from calibrated and repaired frames.
  if (calibrationMode & 2) {
    StartSubsets(*this, run, folder, outputFolders, finish);
    subsetStarted = true;
  }
  return true;
}
