// The image view's overlays: which boxes and lines are drawn, the font, compass and magnifier.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

void AddChecks(std::vector<ControlTemplate>& controls, int x, int y,
               std::initializer_list<std::pair<int, const char*>> checks) {
  for (const auto& [id, text] : checks) {
    controls.push_back({ControlKind::Check, id, text, At(x, y, 196, 22)});
    y += 24;
  }
}

DialogTemplate Build() {
  DialogTemplate t{339, "Overlay Settings", 900, 376, 0, {}};
  auto& c = t.controls;
  c.push_back({ControlKind::Group, -1, "Overlay Boxes (when available)", At(10, 8, 210, 178)});
  AddChecks(c, 22, 32,
            {{1204, "Track"},
             {1205, "Observation"},
             {1206, "Observer"},
             {1207, "Object Info"},
             {1383, "Compass"},
             {1385, "Sun Vector"}});
  c.push_back({ControlKind::Group, -1, "Overlay Text", At(10, 194, 210, 94)});
  c.push_back({ControlKind::Static, -1, "Font:", At(22, 220, 50, 22)});
  c.push_back({ControlKind::ComboList, 1361, "", At(76, 218, 132, 24)});
  c.push_back({ControlKind::Static, -1, "Size:", At(22, 252, 50, 22)});
  c.push_back({ControlKind::ComboList, 1362, "", At(76, 250, 132, 24)});
  c.push_back({ControlKind::Group, -1, "Magnifier", At(10, 296, 210, 62)});
  c.push_back({ControlKind::ComboList, 1363, "", At(22, 320, 186, 24)});

  c.push_back({ControlKind::Group, -1, "Track", At(230, 8, 210, 154)});
  AddChecks(c, 242, 32,
            {{1356, "PermID"},
             {1357, "ProvID"},
             {1358, "TrkSub"},
             {1359, "Speed"},
             {1360, "Position angle"}});
  c.push_back({ControlKind::Group, -1, "Observation", At(230, 170, 210, 154)});
  AddChecks(c, 242, 194,
            {{1369, "Date"}, {1370, "RA"}, {1371, "Dec"}, {1372, "Magnitude"}, {1373, "Exposure"}});
  c.push_back({ControlKind::Button, 1767, "Apply Object...", At(230, 334, 140, 28)});

  c.push_back({ControlKind::Group, -1, "Observer", At(450, 8, 230, 226)});
  AddChecks(c, 462, 32,
            {{1364, "Observer"},
             {1365, "Measurer"},
             {1366, "Station Code"},
             {1367, "Telescope"},
             {1368, "Plate scale"},
             {1375, "Field of view (current)"},
             {1376, "Field of view (camera)"},
             {1384, "Image Orientation"}});
  c.push_back({ControlKind::Group, -1, "Compass", At(450, 242, 230, 94)});
  c.push_back({ControlKind::ComboList, 1831, "", At(462, 266, 206, 24)});
  c.push_back({ControlKind::ComboList, 1832, "", At(462, 298, 206, 24)});

  c.push_back({ControlKind::Group, -1, "Object Information", At(690, 8, 200, 178)});
  AddChecks(c, 702, 32,
            {{1392, "Elong/Phase"},
             {1393, "Alt/Az"},
             {1394, "Distance"},
             {1395, "PABL/PABB"},
             {1769, "Speed/PA"},
             {1770, "PsAng/PsAMV"}});
  return t;
}

}  // namespace

const DialogTemplate& OverlaySettingsDialog() {
  static const DialogTemplate t = Build();
  return t;
}

}  // namespace resources::dialogs
