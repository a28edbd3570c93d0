#pragma once
// CTabCatalog8: the Advanced page (template 758). Most boxes show the negation of their field:
// checked when the field is 0.

#include "astrometry/ui/star_catalog_tab.h"

class CTabCatalog8 : public CTabCatalogPage {
 public:
  explicit CTabCatalog8(StarCatalogSettings& settings);

  bool OnInitDialog() override;
  void StoreSettings() override;

 private:
  void ShowChecks();

  template <class Field>
  void Toggle(Field& field) {
    field = field ? 0 : 1;
    ShowChecks();
  }
};
