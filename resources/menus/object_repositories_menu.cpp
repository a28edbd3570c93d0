// Menu 462: the menu bar of the object repositories; menus 465 and 461: the context menus of
// its list and of the repository view.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ObjectRepositoriesMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Close", 57602)}),
      MenuPopup("&NEOCP",
                {MenuItem("Download NEOCP/Recently Confirmed", 33053),
                 MenuItem("Update orbital elements for NEOCP/Recently Confirmed", 33307)}),
      MenuPopup("&Elements", {MenuItem("Edit elements for NEOCP", 33313),
                              MenuItem("Edit elements for Recently Confirmed", 33314)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& ObjectRepositoriesListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("REPOSITORIES",
                {MenuItem("Open in Explorer...", 33065), MenuItem("Delete Contents", 33067),
                 MenuItem("Remove from List", 33066)}),
  };
  return menu;
}

}  // namespace resources::menus

namespace resources::menus {

const std::vector<platform::ui::MenuTemplateItem>& RepositoryViewListMenu() {
  using platform::ui::MenuItem;
  using platform::ui::MenuPopup;
  static const std::vector<platform::ui::MenuTemplateItem> menu = {
      MenuPopup("REPOVIEW", {MenuItem("View", 33051), MenuItem("View Orbit", 33050)}),
  };
  return menu;
}

}  // namespace resources::menus
