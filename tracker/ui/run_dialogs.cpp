#include "tracker/ui/run_dialogs.h"

#include "cluster/ui/config_cluster_dlg.h"
#include "platform/messages.h"
#include "platform/ui/choosers.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/adaptive_context.h"
#include "tracker/min_threshold.h"
#include "tracker/ui/config_tracker_adaptive_dlg.h"
#include "tracker/ui/config_tracker_fast_dlg.h"
#include "tracker/ui/min_threshold_dlg.h"

// Without a user at the screen no window may wait for a click: the stored choices stand as if
// OK had been pressed on them.
std::optional<SensitivityChoice> RunDialogs::RunSensitivityDialog() {
  if (!main_.interactive) {
    MinThresholdSettings stored;
    LoadMinThresholdSettings(stored);
    return SensitivityChoice{MinThresholdFromSensitivity(stored.Sensitivity, main_.FirstFrame()),
                             stored.Sensitivity};
  }
  std::optional<MinThresholdSettings> chosen;
  platform::RunOnMainThread([&] { chosen = RunMinThresholdDialog(owner_, main_.FirstFrame()); });
  if (!chosen) return std::nullopt;
  return SensitivityChoice{static_cast<std::uint16_t>(chosen->MinThreshold), chosen->Sensitivity};
}

bool RunDialogs::RunAdaptiveConfig(AdaptiveTrackerSettings& settings) {
  if (!main_.interactive) {
    double exposure = 0.0, interval = 0.0;
    main_.GetDatasetTiming(exposure, interval);
    LoadAdaptiveTrackerConfig(settings);
    ApplyOpeningRates(settings, exposure);
    return true;
  }
  AdaptiveTrackerContext context = MakeAdaptiveContext(main_);
  bool ok = false;
  platform::RunOnMainThread(
      [&] { ok = RunConfigTrackerAdaptive(owner_, std::move(context), settings); });
  return ok;
}

bool RunDialogs::RunFastTrackerConfig() {
  if (!main_.interactive) return true;
  bool ok = false;
  platform::RunOnMainThread([&] { ok = RunConfigTrackerFast(owner_); });
  return ok;
}

bool RunDialogs::RunClusterDialog() {
  if (!main_.interactive) return true;
  bool ok = false;
  platform::RunOnMainThread([&] {
    CConfigClusterDlg allocation(owner_);
    ok = allocation.DoModal() == platform::ui::IDOK;
  });
  return ok;
}

std::optional<std::string> RunDialogs::ChooseOpenFile(const std::string& filter) {
  std::optional<std::string> path;
  platform::RunOnMainThread([&] {
    platform::ui::ChooserRequest request;
    request.filter = filter;
    path = platform::ui::Choose(request);
  });
  return path;
}

// A set loaded without its images gets the navigator alone.
void RunDialogs::OpenTrackWindows(bool placeholder) {
  if (auto* window = dynamic_cast<CSkyloomWnd*>(owner_))
    platform::RunOnMainThread([window, placeholder] {
      if (!placeholder) window->OpenImageViewer();
      window->OpenTrackNavigator();
      if (placeholder) return;
      window->ShowTrackCombine();
      window->ShowTrackPositions();
    });
}

void RunDialogs::StartPostRunChain() {
  if (auto* window = dynamic_cast<CSkyloomWnd*>(owner_))
    platform::RunOnMainThread([window] {
      if (CTrackNavigatorDlg* navigator = window->TrackNavigator()) navigator->StartPostRunChain();
    });
}

void RunDialogs::OpenImageViewer() {
  if (auto* window = dynamic_cast<CSkyloomWnd*>(owner_))
    platform::RunOnMainThread([window] { window->OpenImageViewer(); });
}

void RunDialogs::OpenFastTrackerResults() {
  if (auto* window = dynamic_cast<CSkyloomWnd*>(owner_))
    platform::RunOnMainThread([window] { window->OpenFastTrackerResults(); });
}

void RunDialogs::CloseRunWindows() {
  if (auto* window = dynamic_cast<CSkyloomWnd*>(owner_))
    platform::RunOnMainThread([window] {
      window->CloseFastTrackWindows();
      window->CloseVerifyWindows();  // they point into the tracks that go
      window->CloseTrackNavigator();
      window->CloseImageViewer();
      window->CloseObsListForReset();
    });
}
