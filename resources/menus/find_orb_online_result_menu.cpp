// Menu 756: the menu bar of the Orbit Computation window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& FindOrbOnlineResultMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Save elements.txt...", 33843), MenuSeparator(),
                          MenuItem("View elements", 34114)}),
      MenuPopup("&Observations", {MenuItem("Enable Selected Observations", 33837),
                                  MenuItem("Disable Selected Observations", 33838),
                                  MenuItem("Toggle Selected Observations", 33836), MenuSeparator(),
                                  MenuItem("Recompute", 33835)}),
      MenuPopup("Ephemeris",
                {MenuItem("Attach to Dataset", 33093), MenuItem("Attach to Session Planner", 33833),
                 MenuItem("Attach to Image Viewer", 33839), MenuItem("Attach to Photometry", 33834),
                 MenuItem("Attach to TLE Propagator", 33840)}),
  };
  return menu;
}

}  // namespace resources::menus
