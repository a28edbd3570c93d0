// The main window's comparison-star list window, which the image viewer and the photometry
// tools reach.
#include "photometry/ui/comp_stars_active_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

CCompStarsActiveDlg* CSkyloomWnd::OpenCompStarsActive() {
  return OpenToolWindow(compStarsActive_, ToolWindowKind::kSingleRaised, [this] {
    CompStarsActiveLinks links;
    links.centreOnSky = [this](double ra, double dec) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnSky(ra, dec);
    };
    links.rebuildOverlay = [this] {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->RebuildCatalogStarOverlay(true);
    };
    return std::make_unique<CCompStarsActiveDlg>(&main_, std::move(links), this);
  });
}
