// Menu 556: the menu bar of the Object Profile window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ObjectProfileMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Refresh", {MenuItem("Manual", 34620), MenuItem("Auto: 100 ms", 34621),
                             MenuItem("Auto: 200 ms", 34622), MenuItem("Auto: 400 ms", 34623),
                             MenuItem("Auto: 800 ms", 34624)}),
      MenuPopup("&View", {MenuItem("Apertures", 34625), MenuItem("Half Gaussian", 34626),
                          MenuItem("Zoom 1x", 34627), MenuItem("Zoom 2x", 34628),
                          MenuItem("Zoom 4x", 34629)}),
  };
  return menu;
}

}  // namespace resources::menus
