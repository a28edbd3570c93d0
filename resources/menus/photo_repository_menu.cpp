// Menu 486: the menu bar of the Photometry Repository window; menu 487: the context menu of its
// entry list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& PhotoRepositoryMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Open in Explorer", 33870), MenuItem("Close", 57602)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PhotoRepositoryListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PHOTO_REPO", {MenuItem("Rename", 33871), MenuItem("Delete", 33872)}),
  };
  return menu;
}

}  // namespace resources::menus
