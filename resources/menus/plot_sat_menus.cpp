// Menu 817 (the context menu of the Satellite List) and menu 849 (that of the Top Matches list).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& PlotSatListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PLOT_SAT_LIST",
                {MenuItem("Add to TLE Propagator", 33945), MenuSeparator(),
                 MenuItem("Attach to Dataset", 33962), MenuItem("Attach to Session Planner", 33963),
                 MenuItem("Attach to Satellite Viewer", 33964)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PlotSatTopMatchMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PLOT_SAT_TOP_MATCH", {MenuItem("Add to TLE Propagator", 34031)}),
  };
  return menu;
}

}  // namespace resources::menus
