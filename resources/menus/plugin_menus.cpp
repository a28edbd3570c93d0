// Menus of the plug-in windows: the manager's bar (869) and list menu (873), the download
// window's bar (874) and list menu (872).
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& PluginManagerMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Action", {MenuItem("Download Plugin...", 34067),
                            MenuItem("Install Local Plugin...", 34068)}),
      MenuPopup("&Selection", {MenuItem("Enable", 34069), MenuItem("Disable", 34070),
                               MenuItem("View in Explorer", 34077), MenuItem("Uninstall", 34071)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PluginManagerListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("", {MenuItem("Enable", 34073), MenuItem("Disable", 34074),
                     MenuItem("View in Explorer", 34078), MenuItem("Uninstall", 34075)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PluginDownloadMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("Selection", {MenuItem("Install", 34076)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PluginDownloadListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("", {MenuItem("Install", 34072)}),
  };
  return menu;
}

}  // namespace resources::menus
