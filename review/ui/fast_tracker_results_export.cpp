// The results window's "Export to CSV..." and "Save Tracks..." of every fast track.
#include <mutex>
#include <string>

#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "review/export_file_name.h"
#include "review/fast_track_export.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kExportCsv = 32847, kSaveTracks = 32823;
constexpr const char* kFailedText =
    "Export failed\r\nMake sure the CSV file is not currently open by another process";

// The chosen name with the extension, none when the user cancelled.
std::optional<std::string> ChooseSavePath(const char* filter, std::string_view extension) {
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::SaveFile;
  request.filter = filter;
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return std::nullopt;
  return review::WithExportExtension(*chosen, extension);
}

}  // namespace

void CFastTrackerResultsDlg::RegisterExportCommands() {
  AddCommandHandler(kExportCsv, [this] { OnExportCsv(); });
  AddCommandHandler(kSaveTracks, [this] { OnSaveTracks(); });
}

FilesWritten CFastTrackerResultsDlg::SaveTrackFile(std::string_view allPath,
                                                   std::string_view matchedPath,
                                                   std::string_view unmatchedPath, int max) {
  if (!main_.FirstFrame()) return {};
  std::string error;
  FilesWritten saved;
  {
    const std::lock_guard held(trackLock_);
    saved = review::SaveFastTrackFiles(main_, main_.fastTracks, main_.trackListMetadata, allPath,
                                       matchedPath, unmatchedPath, error, max);
  }
  if (!saved) ShowMessage(error);
  return saved;
}

void CFastTrackerResultsDlg::OnExportCsv() {
  const std::optional<std::string> path =
      ChooseSavePath("CSV files (*.csv)|*.csv|All Files (*.*)|*.*||", ".csv");
  if (!path) return;
  bool exported = false;
  {
    const std::lock_guard held(trackLock_);
    exported = review::ExportFastTracksCsv(main_, main_.fastTracks, *path, {}, {}, -1).written;
  }
  if (exported)
    platform::MessageBox(GetSafeHwnd(), "Export OK", "Info", platform::MB_OK);
  else
    platform::MessageBox(GetSafeHwnd(), kFailedText, "Error", platform::MB_OK);
}

void CFastTrackerResultsDlg::OnSaveTracks() {
  const std::optional<std::string> path =
      ChooseSavePath("Track files (*.trk)|*.trk|All Files (*.*)|*.*||", ".trk");
  if (!path) return;
  if (SaveTrackFile(*path, {}, {}, -1))
    platform::MessageBox(GetSafeHwnd(), "Save OK", "Info", platform::MB_OK);
}
