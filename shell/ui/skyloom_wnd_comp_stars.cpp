// The main window's comparison-star windows, which the image viewer and the photometry tools
// reach: the active list and the finder.
#include "imagemodel/img_frame.h"
#include "lightcurves/ui/aavso_chart_dlg.h"
#include "photometry/photo_entry.h"
#include "photometry/ui/comp_star_finder_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "platform/message_box.h"
#include "platform/messages.h"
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
    links.aavsoChartId = [this]() -> std::optional<std::string> {
      if (!aavsoChart_ || !aavsoChart_->IsWindow()) return std::nullopt;
      return aavsoChart_->GetDlgItemText(CAAVSOChartDlg::kChartIdEdit).substr(0, 255);
    };
    return std::make_unique<CCompStarsActiveDlg>(&main_, std::move(links), this);
  });
}

std::optional<std::vector<CatalogStar>> CSkyloomWnd::ActiveCompStars() const {
  std::optional<std::vector<CatalogStar>> stars;
  platform::RunOnMainThread([&] {
    if (compStarsActive_) stars = compStarsActive_->GetActiveCompStars();
  });
  return stars;
}

bool CSkyloomWnd::AddCatalogStarToActiveCompStars(double ra, double dec) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return false;
  const PixelPosition at = first->plateSolution().SkyToPixel(ra, dec);
  const NearestCatalogStar nearest =
      main_.starCatalog.FindNearestStarToPixel(main_.starCatalog.stars, at.x, at.y);
  if (!nearest.star) {
    platform::MessageBox(GetSafeHwnd(), "There is no catalog star at this location", "Info",
                         platform::MB_OK);
    return false;
  }
  CCompStarsActiveDlg* active = OpenCompStarsActive();
  if (!active || active->AddCompStar(*nearest.star, true) != 0) return false;
  active->RefreshList();
  return true;
}

namespace {

std::optional<SkyPosition> MarkersCentre(CImgViewerDlg* viewer, const ImgFrame* first) {
  if (!viewer || !viewer->IsWindow() || !first || !first->plateSolutionValid()) return std::nullopt;
  double x = 0, y = 0;
  int set = 0;
  for (const ViewerMarker* m : {&viewer->marker1, &viewer->marker2}) {
    if (!m->isSet) continue;
    x += m->x;
    y += m->y;
    ++set;
  }
  if (set == 0) return std::nullopt;
  return first->plateSolution().PixelToSky(x / set, y / set);
}

}  // namespace

CCompStarFinderDlg* CSkyloomWnd::OpenCompStarFinder() {
  CCompStarFinderDlg* finder =
      OpenToolWindow(compStarFinder_, ToolWindowKind::kSingleRaised, [this] {
        CompStarFinderLinks links;
        links.centreOnSky = [this](double ra, double dec) {
          if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnSky(ra, dec);
        };
        links.rebuildOverlay = [this] {
          if (imageViewer_ && imageViewer_->IsWindow())
            imageViewer_->RebuildCatalogStarOverlay(true);
        };
        links.redrawViewer = [this] {
          if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->Redraw();
        };
        links.markersCentre = [this] {
          return MarkersCentre(imageViewer_.get(), main_.FirstFrame());
        };
        links.addToActive = [this](double ra, double dec) {
          return AddCatalogStarToActiveCompStars(ra, dec);
        };
        return std::make_unique<CCompStarFinderDlg>(&main_, std::move(links), this);
      });
  if (finder) finder->StartLoading();
  return finder;
}

void CSkyloomWnd::ShowCompStarsOf(std::span<PhotoEntry* const> marked) {
  CCompStarsActiveDlg* active = OpenCompStarsActive();
  if (!active) return;
  active->ClearList();
  for (const PhotoEntry* entry : marked)
    if (entry->obsRecord && entry->obsRecord->compStars)
      for (const CompStarEntry& star : *entry->obsRecord->compStars)
        active->AddCompStarQuietly(star);
  active->RefreshList();
}
