// Menu 579: the menu bar of the orbital elements window; menu 305: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& OrbitalElementsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save", 57603), MenuItem("Save copy as...", 33503)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& OrbitalElementsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("ELEMENTS", {MenuItem("&Delete", 33309)}),
  };
  return menu;
}

}  // namespace resources::menus
