// Menu 701: the menu bar of the Track Viewer; menu 705: the context menu of its track list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& TrackViewerMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Animation",
                {MenuItem("50ms", 33680), MenuItem("100ms", 33681), MenuItem("250ms", 33682),
                 MenuItem("375ms", 33694), MenuItem("500ms", 33683), MenuItem("750ms", 33684),
                 MenuItem("1000ms", 33685), MenuItem("1500ms", 33686), MenuItem("2000ms", 33687),
                 MenuItem("3000ms", 33688), MenuSeparator(), MenuItem("None", 33689),
                 MenuItem("Full Stack", 34004)}),
      MenuPopup("&Zoom", {MenuItem("2x", 33690), MenuItem("4x", 33691)}),
      MenuPopup("&Combine Mode", {MenuItem("Me&dian", 33692), MenuItem("A&verage", 33693)}),
      MenuPopup("&Show", {MenuItem("&Known", 33706), MenuItem("&Unknown", 33707)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& TrackViewerListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("TRACK_POPUP",
                {MenuItem("Fast Follow", 34028), MenuItem("Add Observations", 33702),
                 MenuItem("View Digest2 Score...", 33710), MenuItem("View Orbit...", 33924),
                 MenuItem("View Full Stack", 34003)}),
  };
  return menu;
}

}  // namespace resources::menus
