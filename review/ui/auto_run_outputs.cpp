// The output folder of an automatic run and the files it leaves there.
#include "review/ui/auto_run_outputs.h"

#include <filesystem>
#include <set>
#include <vector>

#include "astrometry/load_img_at_index.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/regular_file.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "orbits/find_orb_config.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "reports/ui/existing_observations_dlg.h"
#include "review/auto_run_done_file.h"
#include "review/dataset_ephemeris_file.h"
#include "review/fast_track_export.h"
#include "review/run_folder_lock.h"
#include "review/track_csv_export.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_output_support.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

using review::AutoRunLog;

std::vector<RunImageEntry> ImageEntries(const CSkyloomDlg& main) {
  return main.imageSet ? main.imageSet->RunEntries() : std::vector<RunImageEntry>{};
}

// The folders of the set's images: a clean-up never deletes in them.
std::vector<std::string> ImageFolders(const CSkyloomDlg& main) {
  std::set<std::string> folders;
  for (const RunImageEntry& entry : ImageEntries(main))
    folders.insert(GetDirectoryPart(entry.path));
  for (const auto& frame : main.runFrames)
    if (frame && !frame->path().empty()) folders.insert(GetDirectoryPart(frame->path()));
  return {folders.begin(), folders.end()};
}

bool CanList(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  return !error;
}

std::string OutputFile(CAutoRunDlg& dlg, std::string_view name, bool cm = false) {
  const std::string base = dlg.OutputFolder() + "/" + std::string(name);
  if (!cm) return base;
  const std::string extension = GetExtension(base);
  return RemoveExtension(base) + "-cm" + (extension.empty() ? "" : "." + extension);
}

bool WriteBytes(const std::string& path, std::string_view text) {
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

review::DoneFileValues CollectDoneFileValues(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  review::DoneFileValues values;
  if (dlg.State().trackerStarted && main.trackListMetadata)
    values.trackSeconds = main.trackListMetadata->runTime;
  values.fastTracks = !main.fastTracks.empty();
  if (const ImgFrame* first = main.FirstFrame()) {
    review::FillFrameValues(values, *first);
    if (const FitsFile* header = first->header()) review::FillHeaderNames(values, *header);
    if (main.evalHeaderNumbers)
      review::FillEvalNumbers(values, first->header(), first->path(), *main.evalHeaderNumbers);
  } else {
    int count = 0;
    if (const std::optional<LoadedImage> image = LoadImgAtIndex(main, 0, count, false)) {
      review::FillFrameValues(values, *image->frame);
      if (main.evalHeaderNumbers)
        review::FillEvalNumbers(values, image->frame->header(), image->frame->path(),
                                *main.evalHeaderNumbers);
    }
  }
  if (main.activeObservatoryFlag) {
    values.observatoryId = main.observatory.uniqueId;
    values.site = review::SiteOf(main.observatory);
  }
  return values;
}

// The navigator or the results window writes the three track files.
FilesWritten SaveTrackFiles(CAutoRunDlg& dlg, const std::string (&paths)[3], int cap) {
  CSkyloomWnd* window = SkyloomWndOf(&dlg.Main());
  const bool synthetic = dlg.UsesSyntheticTracker();
  FilesWritten saved;
  platform::RunOnMainThread([&] {
    if (synthetic) {
      if (CTrackNavigatorDlg* navigator = window ? window->TrackNavigator() : nullptr)
        saved = navigator->SaveTrackFiles(paths[0], paths[1], paths[2], cap);
    } else if (CFastTrackerResultsDlg* results = window ? window->FastTrackerResults() : nullptr) {
      saved = results->SaveTrackFile(paths[0], paths[1], paths[2], cap);
    }
  });
  return saved;
}

// The output folder, made when missing (announced under owner's name when announce is set);
// false, after its line, when the run has no images to name it after.
bool OutputFolderReady(CAutoRunDlg& dlg, std::string_view owner, bool announce) {
  const std::string name(owner);
  if (!review::EnsureOutputFolder(dlg, announce ? name + ": Creating output directory..." : "")
           .empty())
    return true;
  AutoRunLog(dlg, name + ": No output directory");
  return false;
}

// The line of lists that were not saved: the writer's words when it gave them, else one that
// names the file that failed, else the first of them.
bool ListFailed(CAutoRunDlg& dlg, const char* format, const FilesWritten& saved,
                const std::string (&paths)[3]) {
  const std::string& path = saved.failedPath.empty() ? paths[0] : saved.failedPath;
  dlg.LogFailure(saved.problem.empty() ? PrintfText(format, path.c_str())
                                       : "SaveTracks: " + saved.problem);
  return false;
}

}  // namespace

bool CreateOutputDirectory(CAutoRunDlg& dlg) {
  const std::vector<RunImageEntry> entries = ImageEntries(dlg.Main());
  if (entries.empty()) return true;
  const std::string folder = GetDirectoryPart(entries.front().path) + "_o";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  dlg.OutputFolder() = folder;
  return true;
}

bool CleanOutputDirectory(CAutoRunDlg& dlg) {
  const std::string folder = dlg.OutputFolder();
  if (folder.empty() || !CanList(folder)) {
    AutoRunLog(dlg, "CleanOutputDirectory: FindFirstFile(...) returned INVALID_HANDLE_VALUE");
    return false;
  }
  const std::vector<std::string> keep = ImageFolders(dlg.Main());
  // The lock of the run that works here stays.
  const bool cleaned = DeleteFolderContentsExcept(folder, review::kRunLockName, keep);
  if (!cleaned)
    AutoRunLog(dlg, PrintfText("CleanOutputDirectory: Unable to empty '%s'", folder.c_str()));
  return cleaned;
}

bool CreateTrackDirectory(CAutoRunDlg& dlg, bool cm) {
  if (dlg.OutputFolder().empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(dlg.OutputFolder() + (cm ? "/tracks-cm" : "/tracks"), error);
  return true;
}

bool SaveTracks(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  const bool cm = dlg.State().trackFileJob;
  const int cap = review::TracksToVerify(dlg);
  const std::string trk[] = {OutputFile(dlg, "track_list_all.trk", cm),
                             OutputFile(dlg, "track_list_only_known.trk", cm),
                             OutputFile(dlg, "track_list_only_unknown.trk", cm)};
  const std::string csv[] = {OutputFile(dlg, "tracks_ascii_all.csv", cm),
                             OutputFile(dlg, "tracks_ascii_only_known.csv", cm),
                             OutputFile(dlg, "tracks_ascii_only_unknown.csv", cm)};
  const bool synthetic = dlg.UsesSyntheticTracker();
  const FilesWritten saved =
      dlg.OutputFolder().empty() ? FilesWritten{} : SaveTrackFiles(dlg, trk, cap);
  if (!saved) return ListFailed(dlg, "SaveTracks: Failed to save track file '%s'", saved, trk);
  const FilesWritten exported =
      synthetic ? review::ExportTracksCsv(main, main, csv[0], csv[1], csv[2], cap)
                : review::ExportFastTracksCsv(main, main.fastTracks, csv[0], csv[1], csv[2], cap);
  if (!exported) return ListFailed(dlg, "SaveTracks: Failed to save CSV file '%s'", exported, csv);
  return true;
}

int GetNumTracksAvailable(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  if (!dlg.UsesSyntheticTracker()) return static_cast<int>(main.fastTracks.size());
  const ImgFrame* first = main.FirstFrame();
  if (!first) {
    AutoRunLog(dlg, "GetNumTracksAvailable(1): pListTracks is NULL");
    return 0;
  }
  return static_cast<int>(first->tracks.size());
}

bool SaveDoneFile(CAutoRunDlg& dlg) {
  if (!OutputFolderReady(dlg, "SaveDoneFile", true)) return false;
  AutoRunLog(dlg, "SaveDoneFile: Saving done.txt file...");
  if (!review::WriteDoneFile(OutputFile(dlg, "done.txt"), CollectDoneFileValues(dlg))) {
    AutoRunLog(dlg, "SaveDoneFile: Unable to open 'done.txt' file for writing.");
    return false;
  }
  AutoRunLog(dlg, "SaveDoneFile: 'done.txt' file saved OK");
  return true;
}

bool SaveDoneCmFile(CAutoRunDlg& dlg) {
  const std::string path = OutputFile(dlg, "done-cm.txt");
  if (!dlg.OutputFolder().empty() && WriteBytes(path, {})) return true;
  AutoRunLog(dlg, PrintfText("SaveDoneCmFile: Unable to write '%s'", path.c_str()));
  return false;
}

bool SaveStackZeroMotion(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  AutoRunLog(dlg, "SaveStackZeroMotion: Saving zero-motion stack");
  ImgFrame* first = main.FirstFrame();
  if (!first) {
    AutoRunLog(dlg, "SaveStackZeroMotion: Reference image is NULL (images not loaded)");
    return false;
  }
  const std::string path = OutputFile(dlg, "zero-motion.fits");
  const std::span<const std::uint16_t> stack = first->GetMedianStack();
  const std::vector<std::uint16_t> pixels(stack.begin(), stack.end());
  if (dlg.OutputFolder().empty() ||
      !WriteFitsFile(*first, path, pixels, first->width(), first->height(), false, nullptr,
                     main.ActiveWriteOptions())) {
    AutoRunLog(dlg, "SaveStackZeroMotion: Unable to save the zero-motion stack");
    AutoRunLog(dlg, PrintfText("SaveStackZeroMotion: Path='%s'", path.c_str()));
    return false;
  }
  AutoRunLog(dlg, "SaveStackZeroMotion: Zero-motion stack saved OK");
  return true;
}

bool SaveDatasetEphemerides(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  if (!main.imageSet || !(main.autoRunActive || main.scriptRunActive)) return true;
  const EphemerisList points = main.imageSet->EphemerisPoints();
  if (points.empty()) return true;
  if (!OutputFolderReady(dlg, "SaveDatasetEphemerides", false)) return false;
  const std::string path = OutputFile(dlg, review::kDatasetEphemerisFileName);
  if (review::WriteDatasetEphemerisFile(path, points)) return true;
  AutoRunLog(dlg, PrintfText("SaveDatasetEphemerides: Unable to write '%s'", path.c_str()));
  return false;
}

bool CopyObsFileToOutputDirectory(CAutoRunDlg& dlg) {
  const ScriptRunParams& script = dlg.Main().scriptRunParams;
  std::string source;
  if (script.ScriptRunActive)
    source = script.ObsFilePath;
  else if (!dlg.ParentFolder().empty())
    source = dlg.ParentFolder() + "/auto-run-obs-file.txt";
  if (source.empty() || !OpenRegularFile(source)) return true;
  if (!OutputFolderReady(dlg, "CopyObsFileToOutputDirectory", true)) return false;
  AutoRunLog(dlg, "CopyObsFileToOutputDirectory: Copying obs file...");
  const std::string target = OutputFile(dlg, "saved-obs-file.txt");
  if (!CopyFileNarrow(source, target, false)) {
    AutoRunLog(dlg, "CopyObsFileToOutputDirectory: Copy failed");
    AutoRunLog(dlg, PrintfText("CopyObsFileToOutputDirectory: Path='%s'", target.c_str()));
    return false;
  }
  AutoRunLog(dlg, "CopyObsFileToOutputDirectory: Copy OK");
  return true;
}

void LoadObsFile(CAutoRunDlg& dlg, const std::string& path, int& outcome) {
  if (!OpenRegularFile(path)) {
    AutoRunLog(dlg, PrintfText("LoadObsFile2: No obs file in path='%s' (OK)", path.c_str()));
    outcome = 0;
    return;
  }
  FindOrbConfig config;
  if (!LoadFindOrbConfig(config, nullptr, false) || config.mode != kFindOrbLocal) {
    AutoRunLog(dlg, "LoadObsFile: This feature requires local Find_Orb.");
    AutoRunLog(dlg,
               "LoadObsFile: Navigate to Settings->Find_Orb and specify path to Local Find_Orb.");
    platform::RunOnMainThread([&] {
      platform::MessageBox(dlg.Main().GetSafeHwnd(),
                           "auto-run-obs-file.txt\r\nThis feature requires local Find_Orb.\r\n"
                           "Navigate to Settings->Find_Orb and specify path to Local Find_Orb.",
                           "Error", platform::MB_OK);
    });
    outcome = 1;
    return;
  }
  dlg.State().obsFileState = 1;
  CSkyloomWnd* window = SkyloomWndOf(&dlg.Main());
  bool started = false;
  platform::RunOnMainThread([&] {
    CExistingObservationsDlg* text = window ? window->OpenExistingObservations() : nullptr;
    if (!text) return;
    text->SetDlgItemText(CExistingObservationsDlg::kTextControl, "");
    text->InsertFileText(path);
    started = text->ComputeOrbit(true);
  });
  if (started) {
    outcome = 2;
    return;
  }
  // A computation that never starts would leave the run waiting for ever.
  AutoRunLog(dlg, "LoadObsFile: Unable to start the orbit computation.");
  dlg.State().obsFileState = 0;
  outcome = 1;
}

void RestoreDatasetEphemerides(CSkyloomDlg& main, std::string_view trackFilePath) {
  if (main.imageSet) review::RestoreDatasetEphemerides(*main.imageSet, trackFilePath);
}
