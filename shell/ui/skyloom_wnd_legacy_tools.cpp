// The main window's legacy tools: the DECam manager and the track analysis.
#include <cmath>
#include <filesystem>

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"
#include "legacy/track_file_job.h"
#include "legacy/ui/decam_manager_dlg.h"
#include "legacy/ui/gen_stats_dlg.h"
#include "legacy/ui/stat_collector_dlg.h"
#include "legacy/ui/track_analysis_dlg.h"
#include "platform/ui/shell_open.h"
#include "reports/create_observation.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_outputs.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kDecamManager = 33847;
constexpr int kTrackAnalysis = 33848;
constexpr int kStatCollector = 33849;
constexpr int kGenStats = 32946;
constexpr unsigned kMsgProgress = 32802;

// Reads the Linux link to the running executable. The error_code form doesn't throw: on failure
// the path is empty.
std::filesystem::path ThisProgram() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// A box's text as one line of standard error.
std::string OneLine(std::string text) {
  // Each CR LF pair becomes one space, so "a\r\nb" turns into "a b". The replacement can't form a
  // new pair, which lets the loop end; a lone line feed is kept.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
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
  AddCommandHandler(kStatCollector, [this] { OpenStatCollector(); });
  AddCommandHandler(kGenStats, [this] { OpenGenStats(); });
  AddCommandHandler(kTrackAnalysis, [this] {
    OpenToolWindow(trackAnalysis_, ToolWindowKind::kReplace, [this] {
      CTrackAnalysisDlg::Links links;
      // The track analysis gets this same executable as its child program.
      links.childProgram = ThisProgram();
      // Each call builds its own CrossMatch, so settings don't carry over from one run to the
      // next. The counts come back through the caller's counters.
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

// Both links read the viewer and the main dialog's data when they are called, not when the window
// opens, so they follow whatever image set is loaded at that moment.
void CSkyloomWnd::OpenStatCollector() {
  OpenToolWindow(statCollector_, ToolWindowKind::kReplace, [this] {
    CStatCollectorDlg::Links links;
    // Nullopt means success and a text names the first condition that failed. All checks come
    // before the first assignment, so the caller's stars, solution and size are unchanged on
    // failure.
    links.reference = [this](std::vector<CatalogStar>& stars, WCSSolution& wcs, int& width,
                             int& height) -> std::optional<std::string> {
      if (!ImageViewer()) return "ImgViewer must be open";
      const ImgFrame* first = main_.FirstFrame();
      if (!first) return "GetComparisonStats: Reference image is not available";
      if (!first->plateSolutionValid()) return "GetComparisonStats: No WCS available";
      if (main_.starCatalog.stars.empty())
        return "GetComparisonStats: Star catalog not available (3)";
      // The stars are copied, so the caller's list doesn't depend on the main dialog's catalog
      // afterwards.
      stars.assign(main_.starCatalog.stars.begin(), main_.starCatalog.stars.end());
      wcs = first->plateSolution();
      width = first->width();
      height = first->height();
      return std::nullopt;
    };
    // Nullopt covers two cases the caller can't tell apart: no viewer is open, or the viewer
    // measured nothing at that position.
    links.measure = [this](double x, double y) -> std::optional<OwnMeasurement> {
      CImgViewerDlg* viewer = ImageViewer();
      if (!viewer) return std::nullopt;
      const auto o = viewer->MeasureAtPosition(main_.starCatalog, x, y);
      if (!o) return std::nullopt;
      OwnMeasurement m;
      m.ra = o->ra;
      m.dec = o->dec;
      m.magnitude = o->magnitude;
      m.x = o->x;
      m.y = o->y;
      m.flux = o->object.flux;
      m.fwhm = o->fwhm;
      m.snr = o->object.snr;
      m.peak = o->object.peakValue;
      m.skyAverage = o->object.skyMean;
      m.skyDeviation = o->object.skyDeviation;
      // The root mean square of the sky pixels about zero.
      m.skyRms = std::hypot(o->object.skyMean, o->object.skyDeviation);
      return m;
    };
    return std::make_unique<CStatCollectorDlg>(this, std::move(links));
  });
}

// Nullopt has two meanings: the command line holds no track-file job, or the job's tracks were
// loaded. A returned text is the reason the job can't go on. The rest of the job runs in
// FinishTrackFileJob and OnTrackFileJobCatalog.
std::optional<std::string> CSkyloomWnd::HandleTrackFileJob() {
  const auto job = ReadTrackFileJob(main_.GetCommandLine().args());
  if (!job) return std::nullopt;
  if (job->path.empty()) return kEmptyTrackFileArgument;
  CAutoRunDlg* autoRun = AutoRun();
  autoRun->OutputFolder() = job->outputFolder;
  // Mode 4 only counts results and appends them under the data folder, so it gets no track
  // directory.
  if (job->mode != 4) CreateTrackDirectory(*autoRun, true);
  // The observation list reads this flag through its run context to choose the cross-match names.
  autoRun->State().trackFileJob = true;
  // The active flag and the mode are set before the tracks load, because both later steps return
  // at once while the job is inactive and branch on the mode.
  main_.trackFileJob.active = true;
  main_.trackFileJob.mode = job->mode;
  // As the menu command: the list's own images load, however few the run had.
  main_.loadedWithTrackFile = true;
  const std::optional<std::string> why = main_.LoadTracksWithImages(&job->path);
  // Success is judged by the stored track file path and not by the returned text. The text only
  // adds detail to a failure, flattened to one line for standard error.
  if (!main_.trackFilePath.empty()) return std::nullopt;
  std::string text = "Unable to load track file '" + job->path + "'";
  if (why) text += ": " + OneLine(*why);
  return text;
}

// Does nothing without an active job. Mode 4 ends the program here, with all counts at their
// defaults when there is no first frame. The other modes need the star catalog, and their
// automatic run is started in OnTrackFileJobCatalog.
void CSkyloomWnd::FinishTrackFileJob() {
  if (!main_.trackFileJob.active) return;
  if (main_.trackFileJob.mode == 4) {
    const ImgFrame* first = main_.FirstFrame();
    const TrackResultCounts counts = first ? CountTrackResults(first->tracks) : TrackResultCounts{};
    // A line that could not be written is not a finished job: the parent closes it.
    return EndProgram(AppendTrackResults(DataFolder(), counts) ? 0 : 1);
  }
  if (!main_.LoadStarCatalog(false))
    CommandLineFailure("TrackFileJob", "Unable to load the star catalog", 1);
}

// Acts once per job: catalogStepDone is set before anything else happens, so a further catalog
// load during the job can't start the automatic run a second time.
void CSkyloomWnd::OnTrackFileJobCatalog(bool loaded) {
  TrackFileJob& job = main_.trackFileJob;
  if (!job.active || job.catalogStepDone) return;
  job.catalogStepDone = true;
  // Mode 4 never starts an automatic run; its work ends in FinishTrackFileJob.
  if (job.mode == 4) return;
  if (!loaded) return CommandLineFailure("TrackFileJob", "Unable to load the star catalog", 1);
  CAutoRunDlg* autoRun = AutoRun();
  // The settings are written before the message is posted, so the run finds them in place.
  // Observations are made in every mode that gets this far, while snapshots are left out in mode 5
  // alone.
  autoRun->Settings().skipObservations = false;
  autoRun->Settings().skipSnapshots = job.mode == 5;
  PostToAutoRun(7, 0);
}

// The owning member can still hold an object whose window has been closed, so the pointer alone
// doesn't prove that the window is open. The other lookups of this kind test both as well.
CDecamManagerDlg* CSkyloomWnd::DecamManager() const {
  return decamManager_ && decamManager_->IsWindow() ? decamManager_.get() : nullptr;
}

// The statistics window reaches the main window only through these links: it works on the main
// dialog's own observations, not a copy, and reports progress as messages.
CGenStatsDlg* CSkyloomWnd::OpenGenStats() {
  return OpenToolWindow(genStats_, ToolWindowKind::kReplace, [this] {
    CGenStatsDlg::Links links;
    links.engine = [this] { return &main_.ExistingObservations(); };
    links.progress = [this](int command, int value) {
      platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(kMsgProgress, command, value));
    };
    // Captions travel under the same message number as the numeric progress, but as a text message
    // with the fixed value 3.
    links.progressCaption = [this](const std::string& caption) {
      platform::SendMessage(GetSafeHwnd(), platform::MakeTextMessage(kMsgProgress, caption, 3));
    };
    links.cancelled = [this] { return IsProgressCancelled(); };
    return std::make_unique<CGenStatsDlg>(this, std::move(links));
  });
}

CGenStatsDlg* CSkyloomWnd::GenStats() const {
  return genStats_ && genStats_->IsWindow() ? genStats_.get() : nullptr;
}

CStatCollectorDlg* CSkyloomWnd::StatCollector() const {
  return statCollector_ && statCollector_->IsWindow() ? statCollector_.get() : nullptr;
}

CTrackAnalysisDlg* CSkyloomWnd::TrackAnalysis() const {
  return trackAnalysis_ && trackAnalysis_->IsWindow() ? trackAnalysis_.get() : nullptr;
}
