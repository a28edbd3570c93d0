// Menu 778: the menu bar of the fast tracker results; menu 826: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& FastTrackerResultsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Export to CSV...", 32847), MenuItem("Save Tracks...", 32823),
                          MenuSeparator(), MenuItem("E&xit", 32771)}),
      MenuPopup("&Match",
                {MenuItem("Match Asteroids/Comets", 33896), MenuItem("Match ArtSats", 33898),
                 MenuSeparator(), MenuItem("ArtSat match configuration...", 33899)}),
      MenuPopup("&Find Track", {MenuItem("By XY...", 33901), MenuItem("By RA...", 33902),
                                MenuItem("By Ephemeris...", 33903)}),
      MenuPopup(
          "&Animation",
          {MenuItem("Enable Animation", 33893), MenuItem("Double-click Track to Animate", 33892),
           MenuItem("Animate All Hits", 33891), MenuItem("Follow Object", 33890), MenuSeparator(),
           MenuItem("250ms", 33415), MenuItem("300ms", 33886), MenuItem("400ms", 33887),
           MenuItem("500ms", 33416), MenuItem("750ms", 33417), MenuItem("1000ms", 33418),
           MenuItem("1500ms", 33888), MenuItem("2000ms", 33889)}),
      MenuPopup("&View", {MenuItem("Colorize Confidence", 34042)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& FastTrackerResultsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("FAST_TRACKER_RESULTS",
                {MenuItem("Add to TLE Propagator", 34029), MenuItem("Fast Follow-up", 34002),
                 MenuSeparator(), MenuItem("Show Top 5 Matches...", 34030)}),
  };
  return menu;
}

}  // namespace resources::menus
