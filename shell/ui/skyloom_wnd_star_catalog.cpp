// The main window's "Star Catalog" command: the Star Catalog Settings window.
#include "astrometry/ui/star_catalog_settings_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

void CSkyloomWnd::OpenStarCatalogSettings() {
  OpenToolWindow(starCatalog_, ToolWindowKind::kReplace, [this] {
    StarCatalogWindowLinks links;
    links.refreshImageList = [this] {
      if (imageManager_) imageManager_->RefreshEntries();
    };
    return std::make_unique<CSettingsStarCatalogDlg>(&main_, std::move(links));
  });
}
