// Menu 456: the context menu of the link results list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& LinkResultsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("LINKRESULTS_POPUP",
                {MenuItem("View Object A", 33040), MenuItem("View Object B", 33041),
                 MenuItem("View Combined Observations", 33042), MenuSeparator(),
                 MenuItem("Save Combined to Repository...", 33047), MenuSeparator(),
                 MenuItem("Delete", 33061)}),
  };
  return menu;
}

}  // namespace resources::menus
