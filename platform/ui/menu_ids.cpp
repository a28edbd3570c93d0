/*
 * Flattens a menu template into its command ids, depth first and with duplicates kept; an id set
 * on a popup entry itself is ignored.
 */
#include "platform/ui/menu_ids.h"

namespace platform::ui {

namespace {

void Collect(const std::vector<MenuTemplateItem>& items, std::vector<int>& out) {
  for (const MenuTemplateItem& item : items) {
    if (item.isPopup)
      Collect(item.popup, out);
    else if (item.id != 0)
      out.push_back(item.id);
  }
}

}  // namespace

std::vector<int> MenuCommandIds(const std::vector<MenuTemplateItem>& items) {
  std::vector<int> ids;
  Collect(items, ids);
  return ids;
}

}  // namespace platform::ui
