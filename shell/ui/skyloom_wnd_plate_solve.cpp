// The main window's part of plate solving: the Plate Solve Images window, the plate-solve log
// window and the end of a run.
#include "astrometry/plate_solve_state.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "astrometry/ui/plate_solve_progress_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

void CSkyloomWnd::OpenPlateSolve() {
  OpenToolWindow(plateSolve_, ToolWindowKind::kReplace, [this] {
    PlateSolveWindowLinks links;
    links.clearLog = [this] {
      if (plateSolveProgress_ && plateSolveProgress_->IsWindow()) plateSolveProgress_->ClearLog();
    };
    links.refreshImageList = [this] {
      if (imageManager_) imageManager_->RefreshEntries();
    };
    return std::make_unique<CPlateSolveDlg>(&main_, std::move(links));
  });
}

void CSkyloomWnd::OnPlateSolveLog(platform::Message& m) {
  if (m.wParam == kPlateSolveRunFinished) {
    main_.EnsurePlateSolveState().OnRunFinished([this] {
      if (imageManager_) imageManager_->RefreshEntries();
      if (plateSolve_ && plateSolve_->IsWindow()) plateSolve_->OnRunFinished();
    });
    return;
  }
  if (m.wParam == kPlateSolveCloseProgress) {
    plateSolveProgress_.reset();
    return;
  }
  if (!plateSolveProgress_ || !plateSolveProgress_->IsWindow()) {
    plateSolveProgress_ = std::make_unique<CPlateSolveProgressDlg>(this);
    plateSolveProgress_->Create();
    plateSolveProgress_->ShowWindow(SW_SHOW);
  }
  plateSolveProgress_->SendMessage(m);
}
