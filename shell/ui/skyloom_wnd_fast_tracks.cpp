// The main window's fast-track windows: the Fast Tracker Results window on the main dialog's
// fast tracks and the Track - Positions window it fills.
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/fast_track_run_filter.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "satellites/ui/plot_sat_top_matches_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

CFastTrackerResultsDlg* CSkyloomWnd::OpenFastTrackerResults() {
  return OpenToolWindow(fastTrackerResults_, ToolWindowKind::kReplace, [this] {
    FastTrackerResultsLinks links;
    links.openViewer = [this] {
      return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : OpenImageViewer();
    };
    links.imageManager = [this] { return imageManager_.get(); };
    links.openPositions = [this] { return OpenFastTrackPositions(); };
    links.openArtSatMatchSettings = [this] { OpenArtSatMatchSettings(); };
    links.obsList = [this]() -> CObsListADESDlg* {
      return obsList_ && obsList_->IsWindow() ? obsList_.get() : nullptr;
    };
    links.verifyTrackExists = [this] { return verifyTrack_ && verifyTrack_->IsWindow(); };
    links.closeVerifyTrack = [this] { ShowVerifyTrack(false); };
    links.generateTle = [this](bool fromFile, bool firstAndLast) {
      if (CReportIODDlg* report = OpenReportIod()) report->GenerateTle(fromFile, firstAndLast);
    };
    links.showTopMatches = [this](double speed, double pa, std::span<const SatEntry> matches) {
      if (CPlotSatTopMatchesDlg* top = OpenPlotSatTopMatches())
        top->ShowMatches(speed, pa, matches);
    };
    links.openTlePropagator = [this]() -> TlePropagatorPort* { return OpenTlePropagator(); };
    links.autoRunLimits = [this] {
      const AutoRunSettings& s = main_.autoRunConfig.settings;
      return std::optional(review::FastTrackRunLimits{s.minConfidence, s.tracksToVerify});
    };
    return std::make_unique<CFastTrackerResultsDlg>(main_, std::move(links), this);
  });
}

CFastTrackPosDlg* CSkyloomWnd::OpenFastTrackPositions() {
  if (fastTrackPositions_ && fastTrackPositions_->IsWindow()) return fastTrackPositions_.get();
  return OpenToolWindow(fastTrackPositions_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CFastTrackPosDlg>(
        main_,
        [this]() -> CFastTrackerResultsDlg* {
          return fastTrackerResults_ && fastTrackerResults_->IsWindow() ? fastTrackerResults_.get()
                                                                        : nullptr;
        },
        this);
  });
}

void CSkyloomWnd::CloseFastTrackWindows() {
  fastTrackPositions_.reset();
  fastTrackerResults_.reset();
}
