// Menu 310: the context menu of the residual list of the quality analysis.
#include "resources/menus/menu_list.h"

namespace resources::menus {

const std::vector<platform::ui::MenuTemplateItem>& QualityAnalysisListMenu() {
  using platform::ui::MenuItem;
  using platform::ui::MenuPopup;
  static const std::vector<platform::ui::MenuTemplateItem> menu = {
      MenuPopup("QA", {MenuItem("Delete these observations", 32927),
                       MenuItem("Delete all observations from track XXX", 32926)}),
  };
  return menu;
}

}  // namespace resources::menus
