/*
 * Measures a target and a reference star on the loaded images and, if asked, on the other files
 * listed from their directory. The user marks both stars and a sky region on one image; Generate
 * checks these inputs and starts a worker thread that fills outcome_. The worker ends by posting a
 * message, and the window then joins it and turns the results into two photometry sets. The worker
 * uses the marks and the setup without a lock, so the controls that change them are disabled
 * during a run.
 */
#include "photometry/ui/phemu_photometry_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_pixel_reader.h"
#include "photometry/photo_entry.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kTargetGoTo = 1976, kTargetApply = 1010, kReferenceGoTo = 1011,
              kReferenceApply = 1012, kSkyState = 1324, kSkyApply = 1977, kRadius = 1325,
              kProcessAll = 1867, kBatchSize = 1180, kApertures = 1050, kGenerate = 1775,
              kExport = 1131;
// Disabled during a run. The Generate button is left out because it serves as Abort then.
constexpr int kControls[] = {kTargetApply, kReferenceApply, kSkyApply, kRadius,     kProcessAll,
                             kBatchSize,   kApertures,      kExport,   kTargetGoTo, kReferenceGoTo};

// One file of a batch as 16-bit pixels; none when it cannot be read.
std::optional<std::vector<std::uint16_t>> ReadPixels(const std::string& path) {
  FitsPixelReader reader;
  if (!reader.Open(path)) return std::nullopt;
  // Widened before multiplying, so that the pixel count of a large image does not overflow an int.
  std::vector<std::uint16_t> pixels(std::size_t(reader.width()) * std::size_t(reader.height()));
  if (!reader.CopyTo16(pixels)) return std::nullopt;
  return pixels;
}

// EXPTIME comes first and EXPOSURE is the fallback; a header that cannot be read gives 0.
double HeaderExposure(const std::string& path) {
  FitsFile header;
  double exposure = 0.0;
  if (header.Read(path, false) && !header.GetDouble("EXPTIME", exposure))
    header.GetDouble("EXPOSURE", exposure);
  return exposure;
}

}  // namespace

CPhemuPhotometryDlg::CPhemuPhotometryDlg(CWnd* parent, PhemuWindowSeams seams)
    : CMyDialog(kPlacementVersion, kTemplate, parent), seams_(std::move(seams)) {
  AddCommandHandler(kTargetApply, [this] { OnTarget(); });
  AddCommandHandler(kReferenceApply, [this] { OnReference(); });
  AddCommandHandler(kSkyApply, [this] { OnSkyRegion(); });
  AddCommandHandler(kProcessAll, [this] {
    settings_.processAll = !settings_.processAll;
    GetDlgItem(kBatchSize)->EnableWindow(settings_.processAll);
  });
  AddCommandHandler(kGenerate, [this] { OnGenerateMeasurements(); });
  AddCommandHandler(kExport, [this] { OnExportCsv(); });
  AddCommandHandler(kApertures, [this] {
    if (seams_.openApertures) seams_.openApertures();
  });
  AddCommandHandler(kTargetGoTo, [this] { OnGoTo(marks_.target); });
  AddCommandHandler(kReferenceGoTo, [this] { OnGoTo(marks_.reference); });
  // Handled on the window's thread, where OnPassDone may touch controls and open boxes.
  AddMessageHandler(kMsgPassDone, [this](platform::Message&) -> platform::LRESULT {
    OnPassDone();
    return 0;
  });
}

CPhemuPhotometryDlg::~CPhemuPhotometryDlg() {
  // The worker uses this object's members, and destroying a std::thread that is still joinable
  // ends the program. Raising the flag first lets the pass stop early instead of running to its
  // end.
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

bool CPhemuPhotometryDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadPhemuSettings();
  CheckDlgButton(kProcessAll, settings_.processAll);
  GetDlgItem(kBatchSize)->EnableWindow(settings_.processAll);
  SetDlgItemText(kBatchSize, PrintfText("%.2f", settings_.maxBatchGb));
  SetDlgItemText(kRadius, PrintfText("%i", settings_.searchRadius));
  GetDlgItem(kTargetGoTo)->EnableWindow(false);
  GetDlgItem(kReferenceGoTo)->EnableWindow(false);
  return true;
}

void CPhemuPhotometryDlg::OnDestroy() {
  // Joined here as well, because the worker posts to this window's handle. After this join the
  // thread is no longer joinable, so the destructor skips its own.
  abort_ = true;
  if (worker_.joinable()) worker_.join();
  CMyDialog::OnDestroy();
}

void CPhemuPhotometryDlg::Error(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

void CPhemuPhotometryDlg::OnTarget() {
  const auto p = seams_.viewerPoint ? seams_.viewerPoint() : std::nullopt;
  if (!p) return;
  marks_.target = {true, p->x, p->y};
  // Positions belong to one image. A target on another image therefore drops the reference and the
  // sky region, while moving the target within the same image keeps them.
  if (p->image != marks_.referenceImage) {
    marks_.reference = {};
    marks_.sky = {};
    SetDlgItemText(kReferenceGoTo, "[ Not Set ]");
    GetDlgItem(kReferenceGoTo)->EnableWindow(false);
    SetDlgItemText(kSkyState, "Not Set");
  }
  marks_.referenceImage = p->image;
  SetDlgItemText(kTargetGoTo, "Go To");
  GetDlgItem(kTargetGoTo)->EnableWindow(true);
}

void CPhemuPhotometryDlg::OnReference() {
  const auto p = seams_.viewerPoint ? seams_.viewerPoint() : std::nullopt;
  if (!p) return;
  // The target comes first because it fixes the image that the reference and the sky region must
  // share.
  if (!marks_.target.set) return Error("Please set the target first.");
  if (p->image != marks_.referenceImage) return Error("Please use the same image as the target.");
  marks_.reference = {true, p->x, p->y};
  SetDlgItemText(kReferenceGoTo, "Go To");
  GetDlgItem(kReferenceGoTo)->EnableWindow(true);
}

void CPhemuPhotometryDlg::OnSkyRegion() {
  if (!marks_.target.set) return Error("Please set the target first.");
  const auto p = seams_.viewerPoint ? seams_.viewerPoint() : std::nullopt;
  if (!p) return;
  if (p->stacked)
    return Error("Please select only a single image for PHEMU photometry (no stacked images).");
  if (p->image != marks_.referenceImage) return Error("Please use the same image as the target.");
  const auto region = seams_.drawnRegion ? seams_.drawnRegion() : std::nullopt;
  // A region without width or height holds no pixels to take the sky from, so it is treated like
  // none.
  if (!region || region->width == 0 || region->height == 0)
    return Error(
        "Please specify a region.\r\n(Hold down Shift key while dragging cursor inside Image "
        "Viewer)");
  marks_.sky = *region;
  // Marked as set here, whatever the drawn region carried.
  marks_.sky.set = true;
  SetDlgItemText(kSkyState, "SET");
}

void CPhemuPhotometryDlg::EnableControls(bool on) {
  for (int id : kControls) GetDlgItem(id)->EnableWindow(on);
  // Enabling everything goes too far for three controls: the batch size depends on Process All,
  // and each Go To button needs its point to be set.
  if (on) {
    GetDlgItem(kBatchSize)->EnableWindow(settings_.processAll);
    GetDlgItem(kTargetGoTo)->EnableWindow(marks_.target.set);
    GetDlgItem(kReferenceGoTo)->EnableWindow(marks_.reference.set);
  }
}

void CPhemuPhotometryDlg::OnGenerateMeasurements() {
  // During a run this button only raises the flag. The pass still ends through OnPassDone, so what
  // was measured up to then goes into the sets.
  if (running_) {
    abort_ = true;
    return;
  }
  if (!seams_.viewerPoint || !seams_.viewerPoint())
    return Error("Image Viewer is not open; please load images and open the Image Viewer.");
  // Text that is not a number reads as 0 here, and the check below sees that value.
  settings_.maxBatchGb = std::atof(GetDlgItemText(kBatchSize).c_str());
  settings_.searchRadius = std::atoi(GetDlgItemText(kRadius).c_str());
  if (const auto refused = ValidatePhemuInputs(settings_, marks_)) return Error(*refused);
  // Saved only after the check, so refused inputs do not replace the stored ones.
  SavePhemuSettings(settings_);
  std::vector<PhemuLoadedImage> loaded;
  if (seams_.loadedImages) loaded = seams_.loadedImages();
  if (loaded.empty()) return Error("Failed to initialize file list.");
  std::vector<PhemuFileRecord> files;
  // The first loaded image supplies the directory, extension and size for the list. Without
  // Process All, files stays empty and only the loaded images are measured.
  if (settings_.processAll) {
    const auto list =
        InitPhemuFileList(GetDirectoryPart(loaded.front().path), GetExtension(loaded.front().path),
                          loaded.front().frame.pixels.width, loaded.front().frame.pixels.height);
    if (!list) return Error("Failed to initialize file list.");
    files = *list;
  }
  const std::int32_t perBatch = PhemuImagesPerBatch(
      settings_.maxBatchGb, loaded.front().frame.pixels.width, loaded.front().frame.pixels.height);
  EnableControls(false);
  SetDlgItemText(kGenerate, "Abort");
  if (seams_.photometry) seams_.photometry();
  // Complete before the thread starts, since the worker reads it without a lock.
  setup_ = seams_.setup ? seams_.setup() : PhemuSetup{};
  setup_.searchRadius = settings_.searchRadius;
  setup_.region = marks_.sky;
  // Cleared before the new thread starts; a flag left from an aborted run would stop this one at
  // once.
  abort_ = false;
  running_ = true;
  // Assigning to a std::thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();
  // The lists move into the thread, which then owns them. The window handle is taken here, and the
  // message is posted after Measure returns, when the results are complete.
  worker_ = std::thread([this, loaded = std::move(loaded), files = std::move(files), perBatch,
                         self = GetSafeHwnd()]() mutable {
    Measure(std::move(loaded), std::move(files), perBatch);
    platform::PostMessage(self, platform::MakeMessage(kMsgPassDone));
  });
}

// Runs on the worker thread: the loaded images first, then batches of files in direction -1 and
// then +1. pairs is filled by the first step and carried through the batches.
void CPhemuPhotometryDlg::Measure(std::vector<PhemuLoadedImage> loaded,
                                  std::vector<PhemuFileRecord> files, std::int32_t perBatch) {
  std::vector<PhemuFrame> frames;
  for (const auto& image : loaded) frames.push_back(image.frame);
  PhemuPairs pairs = MeasurePhemuLoaded(setup_, frames, marks_, outcome_, abort_);
  unreadable_ = 0;
  if (files.empty()) return;
  std::map<std::string, std::size_t> byPath;
  for (std::size_t k = 0; k < files.size(); ++k) byPath[files[k].path] = k;
  // The range of the loaded images within the file list; -1 means none was found there. Loaded
  // images at places 4 and 6 give first 4 and last 6.
  std::int32_t first = -1, last = -1;
  for (const auto& image : loaded)
    if (const auto at = byPath.find(image.path); at != byPath.end()) {
      files[at->second].processed = true;
      const auto k = static_cast<std::int32_t>(at->second);
      // A plain minimum would stay at -1, so the first hit is taken as it is; the maximum below
      // needs no such case.
      first = first < 0 ? k : std::min(first, k);
      last = std::max(last, k);
    }
  for (const int direction : {-1, +1})
    while (!abort_) {
      // first and last stay fixed; it is the processed marks that change from one round to the
      // next.
      const auto batch = SelectPhemuBatch(files, first, last, direction, perBatch);
      if (batch.empty()) break;
      std::vector<std::vector<std::uint16_t>> pixels;
      std::vector<PhemuFrame> batchFrames;
      pixels.reserve(batch.size());
      for (std::size_t i : batch) {
        // Marked before reading, so a file that cannot be read counts as dealt with too.
        files[i].processed = true;
        auto read = ReadPixels(files[i].path);
        if (!read) {
          ++unreadable_;
          continue;
        }
        pixels.push_back(std::move(*read));
        batchFrames.push_back(
            {{pixels.back(), frames.front().pixels.width, frames.front().pixels.height},
             files[i].obsTime,
             HeaderExposure(files[i].path),
             static_cast<std::int32_t>(i)});
      }
      MeasurePhemuBatch(setup_, batchFrames, direction, pairs, outcome_, abort_);
    }
}

void CPhemuPhotometryDlg::CreateSet(const std::vector<ObsRecord>& records, const char* name) {
  CPhotometryDlg* sets = seams_.photometry ? seams_.photometry() : nullptr;
  if (!sets) return;
  PhotometrySession& session = sets->Session();
  // Sets are numbered from 1: with two present, the new one is number 3.
  session.sets.push_back(
      std::make_unique<PhotoSet>(static_cast<std::int32_t>(session.sets.size() + 1)));
  PhotoSet& set = *session.sets.back();
  // Each new set becomes the current one, so after a run that is REF, created last.
  session.current = &set;
  const Observatory* observatory = seams_.observatory ? seams_.observatory() : nullptr;
  // Works on a copy, so the name written below does not reach the records in outcome_.
  for (ObsRecord r : records) {
    SetFieldText(r.provID, name);
    set.Add(CreatePhotoEntry(r, observatory, false, "R"));
  }
  // The passes go from the loaded images to one side and then the other, so records need not
  // arrive in time order.
  SortEntriesAndTimes(set);
  InitSetMetadata(set, sets->metadataSources ? sets->metadataSources() : SetMetadataSources{});
}

void CPhemuPhotometryDlg::OnPassDone() {
  // The message is the worker's last act, so this wait is short; after it outcome_ and unreadable_
  // can be read without a lock.
  if (worker_.joinable()) worker_.join();
  // The sets window is opened again when it was closed during the run.
  if (CPhotometryDlg* sets = seams_.photometry ? seams_.photometry() : nullptr) {
    CreateSet(outcome_.target, "TARGET");
    CreateSet(outcome_.reference, "REF");
    sets->RefreshMeasurements();
  } else {
    Error(
        "The Photometry Sets window could not be opened; the measurements are kept for "
        "Export CSV...");
  }
  // Two lost and one unreadable image are reported as 3 not measured: 2 and 1.
  if (outcome_.lostImages > 0 || unreadable_ > 0)
    platform::MessageBox(
        GetSafeHwnd(),
        PrintfText("%i images were not measured: %i with a star off the image, "
                   "%i that could not be read.",
                   outcome_.lostImages + unreadable_, outcome_.lostImages, unreadable_),
        "Info", platform::MB_OK);
  if (settings_.processAll) {
    // Must come before EnableControls, which reads the marks: with them cleared, both Go To
    // buttons stay disabled until new points are set.
    marks_ = {};
    SetDlgItemText(kTargetGoTo, "[ Not Set ]");
    SetDlgItemText(kReferenceGoTo, "[ Not Set ]");
    SetDlgItemText(kSkyState, "");
  }
  running_ = false;
  EnableControls(true);
  SetDlgItemText(kGenerate, "Generate Measurements");
}

void CPhemuPhotometryDlg::OnExportCsv() {
  if (outcome_.results.empty()) return Error("No measurements to export.");
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
  request.initial = "phemu_result.csv";
  const std::optional<std::string> path = Choose(request);
  if (!path) return;
  std::string file = *path;
  // Only a name without an extension gets one: "night" becomes "night.csv", while "night.txt" is
  // kept.
  if (GetExtension(file).empty()) file += ".csv";
  // A true result means that the write failed.
  if (WriteWholeFile(file, PhemuCsvText(outcome_.results),
                     "Unable to open file for writing. Please ensure it is not open in another "
                     "application."))
    return Error(
        "Unable to open file for writing. Please ensure it is not open in another application.");
  if (platform::MessageBox(GetSafeHwnd(), "Export OK; would you like to open the file for viewing?",
                           "Success", platform::MB_YESNO) == platform::IDYES)
    ShellOpen(file);
}

void CPhemuPhotometryDlg::OnGoTo(const PhemuPoint& point) {
  // Both points lie on the one image kept in marks_, so a point needs no image of its own.
  if (point.set && seams_.goTo) seams_.goTo(marks_.referenceImage, point.x, point.y);
}
