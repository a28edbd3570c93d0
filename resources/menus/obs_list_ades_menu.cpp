// Menu 295 (the menu bar of the observation list window).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ObsListAdesMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Edit",
                {MenuItem("&All", 33097), MenuItem("&None", 33098), MenuSeparator(),
                 MenuItem("R&efresh", 32902), MenuSeparator(), MenuItem("&Reset All", 32896)}),
      MenuPopup("&Reports", {MenuItem("Generate ADES Report", 32894),
                             MenuItem("Generate MPC1992 Report", 32895),
                             MenuItem("Generate IOD Report", 33918)}),
  };
  return menu;
}

}  // namespace resources::menus
