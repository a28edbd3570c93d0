// Fit TLE - Custom: a brute-force search of the six mean elements around a synced TLE.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FitTleCustom() {
  static const DialogTemplate t = [] {
    DialogTemplate d{856, "Fit TLE - Custom", 780, 700, 0, {}};
    auto& c = d.controls;
    c.push_back({ControlKind::Static, -1, "Input TLE:", At(10, 10, 200, 20)});
    c.push_back({ControlKind::RichEdit, 1376, "", At(10, 32, 760, 80), CS_MULTILINE | CS_VSCROLL});
    c.push_back({ControlKind::Button, 1967, "Sync from TLE", At(10, 118, 160, 28)});
    const int y0 = 160;
    c.push_back({ControlKind::Static, -1, "Reference", At(230, y0, 130, 20)});
    c.push_back({ControlKind::Static, -1, "Range", At(370, y0, 130, 20)});
    c.push_back({ControlKind::Static, -1, "Steps", At(510, y0, 90, 20)});
    const char* rows[] = {"Inclination (deg)",  "RAAN (deg)",         "Eccentricity",
                          "Arg. Perigee (deg)", "Mean Anomaly (deg)", "Mean Motion (revs/day)"};
    for (int r = 0; r < 6; ++r) {
      const int y = y0 + 24 + r * 32;
      c.push_back({ControlKind::Check, 1867 + r, rows[r], At(10, y + 2, 210, 22)});
      c.push_back({ControlKind::Edit, 1324 + r, "", At(230, y, 130, 26)});
      c.push_back({ControlKind::Edit, 1330 + r, "", At(370, y, 130, 26)});
      c.push_back({ControlKind::Edit, 1336 + r, "", At(510, y, 90, 26)});
      c.push_back({ControlKind::Button, 1961 + r, "Reset", At(610, y, 80, 26)});
    }
    const int y1 = y0 + 24 + 6 * 32 + 8;
    c.push_back({ControlKind::Static, -1, "Iterations:", At(10, y1 + 3, 100, 20)});
    c.push_back({ControlKind::Edit, 1342, "", At(110, y1, 180, 26), CS_READONLY});
    c.push_back({ControlKind::Progress, 1010, "", At(10, y1 + 36, 760, 20)});
    c.push_back({ControlKind::Static, 1011, "Ready.", At(10, y1 + 60, 760, 22)});
    c.push_back({ControlKind::Static, -1, "Results:", At(10, y1 + 86, 200, 20)});
    c.push_back({ControlKind::RichEdit, 1377, "", At(10, y1 + 108, 760, 170),
                 CS_MULTILINE | CS_VSCROLL | CS_READONLY});
    const int y2 = y1 + 286;
    c.push_back({ControlKind::Button, 1968, "Sync from Current Result", At(10, y2, 200, 28)});
    c.push_back({ControlKind::Button, 1969, "Copy to Propagator", At(220, y2, 170, 28)});
    c.push_back({ControlKind::Button, 1041, "Cancel", At(570, y2, 95, 28)});
    c.push_back({ControlKind::DefaultButton, 1412, "Start", At(675, y2, 95, 28)});
    return d;
  }();
  return t;
}

}  // namespace resources::dialogs
