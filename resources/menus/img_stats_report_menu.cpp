// Menu 441: the menu bar of the image statistics report.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ImgStatsReportMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save to CSV...", 33054)}),
      MenuPopup("&Plot", {MenuItem("SNR vs Mag", 33055), MenuItem("MaxRes vs Mag", 33056),
                          MenuItem("SNR vs MaxRes", 33057), MenuItem("Mag vs FWHM", 33058),
                          MenuItem("SNR vs MagErr", 33059), MenuItem("T vs C mag", 33060),
                          MenuSeparator(), MenuItem("Median Residual", 33068)}),
  };
  return menu;
}

}  // namespace resources::menus
