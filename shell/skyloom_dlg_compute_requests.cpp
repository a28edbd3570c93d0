#include "imagemodel/image_ephemerides.h"
#include "imagemodel/image_set_port.h"
#include "improc/progress_log.h"
#include "orbits/compute_request_engine.h"
#include "orbits/mpcorb.h"
#include "orbits/position_computation.h"
#include "orbits/position_request.h"
#include "shell/main_dialog_observatory.h"
#include "shell/skyloom_dlg.h"

namespace {

ComputeLog MainLog(const CSkyloomDlg& main) {
  return [&main](std::string text, int level) { SendProgressLog(main, std::move(text), level); };
}

// The run's abort asked for from now on; a flag an earlier run left set stops nothing.
std::function<bool()> AbortFromNow(const CSkyloomDlg& main) {
  const bool leftOver = main.IsAbortRequested();
  return [&main, leftOver] { return !leftOver && main.IsAbortRequested(); };
}

// The times that the target windows of the planner's and the viewer's kinds hold.
void AddTargetWindowTimes(std::int32_t kind, MainWindowPort& window, EphemerisTimeSources& times) {
  if (kind == kTargetPlanner) times.plannerRows = window.PlannerRowJulianDates();
  if (kind != kTargetViewer) return;
  if (const std::optional<double> jd = window.ViewerEphemerisJulianDate())
    times.viewerJulianDates.push_back(*jd);
}

// Read on the main thread when a request of kind starts.
ComputeRunContext RequestContext(const CSkyloomDlg& main, std::int32_t kind) {
  ComputeRunContext context;
  if (const Observatory* active = shell::ActiveObservatory(main)) context.observatory = *active;
  if (main.imageSet) {
    const EphemerisTiming timing{shell::ActiveTiming(main), shell::IsStackedSet(main)};
    for (const RunImageEntry& entry : main.imageSet->RunEntries())
      context.times.imageTimes.push_back(EntryMidTime(entry.obsTime, entry.exposure, timing));
  }
  if (MainWindowPort* window = main.GetWindow()) AddTargetWindowTimes(kind, *window, context.times);
  context.log = MainLog(main);
  context.cancelled = AbortFromNow(main);
  return context;
}

}  // namespace

ComputeRequestEngine& CSkyloomDlg::ComputeRequests() {
  if (computeRequests_) return *computeRequests_;
  ComputeEngineLinks links;
  links.mainWindow = GetSafeHwnd();
  links.context = [this](std::int32_t kind) { return RequestContext(*this, kind); };
  links.bringLogToFront = [this] {
    if (window_) window_->BringProgressLogToFront();
  };
  links.ephemerisWindow = [this](std::int32_t kind) {
    platform::WindowHandle window;
    platform::RunOnMainThread([&] {
      if (window_ && !closing) window = window_->EphemerisWindow(kind);
    });
    return window;
  };
  links.orbitFailed = [this](const ComputeRequest&) {
    platform::RunOnMainThread([&] {
      if (window_ && !closing) window_->OrbitRequestFailed();
    });
  };
  links.ephemerisFailed = [this] {
    platform::RunOnMainThread([&] {
      if (window_ && !closing) window_->OrbitRequestFailed();
    });
  };
  computeRequests_ = std::make_unique<ComputeRequestEngine>(std::move(links));
  return *computeRequests_;
}

void CSkyloomDlg::InstallPrecisePositionRoad(MPCORB& db) const {
  SetPrecisePositionRoad(db, [this](PositionRequest& request, const CancelPoll& cancel) {
    ComputeRunContext context;
    context.observatory = request.observatory;
    context.log = MainLog(*this);
    context.cancelled = [&cancel, aborted = AbortFromNow(*this)] { return cancel() || aborted(); };
    return RequestPrecisePositions(request, context);
  });
  SetPositionLog(db, [this](std::string text) { SendProgressLog(*this, std::move(text)); });
}
