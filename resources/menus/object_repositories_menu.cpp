// Menu 462: the menu bar of the object repositories; menu 465: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ObjectRepositoriesMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Close", 57602)}),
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
