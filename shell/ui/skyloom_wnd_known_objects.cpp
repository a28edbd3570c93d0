// The main window's known-object windows: the database window, its load progress window, the
// Known Objects window and the known-object filter window; and command-line mode 18, which
// writes the known objects of a folder's images as CSV.
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/apply_object_flow.h"
#include "orbits/element_update_hosts.h"
#include "orbits/known_object_filter_target.h"
#include "orbits/mpcorb.h"
#include "orbits/position_request.h"
#include "orbits/ui/filter_known_obj_dlg.h"
#include "orbits/ui/known_objects_dlg.h"
#include "orbits/ui/load_mpcorb_dlg.h"
#include "orbits/ui/load_mpcorb_progress_dlg.h"
#include "photometry/object_choice.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

namespace {

constexpr int kStepKnownObjects = 21;

}  // namespace

// The leading :: is needed: without it the name would find this member instead of the free
// function. The free function gets the owning member itself, so the window it makes is kept by the
// main window.
CLoadMPCORBDlg* CSkyloomWnd::OpenKnownObjectDatabase() {
  return ::OpenKnownObjectDatabase(knownObjectDatabase_, this, main_.Mpcorb(),
                                   main_.ElementDownloads());
}

// Closes the present window in either case, so false only closes and true always ends with a newly
// made window.
void CSkyloomWnd::OpenElementProgressWindow(bool open) {
  elementProgressWindow_.reset();
  if (!open) return;
  elementProgressWindow_ = std::make_unique<CLoadMPCORBProgressDlg>(this, main_.ElementProgress());
  elementProgressWindow_->Create();
  elementProgressWindow_->ShowWindow(platform::ui::SW_SHOW);
}

// As with the database window, :: selects the free function, and the target's callbacks are moved
// on to it.
CFilterKnownObjDlg* CSkyloomWnd::OpenFilterKnownObjects(KnownObjectFilterTarget target) {
  return ::OpenFilterKnownObjects(filterKnownObjects_, this, std::move(target));
}

CKnownObjectsDlg* CSkyloomWnd::OpenKnownObjects() {
  return OpenToolWindow(knownObjects_, ToolWindowKind::kReplace, [this] {
    // Ownership of the request passes through the starter to the orbit database's computation, so
    // the Known Objects window must not use it after starting.
    PositionStarter starter = [this](std::unique_ptr<PositionRequest> request) {
      return main_.Mpcorb().StartPositionComputation(std::move(request));
    };
    KnownObjectsHooks hooks;
    // Both steps take the same record: its information is applied first, then the comet name is
    // stored.
    hooks.applyObject = [this](const OrbitRecord& record) {
      ApplyObjectInformation(DefaultApplyObjectLinks(), record);
      StoreCometName(record);
    };
    hooks.openFilterOptions = [this] {
      // The target goes through knownObjects_ at each call and holds no window pointer. A filter
      // window that outlives this Known Objects window therefore finds either its replacement or
      // nothing, never a destroyed window.
      KnownObjectFilterTarget target;
      target.isOpen = [this] { return knownObjects_ && knownObjects_->IsWindow(); };
      target.apply = [this] {
        if (knownObjects_) knownObjects_->ApplyFilter();
      };
      OpenFilterKnownObjects(std::move(target));
    };
    return std::make_unique<CKnownObjectsDlg>(main_, this, std::move(starter), std::move(hooks));
  });
}

// Reads the image folder from argument 2 and the CSV path from argument 3, then starts adding the
// folder. Nullopt tells only that the folder was accepted; a text is the reason it was not.
std::optional<std::string> CSkyloomWnd::HandleCmdLineImgKnownObj() {
  KnownObjectsJob& job = main_.knownObjectsJob;
  // Replaces the whole record so that nothing from an earlier job remains. The paths and the
  // active flag are filled in before AddFolder, so code that runs during the loading already finds
  // the complete job.
  job = KnownObjectsJob{};
  const shell::CommandLine& cmd = main_.GetCommandLine();
  job.imageFolder = shell::CmdLineArgText(cmd, 2);
  job.outputPath = shell::CmdLineArgText(cmd, 3);
  job.active = true;
  if (!imageManager_ ||
      !imageManager_->AddFolder(GetSafeHwnd(), kStepKnownObjects, job.imageFolder))
    return std::string("No images could be added from ") + job.imageFolder;
  return std::nullopt;
}
