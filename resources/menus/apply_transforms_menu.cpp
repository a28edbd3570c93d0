// Menu 731: the Apply Transform Coefficients window's; menu 835: the Transformation Results
// window's; 722 and 734 the Generate Transforms window's and its list's; 725 the pair graph's; 728
// the coefficients window's.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& ApplyTransformsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Add Observations...", 33774), MenuSeparator(),
                          MenuItem("Save...", 57603)}),
      MenuPopup("&Apply", {MenuItem("Transformations", 33775)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& TransformResultsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save...", 57603)}),
  };
  return menu;
}

}  // namespace resources::menus

namespace resources::menus {

const std::vector<MenuTemplateItem>& GenerateTransformsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&Measurements", {MenuItem("Load (append)...", 33740), MenuItem("Save...", 33741),
                                  MenuItem("Create", 33742), MenuItem("Reset", 33743)}),
      MenuPopup("&Transforms", {MenuItem("Generate from Measurements", 33745)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& StdPairGraphMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("GRAPH_STD_PAIR", {MenuItem("Deactivate", 33782), MenuItem("Delete", 33748),
                                   MenuItem("Restore", 33780), MenuItem("Reset Selection", 33749)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& GenerateTransformsListMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("GENERATE_TRANSFORMS", {MenuItem("Delete", 33777)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& StdCoefficientsMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save", 57603)}),
  };
  return menu;
}

}  // namespace resources::menus
