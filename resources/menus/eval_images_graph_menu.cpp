// Menu 695: the menu bar of the image evaluation graph.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& EvalImagesGraphMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Export CSV...", 33947)}),
      MenuPopup("&Region",
                {MenuItem("Total", 33625), MenuItem("Inner", 33626), MenuItem("Outer", 33627)}),
      MenuPopup("&Property", {MenuItem("FWHM", 33628), MenuItem("SNR", 33629),
                              MenuItem("Limiting Magnitude", 33651),
                              MenuItem("Matching Stars", 33652), MenuItem("Image Shift", 33653)}),
      MenuPopup("P&lot",
                {MenuPopup("Plot Symbol", {MenuItem("Rectangle", 33657), MenuItem("Diamond", 33658),
                                           MenuItem("Circle", 33659)}),
                 MenuPopup("Plot Size", {MenuItem("Small", 33660), MenuItem("Medium", 33661),
                                         MenuItem("Large", 33662)}),
                 MenuPopup("Plot Transparency",
                           {MenuItem("Opaque", 33665), MenuItem("Transparent", 33666)})}),
      MenuPopup("&Scale",
                {MenuItem("Fixed", 33667), MenuItem("Auto - Min/Max", 33671),
                 MenuItem("Auto - 0/Max", 33672), MenuItem("Auto - Outlier Bounds", 33673)}),
  };
  return menu;
}

}  // namespace resources::menus
