// Template 676: the lightcurve database's object list, its filters, search and log.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c = {
      {ControlKind::ListView, 1145, "", At(10, 10, 1080, 330)},
  };
  const struct {
    const char* label;
    int min, max, enable;
  } rows[] = {
      {"Number:", 1324, 1325, 1204},    {"Diameter (km):", 1326, 1327, 1205},
      {"H:", 1328, 1329, 1206},         {"G:", 1330, 1331, 1207},
      {"Albedo:", 1332, 1333, 1208},    {"Period (hrs):", 1334, 1335, 1209},
      {"Amplitude:", 1336, 1337, 1210}, {"Num Lightcurves:", 1338, 1339, 1211},
  };
  int y = 352;
  for (const auto& r : rows) {
    c.push_back({ControlKind::Static, -1, r.label, At(10, y + 2, 130, 20)});
    c.push_back({ControlKind::Edit, r.min, "", At(140, y, 100, 24)});
    c.push_back({ControlKind::Edit, r.max, "", At(246, y, 100, 24)});
    c.push_back({ControlKind::Check, r.enable, "Enable", At(354, y, 80, 24)});
    y += 30;
  }
  c.push_back({ControlKind::Static, -1, "Search for:", At(450, 354, 90, 20)});
  c.push_back({ControlKind::Combo, 1831, "", At(540, 352, 260, 24)});
  c.push_back({ControlKind::Check, 1356, "Whole word only", At(540, 382, 200, 22)});
  c.push_back({ControlKind::DefaultButton, 1130, "Search", At(810, 350, 130, 28)});
  c.push_back({ControlKind::Button, 1830, "Import Object", At(950, 350, 140, 28), CS_DISABLED});
  c.push_back({ControlKind::RichEdit, 1377, "", At(450, 412, 640, 178),
               CS_MULTILINE | CS_READONLY | CS_VSCROLL});
  return c;
}

}  // namespace

const DialogTemplate& AlcdefBrowser() {
  static const DialogTemplate t{676, "Lightcurve Database", 1100, 600, DS_RESIZABLE, Controls()};
  return t;
}

}  // namespace resources::dialogs
