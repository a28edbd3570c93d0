// The main dialog's commands that start runs and load track lists, and the track-list metadata.

#include <algorithm>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "tracker/motion_steps.h"
#include "tracker/run_dialogs_port.h"
#include "tracker/track_file_loader.h"

namespace {

constexpr const char* kTrackFileFilter = "Track Files (*.trk)|*.trk|All Files (*.*)|*.*||";

void ErrorBox(const CSkyloomDlg& main, std::string_view text) {
  platform::MessageBox(main.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty. An
// even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Accepts both kinds of slash. A bare file name gives ".", the current folder.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash));
}

}  // namespace

// Both results are zero when there is no image set or it lists nothing, which also keeps MedianOf
// from getting an empty list.
void CSkyloomDlg::GetDatasetTiming(double& medianExposure, double& medianInterval) {
  medianExposure = medianInterval = 0.0;
  const std::vector<RunImageEntry> entries =
      imageSet ? imageSet->RunEntries() : std::vector<RunImageEntry>{};
  if (entries.empty()) return;
  std::vector<double> exposures, intervals;
  double previous = 0.0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    double time = 0.0, exposure = 0.0;
    GetFitsFileTime(entries[i].path, time);
    ImgFrame scratch;
    scratch.ReadExposure(entries[i].path, exposure);
    exposures.push_back(exposure);
    // The first image has no predecessor and contributes a zero, so there are as many intervals as
    // images. Times 0, 60 and 120 give 0, 60, 60 and a median of 60; two images 60 apart still
    // give 60, since MedianOf takes the upper value. A single image gives 0.
    intervals.push_back(i == 0 ? 0.0 : time - previous);
    previous = time;
  }
  medianExposure = MedianOf(std::move(exposures));
  medianInterval = MedianOf(std::move(intervals));
}

// A null pointer just clears the stored metadata; otherwise the dialog keeps its own copy, so
// callers may pass a local.
void CSkyloomDlg::SetTrackListMetadata(const TrackFileMetadata* metadata) {
  trackListMetadata.reset();
  if (metadata) trackListMetadata = *metadata;
}

// Describes the current run as a track file header would. Without a first frame it returns early
// and the metadata stored before stays in place.
void CSkyloomDlg::BuildTrackListMetadata() {
  ImgFrame* first = FirstFrame();
  if (!first) return;
  TrackFileMetadata m;
  m.trackerParams = EncodeTrackerParams(trackerParams);
  const TrackerParams& p = trackerParams;
  // In manual mode no vector grid is built, so numVectors keeps the value a new TrackFileMetadata
  // has.
  if (p.ManualMode == 0) {
    const auto steps = BuildMotionSteps(*first, p.Granularity, p.RateStart, p.Step);
    const auto n = static_cast<std::int32_t>(steps.size());
    // The unrestricted count, for example 400 for 10 steps. A limit on speed or position angle
    // makes it too high, so the vectors are then counted one way or another by CountMotionVectors
    // with those limits.
    m.numVectors = 4 * n * n;
    if (p.LimitSpeed || p.LimitPA)
      m.numVectors = CountMotionVectors(
          *first, false, p.Granularity, p.RateStart, p.Step,
          {p.LimitSpeed != 0, p.SpeedMin, p.SpeedMax, p.LimitPA != 0, p.PAMin, p.PAMax});
  }
  m.numImages = static_cast<std::int32_t>(runFrames.size());
  m.imageWidth = first->width();
  m.imageHeight = first->height();
  m.staticThreshold = first->staticThreshold;
  m.sensitivity = first->sensitivity;
  m.minThreshold = first->minThreshold;
  m.numTracks = static_cast<std::int32_t>(first->tracks.size());
  m.version = kTrackFileVersion;
  SetTrackListMetadata(&m);
}

// The busy test comes before any assignment, here and in the commands below, so that a run in
// progress never sees its runMode change.
void CSkyloomDlg::OnSyntheticTracker() {
  if (IsBusy()) return;
  runMode = 3;
  trackerManual = 0;
  StartProcessing();
}

void CSkyloomDlg::OnConventionalTracker() {
  if (IsBusy()) return;
  runMode = 4;
  StartProcessing();
}

void CSkyloomDlg::OnFastTracker() {
  if (IsBusy()) return;
  runMode = 22;
  StartProcessing();
}

void CSkyloomDlg::OnViewImages() {
  if (IsBusy()) return;
  if (!imageSet || imageSet->RunEntries().empty()) {
    ErrorBox(*this, "Please provide at least one image to view");
    // A command-line job has to be ended here, as no run starts that could end it.
    if (EndsWithCommandLineJob()) EndFailedCommandLineJob();
    return;
  }
  runMode = 1;
  StartProcessing();
}

// Checks a track file and remembers its path and checksum; the loaded contents are dropped, and
// whoever needs the tracks reads the file again. The path is cleared first and set only after a
// successful load, so it is empty after a cancelled dialog or an unreadable file. A given path
// skips the dialog.
bool CSkyloomDlg::PickTrackFile(const std::string* path) {
  trackFilePath.clear();
  std::string chosen;
  if (path) {
    chosen = *path;
  } else {
    std::optional<std::string> picked;
    if (runDialogs) picked = runDialogs->ChooseOpenFile(kTrackFileFilter);
    if (!picked) return false;
    chosen = *picked;
  }
  TrackFile file;
  std::string error;
  if (!file.Load(chosen, error, -1)) {
    ErrorBox(*this, error);
    return false;
  }
  trackFilePath = chosen;
  trackFileChecksum = file.checksum;
  return true;
}

// An empty result does not prove success: it also comes back when the dialog is busy or no track
// file was picked. Text is returned only when the images could not be added.
std::optional<std::string> CSkyloomDlg::LoadTracksWithImages(const std::string* path) {
  if (IsBusy() || !PickTrackFile(path)) return std::nullopt;
  ResetProcessing();
  imageSet->ClearList();
  ImgFrame scratch;
  scratch.placeholder = true;
  std::vector<std::string> names;
  std::string error;
  LoadTrackFileIntoSet(*this, *this, scratch, trackFilePath, &names, true, error);
  std::string folder = FolderOf(trackFilePath);
  // Tracks kept in a folder ending in "_o" belong to images in the folder of the same name without
  // it: "/data/night_o/a.trk" looks in "/data/night".
  if (folder.size() >= 2 && folder.ends_with("_o")) folder.resize(folder.size() - 2);
  // Step 2 is the one RunStep turns into run mode 10, the mode OnLoadTracksWithImages starts
  // itself when the images are already listed.
  if (imageSet->AddFilesFromFolder(folder, names, 2)) return std::nullopt;
  trackFilePath.clear();
  const std::string missing =
      "Unable to load images specified in track file.\r\nPlease ensure the track file is "
      "in the same directory as the images from which it was generated.\r\nAlternatively, "
      "you may first load the image files into the Image Manager.";
  ErrorBox(*this, missing);
  return missing;
}

void CSkyloomDlg::OnLoadTracksWithImages() {
  if (IsBusy()) return;
  loadedWithTrackFile = true;
  // Without newly listed images the track file has to name them. Otherwise the list is kept and
  // only the track file is picked.
  if (!imageSet || imageSet->RunEntries().empty() || !imageSet->HasNewFiles()) {
    LoadTracksWithImages(nullptr);
    return;
  }
  if (!PickTrackFile(nullptr)) return;
  runMode = 10;
  StartProcessing();
}

void CSkyloomDlg::LoadTracksWithSnapshots() {
  ResetProcessing();
  auto placeholder = std::make_unique<ImgFrame>();
  placeholder->SetOwner(this);
  placeholder->placeholder = true;
  // The loader below fills runFrames.front(), so the placeholder must be in the list first.
  runFrames.push_back(std::move(placeholder));
  std::optional<std::string> path;
  if (runDialogs) path = runDialogs->ChooseOpenFile(kTrackFileFilter);
  if (!path) return;
  std::string error;
  if (!LoadTrackFileIntoSet(*this, *this, *runFrames.front(), *path, nullptr, false, error)) {
    ErrorBox(*this, error);
    return;
  }
  currentTrackListPath = *path;
  ShowTrackResults();
}

// Translates step numbers into run modes; the two numberings differ, as step 3 is mode 3 but step
// 12 is mode 20. Viewing goes through OnViewImages to get its check for an empty list.
void CSkyloomDlg::RunStep(int step) {
  auto start = [this](int mode) {
    runMode = mode;
    StartProcessing();
  };
  switch (step) {
    case 2:
      return start(10);
    case 3:
      return start(3);
    case 4:
      if (!IsBusy()) start(12);
      return;
    case 6:
    case 21:
      return OnViewImages();
    case 7:
      return start(17);
    case 8:
      return StartCalibration(1);
    case 9:
      return StartCalibration(2);
    case 10:
      return start(16);
    case 11:
      return start(18);
    case 12:
      return start(20);
    case 13:
      return start(21);
    default:
      // Steps of the runs whose engines are not part of this program yet do nothing.
      return;
  }
}
