// Menu 509 (the menu bar of the observatory window) and menu 512 (the context menu of its list).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ObservatoryMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("E&xit", 32771)}),
      MenuPopup("&Edit", {MenuItem("&Add Observatory...", 33168), MenuItem("&Edit Selected", 33170),
                          MenuItem("&Make Selected Active", 33172), MenuSeparator(),
                          MenuItem("&Remove Selected", 33169)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& ObservatoryListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("OBSERVATORY_POPUP", {MenuItem("Edit...", 33173), MenuItem("Make Active", 33174),
                                      MenuSeparator(), MenuItem("Remove", 33175)}),
  };
  return menu;
}

}  // namespace resources::menus
