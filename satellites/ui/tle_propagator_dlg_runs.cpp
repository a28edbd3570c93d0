// The TLE propagator's runs: dataset and planner ephemerides on their own thread, handed to the
// image manager or the session planner, and the TLE refresh through the online service.
#include <chrono>
#include <utility>

#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "satellites/propagation_threads.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tools/date_time_text.h"
#include "tools/ui/session_planner_dlg.h"

namespace {

constexpr platform::WPARAM kRunFinished = 2;
constexpr platform::WPARAM kRefreshEnded = 1;
constexpr double kSecondsPerDay = 86400.0;

double NowUtcSeconds() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::vector<SatelliteSample> SamplesOf(const ArtSatRequest& request) {
  std::vector<SatelliteSample> samples;
  for (const SatEntry& e : request.results) {
    const std::size_t n = std::min(e.ephemeris.size(), e.times.size());
    for (std::size_t i = 0; i < n; ++i) {
      const SatEphemerisPoint& p = e.ephemeris[i];
      samples.push_back({e.times[i], p.ra, p.dec, p.altitude, p.azimuth, p.sunAltitude,
                         p.moonAltitude, p.rate, p.pa, p.shadow});
    }
  }
  return samples;
}

}  // namespace

void CTLEPropagatorDlg::RegisterRunMessages() {
  AddMessageHandler(kMsgPropagatorRunEnded, [this](platform::Message& m) {
    const auto* request = reinterpret_cast<const ArtSatRequest*>(m.lParam);
    if (m.wParam == kRunFinished && request) OnRunFinished(*request);
    return platform::LRESULT{0};
  });
}

void CTLEPropagatorDlg::Log(std::string text) const {
  if (links_.log)
    links_.log(std::move(text));
  else if (main_)
    SendProgressLog(*main_, std::move(text));
}

DatasetTimeSource CTLEPropagatorDlg::DatasetTimes() const {
  if (links_.datasetTimes) return links_.datasetTimes();
  return main_ ? MainDatasetTimeSource(*main_, *main_, *main_) : DatasetTimeSource{};
}

PropagationContext CTLEPropagatorDlg::Propagation() const {
  if (links_.propagation) return links_.propagation();
  return main_ ? MainPropagationContext(*main_, *main_) : PropagationContext{};
}

void CTLEPropagatorDlg::StartPropagation(int target, bool fastFollow) {
  if (ephemerisBusy_) {
    platform::MessageBox({}, "Computation in progress -- please wait", "Error", platform::MB_OK);
    return;
  }
  auto request = std::make_unique<ArtSatRequest>();
  request->kind = kArtSatKindEphemeris;
  request->fastFollow = fastFollow ? 1 : 0;
  runTarget_ = target;
  const bool timed = target == kPropagateToDataset ? CollectDatasetTimes(*request, DatasetTimes())
                                                   : CollectPlannerTimes(*request);
  if (!timed) return;
  ephemerisBusy_ = true;
  ephemerisRunTarget_ = target;
  if (ephemerisThread_.joinable()) ephemerisThread_.join();
  EphemerisRunHooks hooks;
  const platform::WindowHandle window = GetSafeHwnd();
  hooks.deliver = [window](ArtSatRequest& r) {
    platform::SendMessage(window, platform::MakeMessage(kMsgPropagatorRunEnded, kRunFinished,
                                                        reinterpret_cast<platform::LPARAM>(&r)));
  };
  hooks.finished = [this] { ephemerisBusy_ = false; };
  ephemerisThread_ = std::thread(
      [request = std::move(request), context = Propagation(), hooks = std::move(hooks)]() mutable {
        EphemerisPropagationThread(std::move(request), context, hooks);
      });
}

CSessionPlannerDlg* CTLEPropagatorDlg::Planner() const {
  return links_.sessionPlanner ? links_.sessionPlanner() : nullptr;
}

bool CTLEPropagatorDlg::CollectPlannerTimes(ArtSatRequest& request) {
  CSessionPlannerDlg* planner = Planner();
  if (!planner) {
    platform::MessageBox({}, "Session planner not opened.\r\nGo to Tools->Session Planner", "Error",
                         platform::MB_OK);
    return false;
  }
  std::string startText, stopText;
  PlannerTimeInputs inputs;
  if (!planner->GetTimeRangeText(startText, stopText, inputs.plannerStepMinutes)) return false;
  planner->showSeconds = 1;
  ParseDateTimeText(startText, inputs.start);
  ParseDateTimeText(stopText, inputs.stop);
  inputs.stepCode = settings_.stepCode;
  inputs.fastFollow = request.fastFollow != 0;
  inputs.now = NowUtcSeconds();
  const std::vector<double> fixed =
      planner->HasFixedTimes() ? planner->FixedTimes() : std::vector<double>{};
  if (planner->HasFixedTimes()) inputs.fixedTimes = std::span<const double>(fixed);
  request.times = PlannerRunTimes(inputs);
  return true;
}

void CTLEPropagatorDlg::OnShowUpcomingPositions() {
  if (!WriteSelectedTles(true)) return;
  if (CSessionPlannerDlg* planner = Planner()) {
    planner->StepDateTime(CSessionPlannerDlg::kStartField, true, 0.0);
    planner->StepDateTime(CSessionPlannerDlg::kStopField, true, 0.0);
    planner->StepDateTime(CSessionPlannerDlg::kStopField, false, kSecondsPerDay);
    if (auto* step = planner->Item<platform::ui::CComboBox>(CSessionPlannerDlg::kStepChoice))
      step->SetCurSel(0);
  }
  StartPropagation(kPropagateToPlanner, false);
}

void CTLEPropagatorDlg::OnRunFinished(const ArtSatRequest& request) {
  if (ephemerisRunTarget_ == kPropagateToDataset) {
    CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr;
    if (manager) manager->AttachEphemeris("", kEphSourceSatellites, SamplesOf(request));
  } else if (ephemerisRunTarget_ == kPropagateToPlanner) {
    if (CSessionPlannerDlg* planner = Planner()) {
      planner->showSeconds = 1;
      planner->ShowEphemeris("", kPlannerSourceSatellite, &request);
    }
  }
}

void CTLEPropagatorDlg::StartRefresh(std::unique_ptr<ArtSatRequest> request) {
  runTarget_ = 0;
  refreshBusy_ = true;
  if (refreshThread_.joinable()) refreshThread_.join();
  TleRefreshHooks hooks;
  hooks.compute = links_.refreshCompute ? links_.refreshCompute
                                        : (main_ ? MainArtSatCompute(*main_, *main_)
                                                 : std::function<bool(ArtSatRequest&)>());
  hooks.log = [this](std::string text) { Log(std::move(text)); };
  const platform::WindowHandle window = GetSafeHwnd();
  hooks.deliver = [window](ArtSatRequest& r) {
    platform::SendMessage(
        window, platform::MakeMessage(kMsgArtSatResult, 0, reinterpret_cast<platform::LPARAM>(&r)));
  };
  hooks.finished = [this] { refreshBusy_ = false; };
  hooks.ended = [window] {
    platform::PostMessage(window, platform::MakeMessage(kMsgPropagatorRunEnded, kRefreshEnded));
  };
  refreshThread_ = std::thread([request = std::move(request), hooks = std::move(hooks)]() mutable {
    TleRefreshThread(std::move(request), hooks);
  });
}
