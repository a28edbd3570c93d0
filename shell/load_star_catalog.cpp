// The main dialog's catalog load: the checks on the loaded set and the catalog thread.

#include "astrometry/catalog_loading.h"
#include "astrometry/star_catalog_settings.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"
#include "photometry/magnitude_zero_point.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr platform::WPARAM kAutoRunCatalogStage = 3;

// The first refusal of a load, or null when it may start.
const char* RefusalBeforeSettings(const CSkyloomDlg& main) {
  if (main.runFrames.empty()) return "No images have been processed";
  const ImgFrame* first = main.FirstFrame();
  if (!first) return "Invalid first image";
  if (!first->plateSolutionValid())
    return "First image must have World Coordinate System (WCS) information in the FITS header";
  return nullptr;
}

// Each frame keeps what the computation wrote, also when it found too few stars.
void ComputeZeroPoints(CSkyloomDlg& main) {
  PostProgressLog(main, "Computing Zero Points...");
  for (std::size_t i = 0; i < main.runFrames.size(); ++i) {
    ImgFrame* frame = main.runFrames[i].get();
    if (!frame) continue;
    MagnitudeZeroPoint result{frame->zeroPoint, frame->zeroPointSpread};
    std::string error;
    ComputeMagnitudeZeroPoint(*frame, frame->owner(), static_cast<int>(i), result, error);
    frame->zeroPoint = result.zeroPoint;
    frame->zeroPointSpread = result.spread;
  }
  PostProgressLog(main, "Zero Points Computed OK");
}

}  // namespace

bool CSkyloomDlg::LoadStarCatalog(bool wait) {
  if (const char* refusal = RefusalBeforeSettings(*this)) {
    ShowInfo(refusal);
    return false;
  }
  StarCatalogSettings settings;
  if (!LoadStarCatalogSettings(settings)) {
    ShowInfo("Unable to load star catalog settings\r\nPlease go to Settings->Star Catalog");
    return false;
  }
  if (IsBusy() || catalogReaders > 0) {
    ShowInfo("Processing in progress -- star catalog not (re)loaded");
    return false;
  }
  if (interactive && GetWindow()) GetWindow()->BringMainWindowToFront();
  JoinRunThreads();
  starCatalog.settings = settings;
  const bool tellAutoRun = autoRunActive;
  catalogThread.Start([this, tellAutoRun] {
    const bool loaded = LoadCatalog(starCatalog);
    if (starCatalog.settings.valid && starCatalog.settings.zeroPointsFromGlobalSolution)
      ComputeZeroPoints(*this);
    abortRequested = false;
    pauseRequested = false;
    SetStatusText("Ready");
    SetProgressRange(0, 1);
    SetProgressPos(0);
    // Only posts from here on: a run may start, and Join no longer handles messages.
    catalogThread.EndBusy();
    PostToWindow(MSG_CATALOG_LOADED, 0, loaded ? 1 : 0);
    if (tellAutoRun && GetWindow())
      GetWindow()->PostToAutoRun(kAutoRunCatalogStage, loaded ? 1 : 0);
  });
  if (wait) catalogThread.Join();
  return true;
}
