// Menu 747: the context menu of the image evaluation report's table.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& EvalImagesReportListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("EVAL_IMAGES", {MenuItem("Flag for Removal", 33802), MenuItem("Clear Flags", 33803),
                                MenuItem("Reset Flags for All", 33804)}),
  };
  return menu;
}

}  // namespace resources::menus
