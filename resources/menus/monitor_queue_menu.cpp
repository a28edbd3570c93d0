// Menu 792: the menu bar of the monitor queue; menu 793: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& MonitorQueueMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("E&xit", 32771)}),
      MenuPopup("&Monitor", {MenuItem("Start", 33912), MenuItem("Stop", 33913),
                             MenuItem("Configure...", 33915)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& MonitorQueueListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("MONITORQUEUE", {MenuItem("Remove", 33916)}),
  };
  return menu;
}

}  // namespace resources::menus
