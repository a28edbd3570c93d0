// Menu 684: the menu bar of the Photometry Measurements window; menu 480: the context menu of
// its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& PhotoMeasurementsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Export to CSV...", 32847)}),
      MenuPopup("Columns", {MenuItem("Date", 33595),
                            MenuItem("JD", 33596),
                            MenuItem("JD_LTC", 33618),
                            MenuItem("HJD", 33598),
                            MenuItem("Exp Time", 33599),
                            MenuItem("Delta Time", 33600),
                            MenuItem("Elapsed", 33601),
                            MenuItem("Mag Measured", 33602),
                            MenuItem("Mag Absolute", 33603),
                            MenuItem("Mag Uncertainty", 33604),
                            MenuItem("SNR", 33605),
                            MenuItem("Band", 33606),
                            MenuItem("Distance Tgt-Earth", 33620),
                            MenuItem("Distance Tgt-Sun", 33619),
                            MenuItem("Phase", 33609),
                            MenuItem("Altitude", 33610),
                            MenuItem("Airmass", 33611),
                            MenuItem("PABL", 33612),
                            MenuItem("PABB", 33613),
                            MenuItem("Speed", 33614),
                            MenuItem("PA", 33615),
                            MenuItem("RA", 33616),
                            MenuItem("Dec", 33617)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PhotoMeasurementsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PHOTO_ENTRY", {MenuItem("Move to New Set", 33192),
                                MenuItem("View Comp Stars", 33330), MenuItem("Delete", 33081)}),
  };
  return menu;
}

}  // namespace resources::menus
