#pragma once
// CTabCatalog1: the Options page (template 107): catalog, band, filter, limits, region size and
// the online access.

#include "astrometry/ui/star_catalog_tab.h"

class CTabCatalog1 : public CTabCatalogPage {
 public:
  CTabCatalog1(StarCatalogSettings& settings, const StarCatalogPageLinks& links);

  bool OnInitDialog() override;
  void StoreSettings() override;

  void FillBandList();
  void ShowSettings();
  void UpdateOnlineControls();

 private:
  void ShowChecks();
  void FillList(int id, const std::vector<std::string>& items, int selected);
  void OnCatalogChosen();
  void ToggleFlag(bool& flag);
  void ShowRegionText();
  int Selected(int id) const;

  std::function<void()> openFilterTranslator_;
};
