// Menu 277: the context menu of the navigator's track list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& TrackListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("TRACK_POPUP",
                {MenuItem("Verify Track", 32889), MenuItem("Create Observations", 33315),
                 MenuItem("Download Observations", 32857), MenuSeparator(),
                 MenuItem("Delete Track", 32914)}),
  };
  return menu;
}

}  // namespace resources::menus
