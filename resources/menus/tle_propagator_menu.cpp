// Menu 787: the menu bar of the TLE propagator; menu 806: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& TlePropagatorMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Propagate",
                {MenuItem("Attach to Dataset", 33093), MenuItem("Attach to Session Planner", 33833),
                 MenuItem("Attach to Satellite Viewer", 33940)}),
      MenuPopup("&Step Size", {MenuItem("Same as Session Planner", 33955), MenuSeparator(),
                               MenuItem("1 second", 33960), MenuItem("5 second", 33961),
                               MenuItem("1 minute", 33957), MenuItem("10 minute", 33958),
                               MenuItem("60 minute", 33959)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& TlePropagatorListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("TLE_PROPAGATOR",
                {MenuItem("Attach to Dataset", 33935), MenuItem("Attach to Session Planner", 33936),
                 MenuItem("Attach to Satellite Viewer", 33941),
                 MenuItem("Show Upcoming Positions", 34034), MenuSeparator(),
                 MenuItem("Enable ArtSat Match", 34032), MenuItem("Disable ArtSat Match", 34033),
                 MenuSeparator(), MenuItem("Show TLE text", 33934), MenuItem("Refresh TLE", 33946),
                 MenuSeparator(), MenuItem("Delete", 33933)}),
  };
  return menu;
}

}  // namespace resources::menus
