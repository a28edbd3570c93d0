// Menu 817 (the context menu of the Satellite List), menu 849 (that of the Top Matches list) and
// menu 810 (that of the satellite viewer) and menu 809 (the bar of the plot's control window).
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

const std::vector<MenuTemplateItem>& PlotSatViewerMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PLOT_SAT",
                {MenuItem("World map", 33950), MenuItem("RA/Dec", 33951), MenuItem("Alt/Az", 33952),
                 MenuItem("Top View", 33948), MenuItem("Side View", 33949), MenuSeparator(),
                 MenuItem("Select", 33943), MenuItem("Goto Selection", 33953),
                 MenuItem("Reset Selection", 33944)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PlotSatControlMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("Ephemeris", {MenuItem("Attach from TLE Propagator...", 33937),
                              MenuItem("Attach from Satellite Lookup...", 33938),
                              MenuItem("Attach from Orbit Heatmap...", 33939)}),
  };
  return menu;
}

}  // namespace resources::menus
