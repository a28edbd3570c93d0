// The main window's "Star Catalog" command: the Star Catalog Settings window, and the Filter
// Translator window its options page opens.
#include "astrometry/ui/star_catalog_settings_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "photometry/ui/filter_translator_dlg.h"
#include "shell/main_dialog_measurement.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

void CSkyloomWnd::OpenStarCatalogSettings() {
  // The window is built inside this lambda, so both links are set before the dialog exists.
  OpenToolWindow(starCatalog_, ToolWindowKind::kReplace, [this] {
    StarCatalogWindowLinks links;
    links.refreshImageList = [this] {
      // The image manager is tested at the time of the call, because the settings window may ask
      // for a refresh when there is none.
      if (imageManager_) imageManager_->RefreshEntries();
    };
    links.pages.openFilterTranslator = [this] { OpenFilterTranslator(); };
    return std::make_unique<CSettingsStarCatalogDlg>(&main_, std::move(links));
  });
}

void CSkyloomWnd::OpenFilterTranslator() {
  OpenToolWindow(filterTranslator_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CFilterTranslatorDlg>(
        [this](const FilterTable& table) { shell::SetFilterTranslator(main_, table); }, this);
  });
}

CFilterTranslatorDlg* CSkyloomWnd::FilterTranslatorWindow() const {
  // The object can outlive its window, so a closed translator gives null here just as one that was
  // never opened.
  return filterTranslator_ && filterTranslator_->IsWindow() ? filterTranslator_.get() : nullptr;
}
