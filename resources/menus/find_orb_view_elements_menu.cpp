// Menu 900: the menu bar of the Heliocentric Elements window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& FindOrbViewElementsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup(
          "Ephemeris",
          {MenuItem("Attach to Dataset", 33093), MenuItem("Attach to Session Planner", 33833),
           MenuItem("Attach to Image Viewer", 33839), MenuItem("Attach to Photometry", 33834)}),
      MenuPopup("&Help", {MenuItem("&Documentation...", 34120)}),
  };
  return menu;
}

}  // namespace resources::menus
