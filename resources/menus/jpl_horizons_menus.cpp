// Menu 659: the menu bar of the JPL Horizons window; menu 662: the context menu of the
// major-body list; menu 665: the Session Planner's menu bar, where its ephemerides come from; menu
// 818: the pop-up menu of its rows.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& JplInterfaceMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Close", 57602)}),
      MenuPopup("&Search", {MenuItem("Major-body Lookup", 33552)}),
      MenuPopup("&Ephemeris", {MenuItem("Attach to Dataset", 33554),
                               MenuItem("Attach to Session Planner", 33555)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& SessionPlannerMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Ephemeris", {MenuItem("Attach from Find_Orb...", 33561),
                               MenuItem("Attach from JPL Horizons...", 33562)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& SessionPlannerListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("SESSION_PLANNER", {MenuItem("Generate IOD Report", 33954)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& JplMajorBodyListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("MAJOR_BODY", {MenuItem("Apply Target ID", 33556)}),
  };
  return menu;
}

}  // namespace resources::menus
