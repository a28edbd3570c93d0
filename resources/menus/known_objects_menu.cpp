// Menu 604 (the Known Objects window's menu bar) and menu 410 (context menu of its list).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& KnownObjectsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("E&xport to CSV...", 34540)}),
      MenuPopup(
          "&Display",
          {MenuItem("Overlay", 34500), MenuSeparator(), MenuItem("Designation", 34501),
           MenuItem("Magnitude", 34502), MenuItem("Distance (AU)", 34503), MenuItem("Speed", 34504),
           MenuItem("PA", 34505), MenuSeparator(), MenuItem("Endpoints", 34506),
           MenuItem("Current Pos", 34507), MenuItem("Lines", 34508), MenuSeparator(),
           MenuPopup("Label Offset",
                     {MenuItem("Offset 5 pixels", 34520), MenuItem("Offset 10 pixels", 34521),
                      MenuItem("Offset 15 pixels", 34522), MenuItem("Offset 20 pixels", 34523),
                      MenuItem("Offset 30 pixels", 34524), MenuItem("Offset 60 pixels", 34525),
                      MenuItem("Offset 120 pixels", 34526), MenuItem("Offset 240 pixels", 34527)}),
           MenuSeparator(), MenuItem("Auto stack on highlight", 34509),
           MenuItem("Stack all images", 34511),
           MenuItem("Sort PA by Closest to 0 degrees", 34510)}),
      MenuPopup("F&ilter", {MenuItem("Apply Filter", 34530), MenuItem("Options", 34531)}),
      MenuPopup("&Toggle", {MenuItem("Selected", 34532), MenuItem("Reset toggle", 34533)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& KnownObjectsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("KNOWN_POPUP", {MenuItem("Toggle", 34550), MenuItem("View Stacked Image", 34551),
                                MenuSeparator(), MenuItem("Download Observations", 34552),
                                MenuItem("Download Observations (NEOCP)", 34553), MenuSeparator(),
                                MenuItem("Apply Object Information", 34554),
                                MenuItem("Add to Track Navigator", 34555)}),
  };
  return menu;
}

}  // namespace resources::menus
