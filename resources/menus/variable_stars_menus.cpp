// Menu 634: the menu bar of the Known Variable Stars window (its server items are named from the
// VizieR server list when the window opens); menu 635: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& VariableStarsMenu() {
  static const std::vector<MenuTemplateItem> menu = [] {
    std::vector<MenuTemplateItem> servers;
    for (int i = 0; i < 9; ++i)
      servers.push_back(MenuItem("Server " + std::to_string(i + 1), 33487 + i));
    return std::vector<MenuTemplateItem>{
        MenuPopup("&File", {MenuItem("&Settings...", 32861), MenuItem("E&xport CSV...", 33947)}),
        MenuPopup("&View",
                  {MenuItem("Show in Image Viewer", 33496), MenuItem("&Reload List", 33477)}),
        MenuPopup("&Server", servers),
    };
  }();
  return menu;
}

const std::vector<MenuTemplateItem>& VariableStarListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("VARIABLE_STAR", {MenuItem("View Star Info", 33497)}),
  };
  return menu;
}

}  // namespace resources::menus
