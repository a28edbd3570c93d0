#pragma once
// CTabCatalog: the tab control of the Star Catalog Settings window (control 1693) and the base
// of its eight pages, which edit the window's copy of the settings.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astrometry/star_catalog_settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

// What the pages reach outside the window.
struct StarCatalogPageLinks {
  std::function<void()> openFilterTranslator;
  std::string noteFolder;  // empty: GetExeFolder() + "/000_misc"
};

class CTabCatalogPage : public platform::ui::CDialog {
 public:
  CTabCatalogPage(int templateId, StarCatalogSettings& settings)
      : CDialog(templateId, nullptr), settings_(settings) {}
  // What the page edits as text, into the settings.
  virtual void StoreSettings() {}

 protected:
  StarCatalogSettings& settings_;
};

class CTabCatalog : public platform::ui::CTabCtrl {
 public:
  static constexpr int kPageCount = 8;

  void InsertTabs();
  void InitPages(StarCatalogSettings& settings, const StarCatalogPageLinks& links);
  // A tab chosen by the user: its page replaces the visible one.
  void OnSelChange();
  void CollectSettings();
  int VisiblePage() const { return visible_; }
  CTabCatalogPage* Page(int index) const;

 private:
  void ShowPage(int index);

  std::vector<std::unique_ptr<CTabCatalogPage>> pages_;
  int visible_ = 0;
};
