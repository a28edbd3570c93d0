// Menu 211: the menu bar of the track navigator.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& TrackNavigatorMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File",
                {MenuItem("Load Known Objects...", 32828), MenuItem("Load Star Catalog...", 32829),
                 MenuItem("Load Observations...", 32905), MenuSeparator(),
                 MenuItem("Save Tracks...", 32830), MenuItem("Export to CSV...", 32848),
                 MenuSeparator(), MenuItem("Settings...", 32861)}),
      MenuPopup("Find &Object", {MenuItem("by RA/Dec", 32824), MenuItem("by XY coord", 32825),
                                 MenuItem("by Ephemeris", 33015)}),
      MenuPopup(
          "&Actions",
          {MenuItem("Compute &Confidence", 33223), MenuItem("View AltAz Statistics", 34124),
           MenuItem("Toggle AltAz Filter", 34125), MenuItem("Apply Auto Mask", 33997),
           MenuItem("Apply &Filter", 33225), MenuSeparator(), MenuItem("&Verify Tracks", 32879),
           MenuSeparator(), MenuItem("Evaluate P&d", 32827), MenuItem("Evaluate P&fa", 33224)}),
      MenuPopup("&Metadata", {MenuItem("&View", 32888)}),
  };
  return menu;
}

}  // namespace resources::menus
