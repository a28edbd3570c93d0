// The main window's part of the image statistics: the Image Statistics window and the report
// window it fills.
#include "astrometry/ui/img_stats_dlg.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "charts/ui/graph_residual_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/viewer_shown_image.h"

using namespace platform::ui;

// The links capture the main window and look the viewer up at each call, so an image viewer that
// was closed or reopened after this window was made is handled: shownImage then answers nullopt or
// the new viewer's image. A null parent falls back to the main window.
void CSkyloomWnd::OpenImgStats(CWnd* parent) {
  OpenToolWindow(imgStats_, ToolWindowKind::kReplace, [this, parent] {
    ImgStatsWindowLinks links;
    links.newReport = [this] { return NewImgStatsReport(); };
    links.shownImage = [this]() -> std::optional<ShownImage> {
      if (!imageViewer_ || !imageViewer_->IsWindow()) return std::nullopt;
      return ShownImageOf(*imageViewer_);
    };
    return std::make_unique<CImgStatsDlg>(&main_, std::move(links), parent ? parent : this);
  });
}

// Destroys the previous report before building the next, so a report pointer or record list
// obtained earlier must not be used after this call. The new window is owned by imgStatsReport_
// and the returned pointer only borrows it.
CImgStatsReportDlg* CSkyloomWnd::NewImgStatsReport() {
  imgStatsReport_.reset();
  OpenGraphResidual(false);
  ImgStatsReportLinks links;
  links.centreOnPixel = [this](double x, double y) {
    if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnPixel(x, y);
  };
  links.openPlotGraph = [this] { return OpenPlotGraph(); };
  links.medianResidual = [this] { OpenGraphResidual(true); };
  imgStatsReport_ = std::make_unique<CImgStatsReportDlg>(std::move(links), this);
  imgStatsReport_->Create();
  return imgStatsReport_.get();
}

// The result points into the report window's own records and lasts no longer than that report.
// Null means no report window is open, which differs from an empty list.
const std::vector<StarStatRecord>* CSkyloomWnd::StatsReportRecords() const {
  if (!imgStatsReport_ || !imgStatsReport_->IsWindow()) return nullptr;
  return &imgStatsReport_->Report().records();
}
