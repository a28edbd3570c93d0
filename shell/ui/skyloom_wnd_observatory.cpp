// The main window's side of an observatory change.
#include "foundation/ui/progress_main_dlg.h"
#include "reports/ui/config_report_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

void CSkyloomWnd::ShowActiveObservatory() {
  if (configReport_ && configReport_->IsWindow()) {
    LoadReportPersons(configReport_->persons);
    configReport_->ShowValues();
  }
  if (status_) status_->ShowActiveObservatory();
}

void CSkyloomWnd::ReportParametersLoaded() {
  if (!imageViewer_ || !imageViewer_->IsWindow()) return;
  imageViewer_->UpdateMarkerWindow();
  imageViewer_->Redraw();
}
