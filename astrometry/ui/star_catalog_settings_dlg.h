#pragma once
// CSettingsStarCatalogDlg: the modeless "Star Catalog Settings" window (template 582). It edits
// its own copy of the star catalog settings on eight pages and writes the settings file on OK.

#include <functional>

#include "astrometry/star_catalog_settings.h"
#include "astrometry/ui/star_catalog_tab.h"
#include "foundation/ui/my_dialog.h"

class CSkyloomDlg;

// What the window reaches of the main window and its other windows.
struct StarCatalogWindowLinks {
  StarCatalogPageLinks pages;
  std::function<void()> refreshImageList;  // the image manager's entries
};

class CSettingsStarCatalogDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersionStarCatalog = 0x20001;

  CSettingsStarCatalogDlg(CSkyloomDlg* main, StarCatalogWindowLinks links);

  const StarCatalogSettings& Settings() const { return settings_; }
  CTabCatalog& Tab() { return tab_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  // The first failed check as an "Error" box; false then.
  bool ValidateSettings();

 private:
  // The main catalog takes the written settings and, when it holds stars, loads again.
  void ReloadMainCatalog();

  CSkyloomDlg* main_;
  StarCatalogWindowLinks links_;
  StarCatalogSettings settings_;
  CTabCatalog tab_;
};
