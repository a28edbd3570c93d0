#pragma once
// CTabCatalogPath: one catalog's page (CMC15, APASS, UCAC4, Gaia DR2, Gaia EDR3, ATLAS): the path
// of its local copy with "Browse...", and its note from the folder 000_misc.

#include <span>
#include <string>

#include "astrometry/ui/star_catalog_tab.h"

struct CatalogPageInfo {
  int catalogIndex;
  const char* name;  // the catalog's item, its tab and the name in the messages
  int templateId;
  int pathEdit;
  int noteControl;
  const char* noteFile;
  const char* about;  // shown when the note file is missing or empty
  std::string StarCatalogSettings::*path;
};

// In tab order.
std::span<const CatalogPageInfo> CatalogPages();
// Null for an unknown catalog.
const CatalogPageInfo* CatalogPageOf(int catalogIndex);
// Whether the catalog can be read through the online service (UCAC4 and Gaia DR2).
bool CatalogHasOnlineAccess(int catalogIndex);

class CTabCatalogPath : public CTabCatalogPage {
 public:
  CTabCatalogPath(const CatalogPageInfo& info, StarCatalogSettings& settings,
                  const StarCatalogPageLinks& links);

  bool OnInitDialog() override;
  void StoreSettings() override;
  const CatalogPageInfo& Info() const { return info_; }

 private:
  const CatalogPageInfo& info_;
  std::string noteFolder_;
};
