// Menu 704: the menu bar of the Sky Coverage Plot window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& SkyCoverageMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&View", {MenuItem("Ecliptic", 33698), MenuItem("Galactic Plane", 33699),
                          MenuPopup("Plot Size", {MenuItem("1", 33700), MenuItem("3", 33695),
                                                  MenuItem("5", 33696), MenuItem("7", 33697),
                                                  MenuItem("9", 33701)})}),
  };
  return menu;
}

}  // namespace resources::menus
