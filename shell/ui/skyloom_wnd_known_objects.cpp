// The main window's known-object windows: the database window, its load progress window and the
// known-object filter window.
#include "orbits/element_update_hosts.h"
#include "orbits/known_object_filter_target.h"
#include "orbits/ui/filter_known_obj_dlg.h"
#include "orbits/ui/load_mpcorb_dlg.h"
#include "orbits/ui/load_mpcorb_progress_dlg.h"
#include "shell/ui/skyloom_wnd.h"

CLoadMPCORBDlg* CSkyloomWnd::OpenKnownObjectDatabase() {
  return ::OpenKnownObjectDatabase(knownObjectDatabase_, this, main_.Mpcorb(),
                                   main_.ElementDownloads());
}

void CSkyloomWnd::OpenElementProgressWindow(bool open) {
  elementProgressWindow_.reset();
  if (!open) return;
  elementProgressWindow_ = std::make_unique<CLoadMPCORBProgressDlg>(this, main_.ElementProgress());
  elementProgressWindow_->Create();
  elementProgressWindow_->ShowWindow(platform::ui::SW_SHOW);
}

CFilterKnownObjDlg* CSkyloomWnd::OpenFilterKnownObjects(KnownObjectFilterTarget target) {
  return ::OpenFilterKnownObjects(filterKnownObjects_, this, std::move(target));
}
