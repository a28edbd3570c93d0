// The main window's location favourites: the window the image viewer opens and adds to, its
// altitudes at the active observatory, and the viewer it centres.
#include "reports/observatory.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/location_favorites_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

CLocationFavoritesDlg* CSkyloomWnd::OpenLocationFavorites() {
  return OpenToolWindow(locationFavorites_, ToolWindowKind::kReplace, [this] {
    CLocationFavoritesDlg::Links links;
    // Turns a stored value and its hemisphere code into one signed number: code 1 negates it, so
    // latitude 33 with code 1 becomes -33, and with another code it stays 33. Nullopt means no
    // active observatory.
    links.site = [this]() -> std::optional<FavoriteSite> {
      if (!main_.activeObservatoryFlag) return std::nullopt;
      const Observatory& o = main_.observatory;
      return FavoriteSite{o.latHemisphere == 1 ? -o.latitude : o.latitude,
                          o.lonHemisphere == 1 ? -o.longitude : o.longitude};
    };
    // The return value tells the favourites window whether a viewer was there to be centred.
    links.centreViewer = [this](double ra, double dec) {
      if (!imageViewer_ || !imageViewer_->IsWindow()) return false;
      imageViewer_->CenterOnSky(ra, dec);
      return true;
    };
    return std::make_unique<CLocationFavoritesDlg>(this, std::move(links));
  });
}

CLocationFavoritesDlg* CSkyloomWnd::LocationFavorites() const {
  return locationFavorites_ && locationFavorites_->IsWindow() ? locationFavorites_.get() : nullptr;
}

void CSkyloomWnd::AddViewerCentreToFavorites() {
  CLocationFavoritesDlg* favorites = LocationFavorites();
  // An open window is used as it is, because OpenLocationFavorites would replace it. The second
  // null check covers a window that could not be opened.
  if (!favorites) favorites = OpenLocationFavorites();
  if (!favorites) return;
  double ra = 0.0, dec = 0.0;
  if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->GetCenterSky(ra, dec);
  favorites->AddFavorite(ra, dec);
}
