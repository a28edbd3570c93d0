// Menu 597 (the Active Comparison Stars window's menu bar), menu 601 (its list's context
// menu) and menu 600 (the finder's list and graph context menu).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& CompStarsActiveMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("E&xport...", 33429), MenuItem("I&mport...", 33430),
                          MenuSeparator(), MenuItem("Exit", 32771)}),
      MenuPopup("Graph",
                {MenuItem("Generate Data", 33338), MenuSeparator(), MenuItem("SNR vs Time", 33336),
                 MenuItem("Raw Magnitude vs Time", 33335), MenuItem("Computed Mag vs Time", 33347),
                 MenuSeparator(), MenuItem("All Comp Stars (Avg)", 33435),
                 MenuItem("All Comp Stars (Median)", 33437)}),
      MenuPopup("Scaling",
                {MenuItem("Automatic", 33339), MenuItem("1 Mag", 33340), MenuItem("2 Mag", 33342)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& ActiveCompStarsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("ACTIVECOMPSTARS",
                {MenuItem("Set as Check Star", 33786), MenuItem("Set as Comp Star", 33788),
                 MenuItem("Remove", 33349)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& CompStarFinderMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("COMPSTAR", {MenuItem("Add to Active Comp Stars", 33348)}),
  };
  return menu;
}

}  // namespace resources::menus
