// Menu 492: the menu bar of the lightcurve window; menus 533 and 889: the context menus of its
// plot area and of its legend; menu 499: the periodogram's menu bar.
#include "resources/menus/menu_list.h"

namespace resources::menus {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

const std::vector<MenuTemplateItem>& LightcurveMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("&Save CSV...", 57603), MenuItem("Save &LC Plot...", 33136),
                          MenuSeparator(), MenuItem("Obs. Circumstances", 33594), MenuSeparator(),
                          MenuItem("E&xit", 32771)}),
      MenuPopup("&Graph", {MenuItem("&Settings", 33131)}),
      MenuPopup("&Data", {MenuItem("&Settings", 33141)}),
      MenuPopup("St&yle", {MenuItem("&Classic", 33114), MenuItem("&Outlined", 33180),
                           MenuItem("&Plain", 33181)}),
      MenuPopup("&Time", {MenuItem("&Seconds", 33120), MenuItem("&Minutes", 33121),
                          MenuItem("&Hours", 33122), MenuItem("&Days", 33123),
                          MenuItem("&Weeks", 33124), MenuItem("&Years", 33126), MenuSeparator(),
                          MenuItem("&JD (raw plot only)", 33814)}),
      MenuPopup("&Magnitude",
                {MenuItem("Use &Light-time Correction", 33132),
                 MenuItem("Use (H-G) correction", 33440), MenuItem("Set custom G value...", 33445),
                 MenuSeparator(), MenuItem("&Center around 0.00", 33179),
                 MenuItem("&Inverted axis", 33187), MenuItem("Show &errors", 33186)}),
      MenuPopup("&Plot", {MenuItem("&Raw Plot", 33127), MenuItem("&Phased Plot", 33128),
                          MenuItem("Split Phase", 33769), MenuItem("&Split Halves", 33767)}),
      MenuPopup("P&eriod",
                {MenuItem("&Find Period...", 33130), MenuItem("Manage Dual Periods...", 33735)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& LightcurvePlotMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("LIGHTCURVE",
                {MenuItem("Apply +0.1 offset (UP arrow key)", 33544),
                 MenuItem("Apply -0.1 offset (DOWN arrow key)", 33545),
                 MenuItem("Apply +0.01 offset (SHIFT+UP)", 33546),
                 MenuItem("Apply -0.01 offset (SHIFT+DOWN)", 33547),
                 MenuItem("Apply +0.001 offset (CTRL+UP)", 33548),
                 MenuItem("Apply -0.001 offset (CTRL+DOWN)", 33549), MenuSeparator(),
                 MenuItem("Open Session Planner", 34088), MenuSeparator(),
                 MenuItem("Reset Selection", 33219), MenuItem("Reset Magnitude Offset", 33537),
                 MenuItem("Reset Time Offset", 33766), MenuItem("Delete", 33218)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& LightcurveLegendMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("LEGEND",
                {MenuItem("Legend: Default", 34093), MenuItem("Legend: By Filter", 34094),
                 MenuItem("Legend: By MagBand", 34095), MenuItem("Legend: By MPC Code", 34096),
                 MenuItem("Legend: By MPC Desig", 34123), MenuSeparator(),
                 MenuItem("Symbol Map: 1", 34109), MenuItem("Symbol Map: 2", 34110),
                 MenuItem("Symbol Map: 3", 34111), MenuSeparator(), MenuItem("Show Title", 34098),
                 MenuItem("Long Labels", 34101), MenuItem("Large Symbols", 34102), MenuSeparator(),
                 MenuItem("More Options...", 34112)}),
  };
  return menu;
}

const std::vector<MenuTemplateItem>& PeriodogramMenu() {
  static const std::vector<MenuTemplateItem> menu = {
      MenuPopup("&File", {MenuItem("Save &CSV...", 57603), MenuItem("Save &PNG...", 33137),
                          MenuSeparator(), MenuItem("E&xit", 32771)}),
      MenuPopup("&Scale", {MenuItem("Linea&r", 33164), MenuItem("&Log", 33165)}),
  };
  return menu;
}

}  // namespace resources::menus
