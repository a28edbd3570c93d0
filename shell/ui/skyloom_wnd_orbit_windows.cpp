// The main window's orbit windows: one Orbit Computation window per finished orbit
// computation and the Heliocentric Elements window, linked to the image manager, the session
// planner and the image viewer.
#include <algorithm>
#include <mutex>

#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/apply_object_flow.h"
#include "orbits/compute_request_engine.h"
#include "orbits/ui/find_orb_online_result_dlg.h"
#include "orbits/ui/find_orb_view_elements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "review/ui/auto_run_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/session_planner_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kHeliocentricElementsCommand = 34119;

}  // namespace

void CSkyloomWnd::RegisterOrbitWindowCommands() {
  AddCommandHandler(kHeliocentricElementsCommand, [this] { OpenViewElements(); });
}

CFindOrbViewElementsDlg* CSkyloomWnd::OpenViewElements() {
  return OpenToolWindow(viewElements_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CFindOrbViewElementsDlg>(DefaultEphemerisLinks(), this);
  });
}

CFindOrbViewElementsDlg* CSkyloomWnd::ViewElements() const {
  return viewElements_ && viewElements_->IsWindow() ? viewElements_.get() : nullptr;
}

CFindOrbOnlineResultDlg* CSkyloomWnd::OpenOrbitResult(OrbitRequestOrigin origin) {
  std::erase_if(orbitResults_, [](const auto& w) { return !w->IsWindow(); });
  OrbitWindowLinks links = orbitWindowLinks_ ? orbitWindowLinks_() : DefaultOrbitWindowLinks();
  auto window =
      std::make_unique<CFindOrbOnlineResultDlg>(std::move(origin), std::move(links), this);
  CFindOrbOnlineResultDlg* shown = window.get();
  orbitResults_.push_back(std::move(window));
  shown->Create();
  shown->ShowWindow(platform::ui::SW_SHOW);
  return shown;
}

bool CSkyloomWnd::ClaimAutoRunOrbit() {
  if (!autoRun_ || !(main_.autoRunActive || main_.scriptRunActive)) return false;
  int& state = autoRun_->State().obsFileState;
  if (state != 1) return false;
  state = 2;
  return true;
}

void CSkyloomWnd::OnAutoRunEphemerisAttached() {
  if (main_.scriptRunActive) {
    main_.scriptEphemerisOutcome = 1;
    main_.WakePluginWaiters();
  }
  if (!autoRun_ || !main_.autoRunActive) return;
  int& state = autoRun_->State().obsFileState;
  if (state != 2) return;
  state = 3;
  PostToAutoRun(1, 0);
}

void CSkyloomWnd::OrbitRequestFailed() {
  if (photometry_) photometry_->OnOnlineEphemerisFailed();
  // An automatic run or a script waiting for its orbit or its ephemeris would otherwise wait
  // for ever.
  if (main_.scriptRunActive) {
    main_.scriptEphemerisOutcome = 2;
    main_.WakePluginWaiters();
  }
  if (!autoRun_ || !main_.autoRunActive) return;
  const int state = autoRun_->State().obsFileState;
  if (state != 1 && state != 2) return;
  autoRun_->State().obsFileState = 0;
  autoRun_->FailOrbitComputation();
}

void CSkyloomWnd::OnOrbitRequestResult(const platform::Message& m) {
  if (m.wParam != static_cast<platform::WPARAM>(kOrbitRequestKind) || !m.data) return;
  const auto request = std::static_pointer_cast<ComputeRequest>(m.data);
  OpenOrbitResult({request->observationFile, request->sequenceNumber});
}

std::vector<CFindOrbOnlineResultDlg*> CSkyloomWnd::OrbitResults() const {
  std::vector<CFindOrbOnlineResultDlg*> open;
  for (const auto& w : orbitResults_)
    if (w->IsWindow()) open.push_back(w.get());
  return open;
}

void CSkyloomWnd::SetOrbitWindowLinks(std::function<OrbitWindowLinks()> links) {
  orbitWindowLinks_ = std::move(links);
}

OrbitWindowLinks CSkyloomWnd::DefaultOrbitWindowLinks() {
  OrbitWindowLinks links;
  links.startOrbit = [this](OrbitRecomputeRequest recompute) {
    auto request = std::make_unique<ComputeRequest>();
    request->observationFile = std::move(recompute.observationFile);
    request->toggles = std::move(recompute.toggles);
    request->openResult = true;
    request->sequenceNumber = recompute.sequenceNumber;
    main_.ComputeRequests().StartOnlineOrbitRequest(std::move(request));
  };
  links.ephemeris = DefaultEphemerisLinks();
  links.claimAutoRunOrbit = [this] { return ClaimAutoRunOrbit(); };
  links.viewElements = [this](const OrbitSolution& orbit) {
    if (CFindOrbViewElementsDlg* window = OpenViewElements())
      window->SetElements(ViewElementsFromOrbit(orbit));
  };
  return links;
}

std::optional<std::vector<double>> CSkyloomWnd::PlannerRowJulianDates() const {
  CSessionPlannerDlg* planner = SessionPlanner();
  if (!planner || !planner->HasFixedTimes()) return std::nullopt;
  std::vector<double> jds;
  for (double t : planner->FixedTimes()) jds.push_back(TimeToJulianDate(t));
  return jds;
}

std::optional<double> CSkyloomWnd::ViewerEphemerisJulianDate() {
  return ApplyObjectTimes(DefaultApplyObjectLinks());
}

EphemerisLinks CSkyloomWnd::DefaultEphemerisLinks() {
  EphemerisLinks e;
  e.startEphemeris = [this](EphemerisRequest ephemeris) {
    auto target = std::make_unique<TargetElements>();
    target->orbit = std::move(ephemeris.orbit);
    target->kind = ephemeris.kind;
    target->start = ephemeris.range.start;
    target->stop = ephemeris.range.stop;
    target->step = ephemeris.range.step;
    main_.ComputeRequests().StartOnlineRequestThreadEx(std::move(target));
  };
  e.imageCount = [this]() -> std::size_t {
    if (!imageManager_) return 0;
    std::lock_guard lock(imageManager_->mutex());
    return imageManager_->entries().size();
  };
  e.hasSessionPlanner = [this] { return SessionPlanner() != nullptr; };
  e.plannerRange = [this]() -> std::optional<PlannerTimeRange> {
    CSessionPlannerDlg* planner = SessionPlanner();
    double start = 0.0, stop = 0.0;
    int step = 0;
    if (!planner || !planner->GetTimeRange(start, stop, step)) return std::nullopt;
    return PlannerTimeRange{start, stop, step};
  };
  e.hasImageViewer = [this] { return imageViewer_ && imageViewer_->IsWindow(); };
  return e;
}
