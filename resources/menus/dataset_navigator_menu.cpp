// Menu 698 (the Dataset Navigator's menu bar) and menu 706 (its list's context menu).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& DatasetNavigatorMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Load Datasets", 33675), MenuItem("&Settings...", 32861)}),
      MenuPopup("&Min Confidence", {MenuItem("High", 33676), MenuItem("Medium", 33677),
                                    MenuItem("Low", 33678), MenuItem("None", 33679)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& DatasetListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("DATASET",
                {MenuItem("Mark as Ready", 33708), MenuItem("Mark as Reviewed", 33709),
                 MenuSeparator(), MenuItem("Archive", 33922), MenuItem("Delete", 33923)}),
  };
  return menu;
}

}  // namespace resources::menus
