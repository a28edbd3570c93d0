// IOD Report: the override texts and codes of the IOD lines above the editable report text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c;
  const struct {
    int check;
    const char* label;
    int field;
    ControlKind kind;
  } left[] = {{1867, "Object Number:", 1324, ControlKind::Edit},
              {1868, "International Designation:", 1325, ControlKind::Edit},
              {1869, "Observer Station Number:", 1326, ControlKind::Edit}},
    right[] = {{1870, "Status Code:", 1831, ControlKind::ComboList},
               {1871, "Optical Code:", 1832, ControlKind::ComboList},
               {1872, "Time uncert.:", 1532, ControlKind::ComboList},
               {1873, "Posn uncert.:", 1533, ControlKind::ComboList}};
  int y = 10;
  for (const auto& row : left) {
    c.push_back({ControlKind::Check, row.check, row.label, At(10, y + 2, 220, 22)});
    c.push_back({row.kind, row.field, "", At(235, y, 180, 24)});
    y += 32;
  }
  c.push_back({ControlKind::Button, 1913, "Update Report", At(10, y + 2, 140, 28)});
  y = 10;
  for (const auto& row : right) {
    c.push_back({ControlKind::Check, row.check, row.label, At(445, y + 2, 150, 22)});
    c.push_back({row.kind, row.field, "", At(600, y, 290, 24)});
    y += 32;
  }
  c.push_back({ControlKind::RichEdit, 1808, "", At(10, 142, 880, 408), CS_MULTILINE | CS_VSCROLL});
  return c;
}

}  // namespace

const DialogTemplate& ReportIod() {
  static const DialogTemplate t{
      796, "IOD Report", 900, 560, DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX, Controls(), 819};
  return t;
}

}  // namespace resources::dialogs
