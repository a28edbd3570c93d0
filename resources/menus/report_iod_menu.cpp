// Menu 819: the menu bar of the IOD report window.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ReportIodMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("E&xit", 32771)}),
      MenuPopup("&Convert", {MenuItem("From MPC1992", 33975), MenuItem("From ADES", 33064),
                             MenuItem("From R.D.E.", 33982), MenuItem("From U.K.", 33983),
                             MenuItem("To MPC1992", 34012)}),
      MenuPopup("&GNSS Analysis", {MenuItem("Evaluate Observations", 34015)}),
      MenuPopup(
          "&TLE Analysis",
          {MenuItem("Initial TLE - Single Range", 34008),
           MenuItem("Initial TLE - Multi Range", 34085), MenuItem("Refine TLE - Automatic", 34009),
           MenuItem("Refine TLE - Custom", 34086), MenuItem("Evaluate Observations", 34010),
           MenuItem("Find Matching ArtSat", 34035)}),
      MenuPopup(
          "&Simulation",
          {MenuItem("Add Time Error 0.1 sec", 33985), MenuItem("Add Time Error 0.2 sec", 33986),
           MenuItem("Add Time Error 0.5 sec", 33987), MenuItem("Add Time Error 1.0 sec", 33988),
           MenuItem("Add Time Error 5.0 sec", 33989), MenuItem("Add Posn. Error 0.5 arcsec", 33990),
           MenuItem("Add Posn. Error 1.0 arcsec", 33995),
           MenuItem("Add Posn. Error 5.0 arcsec", 33992),
           MenuItem("Add Posn. Error 10.0 arcsec", 33993),
           MenuItem("Add Posn. Error 50.0 arcsec", 33994)}),
  };
  return menu;
}

}  // namespace resources::menus
