// The image evaluation's settings: threads, the limits of its verdicts and the abort choices.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

// One limit of the threshold group: its label and the T1 and T2 edits.
void AddLimitRow(std::vector<ControlTemplate>& controls, const char* label, int y, int firstId) {
  controls.push_back({ControlKind::Static, -1, label, At(22, y + 2, 200, 22)});
  controls.push_back({ControlKind::Edit, firstId, "", At(230, y, 80, 24)});
  controls.push_back({ControlKind::Edit, firstId + 1, "", At(320, y, 80, 24)});
}

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c = {
      {ControlKind::Static, -1, "Number of threads:", At(10, 14, 150, 22)},
      {ControlKind::ComboList, 1361, "", At(170, 12, 80, 24)},
      {ControlKind::Group, -1, "Threshold Settings", At(10, 48, 500, 142)},
      {ControlKind::Static, -1, "T1", At(230, 70, 80, 20), CS_CENTER},
      {ControlKind::Static, -1, "T2", At(320, 70, 80, 20), CS_CENTER},
  };
  AddLimitRow(c, "Plate solve residuals:", 94, 1324);
  AddLimitRow(c, "Star match percent:", 124, 1326);
  AddLimitRow(c, "Image shift:", 154, 1328);
  const std::vector<ControlTemplate> rest = {
      {ControlKind::Static, -1, "Limiting magnitude SNR:", At(10, 204, 210, 22)},
      {ControlKind::Edit, 1330, "", At(230, 202, 80, 24)},
      {ControlKind::Static, -1, "(default=10.0)", At(320, 204, 150, 22)},
      {ControlKind::Check, 1204, "Update FITS header of reference image with evaluation details",
       At(10, 238, 500, 22)},
      {ControlKind::Check, 1205, "Abort AutoRun processing if tolerances are exceeded",
       At(10, 266, 500, 22)},
      {ControlKind::Check, 1356, "Plate solve residuals", At(34, 292, 300, 22)},
      {ControlKind::Check, 1357, "Star match percent", At(34, 318, 300, 22)},
      {ControlKind::Check, 1358, "Image shift", At(34, 344, 300, 22)},
      {ControlKind::Button, 1042, "Save Settings", At(10, 386, 120, 28)},
      {ControlKind::Button, 1838, "Restore Defaults", At(140, 386, 130, 28)},
      {ControlKind::Button, 1041, "Cancel", At(320, 386, 90, 28)},
      {ControlKind::DefaultButton, 1002, "OK", At(420, 386, 90, 28)},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

}  // namespace

const DialogTemplate& EvalImages() {
  static const DialogTemplate t{687, "Evaluate Images", 520, 426, 0, Controls()};
  return t;
}

}  // namespace resources::dialogs
