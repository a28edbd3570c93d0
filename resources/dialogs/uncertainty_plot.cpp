// The uncertainty plot: the object's label, the time the plot is made for with its offset, and
// the buttons that make the plot and centre the view on the nominal position.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

struct OffsetRow {
  const char* unit;
  int unitId, minus, zero, plus, edit;
};
constexpr OffsetRow kRows[] = {{"days", 1891, 1010, 1021, 1778, 1324},
                               {"hours", 1892, 1016, 1022, 1015, 1325},
                               {"minutes", 1893, 1018, 1023, 1017, 1326},
                               {"seconds", 1894, 1020, 1024, 1019, 1327}};

DialogTemplate Build() {
  DialogTemplate t{643, "Uncertainty Plot", 450, 364, DS_MINIMIZEBOX, {}};
  auto& c = t.controls;
  c.push_back({ControlKind::Static, -1, "NEOCP Object Label:", At(10, 14, 140, 22)});
  c.push_back({ControlKind::Combo, 1361, "", At(154, 12, 286, 24)});
  c.push_back({ControlKind::Check, 1204, "Show uncertainty plot", At(10, 48, 300, 22)});
  c.push_back({ControlKind::Group, -1, "Plot time", At(10, 80, 430, 226)});
  c.push_back({ControlKind::Radio, 1646, "Beginning of image sequence", At(22, 102, 300, 22),
               CS_GROUPSTART});
  c.push_back({ControlKind::Radio, 1647, "Midpoint of image sequence", At(22, 126, 300, 22)});
  c.push_back({ControlKind::Radio, 1777, "End of image sequence", At(22, 150, 300, 22)});
  c.push_back({ControlKind::Edit, 1180, "", At(22, 178, 200, 24), CS_READONLY});
  c.push_back({ControlKind::Check, 1356, "Apply offset:", At(22, 210, 120, 22)});
  for (int i = 0; i < 4; ++i) {
    const OffsetRow& r = kRows[i];
    const int x = 22 + (i % 2) * 210, y = 238 + (i / 2) * 32;
    c.push_back({ControlKind::Button, r.minus, "-1", At(x, y, 30, 26)});
    c.push_back({ControlKind::Button, r.zero, "0", At(x + 32, y, 30, 26)});
    c.push_back({ControlKind::Button, r.plus, "+1", At(x + 64, y, 30, 26)});
    c.push_back({ControlKind::Edit, r.edit, "0", At(x + 98, y + 1, 40, 24)});
    c.push_back({ControlKind::Static, r.unitId, r.unit, At(x + 142, y + 3, 62, 22)});
  }
  c.push_back({ControlKind::DefaultButton, 1124, "Generate Plot", At(10, 322, 211, 30)});
  c.push_back({ControlKind::Button, 1776, "Goto Nominal", At(229, 322, 211, 30), CS_DISABLED});
  return t;
}

}  // namespace

const DialogTemplate& UncertaintyPlot() {
  static const DialogTemplate t = Build();
  return t;
}

}  // namespace resources::dialogs
