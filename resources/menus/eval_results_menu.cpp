// Menu 564: the menu bar of the detection results window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& EvalResultsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save results", 33265), MenuItem("&Load results", 33266),
                          MenuSeparator(), MenuItem("&Export to CSV...", 33269),
                          MenuItem("&Compare with other results...", 33270)}),
  };
  return menu;
}

}  // namespace resources::menus
