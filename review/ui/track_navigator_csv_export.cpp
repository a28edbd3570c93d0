// The navigator's "Export to CSV..." of every track: written at once, or on a worker thread
// when the measurements are on, which posts its result back to the window.
#include <string>

#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "review/export_file_name.h"
#include "review/track_csv_export.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kExportCsv = 32848;
constexpr unsigned kMsgCsvExportDone = 32825;
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr const char* kFailedText =
    "Export failed\r\nMake sure the CSV file is not currently open by another process";

}  // namespace

void CTrackNavigatorDlg::RegisterCsvExport() {
  AddCommandHandler(kExportCsv, [this] { ExportCsvCommand(); });
  AddMessageHandler(kMsgCsvExportDone, [this](platform::Message& m) {
    OnCsvExportDone(m.wParam != 0);
    return platform::LRESULT{0};
  });
}

void CTrackNavigatorDlg::ExportCsvCommand() {
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return;
  const std::string path = review::WithExportExtension(*chosen, ".csv");
  if (settings_.csvSnrFlux != 0 && csvExporting_) {
    platform::MessageBox(GetSafeHwnd(), "CSV export in progress -- please wait.", "Error",
                         platform::MB_OK);
    return;
  }
  review::TrackCsvJob job = review::MakeTrackCsvJob(main_, -1, links_.knownObject, true);
  job.progress = [&main = main_](std::string text) { SendProgressLog(main, std::move(text)); };
  if (settings_.csvSnrFlux == 0) {
    OnCsvExportDone(review::ExportTracksCsv(job, path, {}, {}).written);
    return;
  }
  if (csvWorker_.joinable()) csvWorker_.join();
  csvExporting_ = true;
  csvWorker_ = std::thread([this, job = std::move(job), path, window = GetSafeHwnd()] {
    const bool ok = review::ExportTracksCsv(job, path, {}, {}).written;
    csvExporting_ = false;
    platform::PostMessage(window, platform::MakeMessage(kMsgCsvExportDone, ok ? 1 : 0));
  });
}

void CTrackNavigatorDlg::OnCsvExportDone(bool ok) {
  if (ok)
    platform::MessageBox(GetSafeHwnd(), "Export OK", "Info", platform::MB_OK);
  else
    platform::MessageBox(GetSafeHwnd(), kFailedText, "Error", platform::MB_OK);
}
