// The grid of the threshold evaluation, its five settings slots and its start.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

// One grid parameter: its group with the Start, Stop and Step edits.
void AddRange(std::vector<ControlTemplate>& controls, const char* name, int x, int firstId) {
  controls.push_back({ControlKind::Group, -1, name, At(x, 8, 140, 118)});
  const char* labels[] = {"Start:", "Stop:", "Step:"};
  for (int i = 0; i < 3; ++i) {
    controls.push_back({ControlKind::Static, -1, labels[i], At(x + 12, 34 + 30 * i, 46, 22)});
    controls.push_back({ControlKind::Edit, firstId + i, "", At(x + 60, 32 + 30 * i, 70, 24)});
  }
}

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c;
  AddRange(c, "FWHM", 10, 1324);
  AddRange(c, "SNR", 157, 1327);
  AddRange(c, "Sensitivity", 304, 1330);
  AddRange(c, "Granularity", 451, 1333);
  const std::vector<ControlTemplate> rest = {
      {ControlKind::Group, -1, "Injected Targets", At(10, 134, 581, 120)},
      {ControlKind::Static, -1, "Speed:", At(22, 160, 54, 22)},
      {ControlKind::Edit, 1648, "", At(80, 158, 80, 24)},
      {ControlKind::Static, -1, "arcsec/min", At(166, 160, 100, 22)},
      {ControlKind::Static, -1, "PA:", At(22, 190, 54, 22)},
      {ControlKind::Edit, 1181, "", At(80, 188, 80, 24)},
      {ControlKind::Static, -1, "degrees", At(166, 190, 100, 22)},
      {ControlKind::Static, -1, "Num targets per loop:", At(300, 160, 170, 22)},
      {ControlKind::Edit, 1182, "", At(474, 158, 60, 24), CS_READONLY},
      {ControlKind::Static, -1, "FWHM is in:", At(300, 190, 90, 22)},
      {ControlKind::Radio, 1645, "Arcseconds", At(392, 190, 104, 22), CS_GROUPSTART},
      {ControlKind::Radio, 1646, "Pixels", At(500, 190, 80, 22)},
      {ControlKind::Check, 1204, "Compute magnitude of injected targets", At(22, 222, 400, 22)},
      {ControlKind::Group, -1, "Quick Load/Save", At(10, 262, 581, 150)},
      {ControlKind::Radio, 1466, "Slot 1", At(22, 286, 300, 22), CS_GROUPSTART},
      {ControlKind::Radio, 1467, "Slot 2", At(22, 310, 300, 22)},
      {ControlKind::Radio, 1468, "Slot 3", At(22, 334, 300, 22)},
      {ControlKind::Radio, 1469, "Slot 4", At(22, 358, 300, 22)},
      {ControlKind::Radio, 1470, "Slot 5", At(22, 382, 300, 22)},
      {ControlKind::Static, -1, "Label:", At(336, 288, 52, 22)},
      {ControlKind::Edit, 1180, "", At(390, 286, 190, 24)},
      {ControlKind::Button, 1042, "Save", At(390, 322, 92, 28)},
      {ControlKind::Button, 1479, "Load", At(488, 322, 92, 28)},
      {ControlKind::DefaultButton, 1412, "Start", At(491, 422, 100, 30)},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

}  // namespace

const DialogTemplate& EvalThresholds() {
  static const DialogTemplate t{558, "Evaluate Thresholds", 601, 462, 0, Controls()};
  return t;
}

}  // namespace resources::dialogs
