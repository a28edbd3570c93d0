// Menus 850 and 851: the comet report and comet graph windows.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& CometReportMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save Report...", 34039), MenuSeparator(),
                          MenuItem("View Report &Description", 34051)}),
      MenuPopup("&COBS", {MenuItem("&Send to COBS...", 34060), MenuItem("COBS &Options...", 34087),
                          MenuItem("COBS &Lookup", 34103)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& CometGraphMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save Graph...", 34040)}),
  };
  return menu;
}

}  // namespace resources::menus
