// The main window's legacy tools: the DECam manager and the track analysis.
#include <filesystem>

#include "improc/progress_log.h"
#include "legacy/track_file_job.h"
#include "legacy/ui/decam_manager_dlg.h"
#include "legacy/ui/track_analysis_dlg.h"
#include "platform/ui/shell_open.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

constexpr int kDecamManager = 33847;
constexpr int kTrackAnalysis = 33848;

std::filesystem::path ThisProgram() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

}  // namespace

void CSkyloomWnd::RegisterLegacyToolCommands() {
  AddCommandHandler(kDecamManager, [this] {
    OpenToolWindow(decamManager_, ToolWindowKind::kSingleRaised, [this] {
      // The worker thread posts its lines; the main thread shows them in order.
      return std::make_unique<CDecamManagerDlg>(
          this, [this](const std::string& line) { PostProgressLog(main_, line); });
    });
  });
  AddCommandHandler(kTrackAnalysis, [this] {
    OpenToolWindow(trackAnalysis_, ToolWindowKind::kReplace, [this] {
      CTrackAnalysisDlg::Links links;
      links.childProgram = ThisProgram();
      links.crossMatch = [this](const CrossMatchSettings& s, CrossMatchCounters& counters) {
        CrossMatch match(&main_);
        match.SetSettings(s);
        match.Run(counters);
      };
      links.openFolder = [](const std::string& folder) { platform::ui::ShellOpen(folder); };
      return std::make_unique<CTrackAnalysisDlg>(this, std::move(links));
    });
  });
}

std::optional<std::string> CSkyloomWnd::HandleTrackFileJob() {
  const auto job = ReadTrackFileJob(main_.GetCommandLine().args());
  if (!job) return std::nullopt;
  main_.trackFileJob.active = true;
  main_.trackFileJob.mode = job->mode;
  main_.LoadTracksWithImages(&job->path);
  if (main_.trackFilePath.empty()) return "Unable to load track file '" + job->path + "'";
  return std::nullopt;
}

CDecamManagerDlg* CSkyloomWnd::DecamManager() const {
  return decamManager_ && decamManager_->IsWindow() ? decamManager_.get() : nullptr;
}

CTrackAnalysisDlg* CSkyloomWnd::TrackAnalysis() const {
  return trackAnalysis_ && trackAnalysis_->IsWindow() ? trackAnalysis_.get() : nullptr;
}
