// The main window's side of running Find_Orb instances: the channel they register on, the
// "Select FindOrb Instance" window and its targets, and ApplyObject for the image viewer.
#include <ctime>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/apply_object_flow.h"
#include "orbits/compute_request.h"
#include "orbits/compute_request_engine.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "orbits/find_orb_instance_channel.h"
#include "orbits/mpcorb.h"
#include "orbits/ui/find_orb_handler_dlg.h"
#include "photometry/ui/apply_object_dlg.h"
#include "platform/message_box.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/session_planner_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"

namespace {

constexpr unsigned kMsgInstanceOpened = 32837;
constexpr unsigned kMsgInstanceEphemeris = 32838;

}  // namespace

FindOrbInstanceChannel* CSkyloomWnd::FindOrbChannel() {
  if (findOrbChannel_) return findOrbChannel_.get();
  const platform::WindowHandle self = GetSafeHwnd();
  std::string error;
  findOrbChannel_ = FindOrbInstanceChannel::Open(
      DefaultInstanceFolder(),
      [self](const FindOrbInstanceEvent& e) {
        if (e.kind == FindOrbInstanceEventKind::kOpened)
          platform::PostMessage(self, platform::MakeMessage(kMsgInstanceOpened, e.id, e.value));
        if (e.kind == FindOrbInstanceEventKind::kEphemerisReady)
          platform::PostMessage(self, platform::MakeMessage(kMsgInstanceEphemeris, e.id, e.value));
      },
      error);
  if (!findOrbChannel_) main_.OnProgressLogLine("Find_Orb instances: " + error, 32);
  return findOrbChannel_.get();
}

void CSkyloomWnd::RegisterFindOrbInstanceMessages() {
  AddMessageHandler(kMsgInstanceOpened, [this](platform::Message& m) -> platform::LRESULT {
    if (CFindOrbHandlerDlg* handler = FindOrbHandler())
      handler->SetOpened(static_cast<int>(m.wParam), m.lParam);
    return 0;
  });
  AddMessageHandler(kMsgInstanceEphemeris, [this](platform::Message& m) -> platform::LRESULT {
    if (CFindOrbHandlerDlg* handler = FindOrbHandler())
      handler->AttachEphemeris(static_cast<int>(m.lParam));
    return 0;
  });
}

CFindOrbHandlerDlg* CSkyloomWnd::OpenFindOrbHandler() {
  FindOrbChannel();
  return OpenToolWindow(findOrbHandler_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CFindOrbHandlerDlg>(DefaultFindOrbInstanceLinks(), this);
  });
}

void CSkyloomWnd::AttachFindOrbToImageSet() {
  if (!IsFindOrbLegacyMode()) {
    OpenExistingObservations();
    return;
  }
  if (CFindOrbHandlerDlg* handler = OpenFindOrbHandler())
    handler->SetTargetKind(kInstanceTargetImageSet);
}

CFindOrbHandlerDlg* CSkyloomWnd::FindOrbHandler() const {
  return findOrbHandler_ && findOrbHandler_->IsWindow() ? findOrbHandler_.get() : nullptr;
}

FindOrbInstanceLinks CSkyloomWnd::DefaultFindOrbInstanceLinks() {
  FindOrbInstanceLinks links;
  links.channel = FindOrbChannel();
  links.observatory = [this]() -> const Observatory* {
    return main_.activeObservatoryFlag ? &main_.observatory : nullptr;
  };
  links.imageTimes = [this] {
    std::vector<double> times;
    if (!imageManager_) return times;
    std::vector<std::string> paths;
    {
      std::lock_guard lock(imageManager_->mutex());
      for (const auto& entry : imageManager_->entries()) paths.push_back(entry->path);
    }
    const Observatory* observatory = main_.activeObservatoryFlag ? &main_.observatory : nullptr;
    for (const std::string& path : paths)
      times.push_back(ReadImageTimeAndExposure(path, observatory, main_.stackedSet));
    return times;
  };
  links.viewerTime = [this] { return ApplyObjectTimes(DefaultApplyObjectLinks()); };
  links.plannerRange = [this]() -> std::optional<PlannerTimeRange> {
    CSessionPlannerDlg* planner = SessionPlanner();
    double start = 0.0, stop = 0.0;
    int step = 0;
    if (!planner || !planner->GetTimeRange(start, stop, step)) return std::nullopt;
    return PlannerTimeRange{start, stop, step};
  };
  links.plannerRowTimes = [this] {
    CSessionPlannerDlg* planner = SessionPlanner();
    return planner && planner->HasFixedTimes() ? planner->FixedTimes() : std::vector<double>{};
  };
  links.attach = [this](int kind, const std::string& path) {
    if (kind == kInstanceTargetImageSet && imageManager_) {
      imageManager_->AttachEphemeris(path, kEphSourceFindOrbText);
      return true;
    }
    if (kind == kInstanceTargetViewer) {
      ApplyObjectEphemerisFile(DefaultApplyObjectLinks(), path);
      return true;
    }
    if (kind == kInstanceTargetPlanner) {
      if (CSessionPlannerDlg* planner = SessionPlanner()) {
        planner->ShowEphemeris(path, kEphSourceFindOrbText, nullptr);
        return true;
      }
    }
    return false;
  };
  links.status = [this](std::string_view text) { main_.SetStatusText(text); };
  return links;
}

ApplyObjectLinks CSkyloomWnd::DefaultApplyObjectLinks() {
  ApplyObjectLinks links;
  links.choose = [this]() -> std::optional<ApplyObjectChoice> {
    CApplyObjectDlg dlg(main_.Mpcorb().orbits(), this);
    if (dlg.DoModal() != platform::ui::IDOK) return std::nullopt;
    return ApplyObjectChoice{dlg.applyMode, dlg.chosenObject};
  };
  links.frames = [this]() -> std::optional<std::vector<ApplyObjectFrame>> {
    std::vector<ApplyObjectFrame> frames;
    if (main_.runFrames.empty()) return frames;
    const ImgFrame* first = main_.runFrames.front().get();
    const ImgFrame* last = main_.runFrames.back().get();
    if (!first || !last) return std::nullopt;
    frames.push_back({first->obsTime(), first->exposure()});
    if (last != first) frames.push_back({last->obsTime(), last->exposure()});
    return frames;
  };
  links.observatory = [this]() -> const Observatory* {
    return main_.activeObservatoryFlag ? &main_.observatory : nullptr;
  };
  links.stackedSet = [this] { return main_.stackedSet; };
  links.show = [this](const EphemerisValues& values) {
    if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->ShowObjectEphemeris(values);
  };
  links.openInstanceWindow = [this] {
    if (CFindOrbHandlerDlg* handler = OpenFindOrbHandler())
      handler->SetTargetKind(kInstanceTargetViewer);
  };
  links.startOnline = [this](std::unique_ptr<TargetElements> target) {
    main_.ComputeRequests().StartOnlineRequestThreadEx(std::move(target));
  };
  links.raiseOverlaySettings = [this] {
    if (!imageViewer_ || !imageViewer_->IsWindow()) return;
    if (COverlaySettingsDlg* overlay = imageViewer_->OverlaySettingsWindow()) {
      overlay->ShowWindow(platform::ui::SW_SHOW);
      overlay->BringWindowToTop();
    }
  };
  links.status = [this](std::string_view text) { main_.SetStatusText(text); };
  return links;
}
