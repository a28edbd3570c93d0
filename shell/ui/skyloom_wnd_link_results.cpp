// The main window's link results window: made anew at the end of each object-linker run, its
// observation files shown in the observation text form.
#include "orbits/ui/link_results_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

CLinkResultsDlg* CSkyloomWnd::LinkResults() const {
  return linkResults_ && linkResults_->IsWindow() ? linkResults_.get() : nullptr;
}

CLinkResultsDlg* CSkyloomWnd::OpenLinkResults() {
  linkResults_.reset();
  linkResults_ = std::make_unique<CLinkResultsDlg>(this);
  linkResults_->viewFile = [this](const std::string& path, bool computeOrbit) {
    CExistingObservationsDlg* form = OpenExistingObservations();
    if (!form) return;
    form->ClearText();
    form->InsertFileText(path);
    if (computeOrbit) form->ComputeOrbit(true);
  };
  if (!linkResults_->Create()) {
    linkResults_.reset();
    return nullptr;
  }
  linkResults_->ShowWindow(SW_SHOW);
  return linkResults_.get();
}
