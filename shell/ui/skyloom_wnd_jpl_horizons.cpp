// The main window's JPL Horizons windows: the interface, which attaches its answers to the
// image set or the session planner, and the major-body list that feeds it.
#include "foundation/binary_io.h"
#include "imagemodel/image_ephemerides.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/jpl_interface_settings.h"
#include "orbits/ui/jpl_interface_dlg.h"
#include "orbits/ui/jpl_major_body_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "tools/ui/session_planner_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kJplInterfaceCommand = 33723;
// The largest answer file that is read: 64 << 20 is 67,108,864 bytes. The cast makes the shift a
// 64-bit one.
constexpr std::uint64_t kMostAnswerBytes = std::uint64_t{64} << 20;

// Gives one time per image, in the manager's entry order, with the manager's mutex held for the
// whole walk so that the list can't change under it where others take the same lock.
std::vector<double> EntryMidTimes(CImageManagerDlg& manager, const EphemerisTiming& timing) {
  std::vector<double> times;
  std::lock_guard lock(manager.mutex());
  for (const auto& entry : manager.entries())
    times.push_back(EntryMidTime(entry->obsTime, entry->exposure, timing));
  return times;
}

}  // namespace

void CSkyloomWnd::RegisterHorizonsCommands() {
  AddCommandHandler(kJplInterfaceCommand, [this] { OpenJplInterface(); });
}

CJPLInterfaceDlg* CSkyloomWnd::JplInterface() const {
  return jplInterface_ && jplInterface_->IsWindow() ? jplInterface_.get() : nullptr;
}

// The old window is destroyed first, so pointers to it end here. After a failed Create the object
// stays in jplInterface_, which is why other code should ask JplInterface(), with its IsWindow
// test, and not the member itself.
CJPLInterfaceDlg* CSkyloomWnd::OpenJplInterface() {
  jplInterface_.reset();
  CJPLInterfaceDlg::Links links;
  // Hands out the address of the main dialog's observatory, not a copy; null stands for no active
  // observatory.
  links.observatory = [this]() -> const Observatory* {
    return main_.activeObservatoryFlag ? &main_.observatory : nullptr;
  };
  // Nullopt means there is no image manager, while an empty vector means a manager without images.
  links.imageTimes = [this]() -> std::optional<std::vector<double>> {
    if (!ImageManager()) return std::nullopt;
    return EntryMidTimes(*ImageManager(), {main_.ActiveTiming(), main_.stackedSet});
  };
  links.attachToDataset = [this](const std::string& path) {
    if (ImageManager()) ImageManager()->AttachEphemeris(path, kEphSourceHorizons);
  };
  // There are three answers: nullopt when no planner is open, otherwise the planner's own true or
  // false. The texts and the step are left untouched in the first case.
  links.plannerRange = [this](std::string& start, std::string& stop,
                              int& step) -> std::optional<bool> {
    if (!SessionPlanner()) return std::nullopt;
    return SessionPlanner()->GetTimeRangeText(start, stop, step);
  };
  // Unlike plannerRange, this opens a planner when none is there, and does nothing if that fails
  // too.
  links.showInPlanner = [this](const std::string& path) {
    CSessionPlannerDlg* planner = SessionPlanner() ? SessionPlanner() : OpenSessionPlanner();
    if (planner) planner->ShowEphemeris(path, kPlannerSourceHorizons, nullptr);
  };
  links.showMajorBodies = [this] { OpenJplMajorBody(); };
  jplInterface_ = std::make_unique<CJPLInterfaceDlg>(this, std::move(links));
  if (!jplInterface_->Create()) return nullptr;
  jplInterface_->ShowWindow(SW_SHOW);
  return jplInterface_.get();
}

CJPLMajorBodyDlg* CSkyloomWnd::JplMajorBody() const {
  return jplMajorBody_ && jplMajorBody_->IsWindow() ? jplMajorBody_.get() : nullptr;
}

// The answer file is read once, at opening, so a later answer appears only after the list is
// opened again. A file that can't be read gives an empty text, and the window still opens.
CJPLMajorBodyDlg* CSkyloomWnd::OpenJplMajorBody() {
  jplMajorBody_.reset();
  const auto bytes = ReadWholeFile(JplResponseFile(), kMostAnswerBytes);
  const std::string answer = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  // Without a Horizons window a chosen ID has nowhere to go.
  jplMajorBody_ = std::make_unique<CJPLMajorBodyDlg>(this, answer, [this](int id) {
    // The Horizons window is looked up when an ID is chosen, because it can be closed or replaced
    // while this list stays open.
    if (CJPLInterfaceDlg* horizons = JplInterface()) horizons->ApplyTargetId(id);
  });
  if (!jplMajorBody_->Create()) return nullptr;
  jplMajorBody_->ShowWindow(SW_SHOW);
  return jplMajorBody_.get();
}
