// The main window's part of the downloads by object name: a new download window on every
// command, its answers shown in the observation text form.
#include "reports/existing_observations.h"
#include "reports/ui/download_obs_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CDownloadObsDlg* CSkyloomWnd::OpenDownloadObs() {
  return OpenToolWindow(downloadObs_, ToolWindowKind::kReplace, [this] {
    CDownloadObsDlg::Links links;
    links.engine = [this] { return &main_.ExistingObservations(); };
    links.textForm = [this] { return OpenExistingObservations(); };
    return std::make_unique<CDownloadObsDlg>(std::move(links), this);
  });
}

CDownloadObsDlg* CSkyloomWnd::DownloadObsWindow() const {
  return downloadObs_ && downloadObs_->IsWindow() ? downloadObs_.get() : nullptr;
}
