/*
 * Builds the tabs and their pages from the same CatalogPages() list, so tab and page indices
 * agree. InsertTabs() has to run before InitPages(), which measures the first tab to place the
 * pages. The pages edit the caller's settings by reference, so the settings must outlive them.
 */
#include "astrometry/ui/star_catalog_tab.h"

#include "astrometry/ui/star_catalog_advanced_page.h"
#include "astrometry/ui/star_catalog_options_page.h"
#include "astrometry/ui/star_catalog_path_page.h"

using namespace platform::ui;

void CTabCatalog::InsertTabs() {
  InsertItem(0, "Options");
  for (const CatalogPageInfo& p : CatalogPages()) InsertItem(GetItemCount(), p.name);
  InsertItem(GetItemCount(), "Advanced");
}

void CTabCatalog::InitPages(StarCatalogSettings& settings, const StarCatalogPageLinks& links) {
  pages_.clear();
  pages_.push_back(std::make_unique<CTabCatalog1>(settings, links));
  for (const CatalogPageInfo& p : CatalogPages())
    pages_.push_back(std::make_unique<CTabCatalogPath>(p, settings, links));
  pages_.push_back(std::make_unique<CTabCatalog8>(settings));
  const Rect item = GetItemRect(0);
  const Rect client = GetClientRect();
  for (auto& page : pages_) {
    page->Create(page->GetTemplateId(), this);
    // With the first tab's left at 2 and bottom at 20 in a 300 by 200 client area, pages span 2 to
    // 296 across and 21 to 198 down.
    page->MoveWindow(item.left, item.bottom + 1, client.right - item.left - 4,
                     client.bottom - item.bottom - 3);
  }
  SetCurSel(0);
  ShowPage(0);
}

void CTabCatalog::ShowPage(int index) {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    pages_[i]->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
  visible_ = index;
}

void CTabCatalog::OnSelChange() {
  const int focused = GetCurFocus();
  // Also covers a focus index that has no page.
  if (focused == visible_ || !Page(focused)) return;
  ShowPage(focused);
  pages_[focused]->SetFocus();
}

void CTabCatalog::CollectSettings() {
  for (auto& page : pages_) page->StoreSettings();
}

CTabCatalogPage* CTabCatalog::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[index].get();
}
