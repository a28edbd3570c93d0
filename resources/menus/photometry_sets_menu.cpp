// Menu 481: the menu bar of the Photometry Sets window; menu 476: the context menu of its list.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& PhotometrySetsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup(
          "&File",
          {MenuItem("Load from Repository", 32900), MenuItem("Load from Auto Save", 33446),
           MenuItem("Load...", 33856), MenuSeparator(), MenuItem("&Save to Repository", 57603),
           MenuItem("Save...", 33857), MenuSeparator(), MenuItem("&Import ALCDEF", 33189),
           MenuItem("Import PhotReport...", 33842), MenuSeparator(),
           MenuItem("&Export ALCDEF", 33190),
           MenuItem("Export ALCDEF (use current metadata)", 33215),
           MenuItem("Export Date,Mag,MagError...", 33592), MenuItem("Export PhotReport...", 33813),
           MenuItem("Export AA&VSO", 33461), MenuSeparator(),
           MenuItem("Search Lightcurve Database...", 33199)}),
      MenuPopup("&Select", {MenuItem("&All", 33200), MenuItem("&None", 33201)}),
      MenuPopup("&Plot", {MenuItem("Plot &all sets", 33110), MenuItem("Plot &selected", 33111)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PhotometrySetsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("PHOTO_OBJ", {MenuItem("Custom mag offset", 33103),
                              MenuItem("Auto offset (measured)", 33211),
                              MenuItem("Auto offset (absolute)", 33212),
                              MenuItem("Reset mag offset", 33207),
                              MenuSeparator(),
                              MenuItem("Download observations", 33217),
                              MenuItem("View raw observations", 34048),
                              MenuSeparator(),
                              MenuItem("Apply object data", 33145),
                              MenuItem("Reset object data", 33140),
                              MenuItem("View/Edit Metadata", 33194),
                              MenuItem("Load Comp Stars", 33432),
                              MenuItem("Select Data Points", 33816),
                              MenuSeparator(),
                              MenuItem("Sort by date, descending", 33820),
                              MenuItem("Sort by date, ascending", 33819),
                              MenuItem("Move Up", 33448),
                              MenuItem("Move Down", 33449),
                              MenuSeparator(),
                              MenuItem("Merge", 33082),
                              MenuItem("Split by JD", 33138),
                              MenuItem("Delete", 33081)}),
  };
  return menu;
}

}  // namespace resources::menus
