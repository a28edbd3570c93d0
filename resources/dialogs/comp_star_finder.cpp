// The comparison star finder: the candidate list, the six rows of limits, the radius from the
// markers and the graph of catalog on instrumental magnitude with its two range controls.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

// The layout's units, 7/4 pixels each.
Rect Du(int x, int y, int w, int h) {
  return At(x * 7 / 4, y * 7 / 4, w * 7 / 4, h * 7 / 4);
}

struct LimitRow {
  int label, edit, check;
  const char* text;
};

void AddLimits(std::vector<ControlTemplate>& c) {
  const LimitRow rows[6][2] = {
      {{1711, 1324, 1387, "Min magnitude:"}, {1712, 1325, 1383, "Max magnitude:"}},
      {{1715, 1328, 1393, "Min ADU:"}, {1724, 1335, 1394, "Max ADU:"}},
      {{1713, 1326, 1388, "Min (B-V):"}, {1714, 1327, 1384, "Max (B-V):"}},
      {{1716, 1332, 1389, "Min (V-R):"}, {1717, 1331, 1385, "Max (V-R):"}},
      {{1718, 1330, 1390, "Min visibility:"}, {1719, 1329, 1386, "Max visibility:"}},
      {{1721, 1333, 1391, "Min SNR:"}, {1722, 1334, 1392, "Max SNR:"}},
  };
  for (int r = 0; r < 6; ++r) {
    const int y = 135 + 16 * r;
    for (int side = 0; side < 2; ++side) {
      const LimitRow& l = rows[r][side];
      const int edit = side == 0 ? 70 : 202;
      c.push_back({ControlKind::Static, l.label, l.text, Du(edit - 64, y + 2, 60, 10)});
      c.push_back({ControlKind::Edit, l.edit, "", Du(edit, y, 40, 14)});
      c.push_back({ControlKind::Check, l.check, "", Du(edit + 43, y + 2, 12, 10)});
    }
  }
}

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c = {{ControlKind::ListView, 1544, "", Du(7, 7, 264, 122)}};
  AddLimits(c);
  const std::vector<ControlTemplate> rest = {
      {ControlKind::Check, 1356, "Radius:", Du(9, 242, 36, 10)},
      {ControlKind::Slider, 1105, "", Du(47, 239, 118, 15)},
      {ControlKind::Edit, 1180, "", Du(168, 240, 33, 14)},
      {ControlKind::Static, 1735, "arcmin from markers", Du(204, 242, 72, 12)},
      {ControlKind::Button, 1478, "Defaults", Du(7, 264, 50, 14)},
      {ControlKind::Check, 1204, "Apply Filter", Du(110, 266, 56, 10)},
      {ControlKind::Button, 1124, "Refresh", Du(221, 264, 50, 14)},
      {ControlKind::Static, 1518, "", Du(278, 7, 280, 254)},
      {ControlKind::Static, 1519, "", Du(278, 264, 280, 14)},
      {ControlKind::Static, 1520, "", Du(561, 7, 17, 254)},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

}  // namespace

const DialogTemplate& CompStarFinder() {
  static const DialogTemplate t{
      598, "Comp Star Finder", 585 * 7 / 4, 285 * 7 / 4, DS_RESIZABLE | DS_MINIMIZEBOX, Controls(),
  };
  return t;
}

}  // namespace resources::dialogs
