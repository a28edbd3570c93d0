// The Heliocentric Elements window: the element form, the elements, and the state vector.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

struct Field {
  int id;
  const char* label;
};

constexpr Field kElements[] = {
    {1324, "Epoch:"},
    {1325, "Eccentricity:"},
    {1326, "Inclination:"},
    {1327, "Arg Peri:"},
    {1328, "Lon Asc:"},
    {1329, "Semimajor axis:"},
    {1330, "Mean anomaly:"},
    {1331, "Absolute magnitude (H):"},
    {1332, "Slope parameter (G):"},
    {1333, "Perihelion distance (q):"},
    {1334, "Time of perihelion passage (Tp):"},
};
constexpr Field kVector[] = {{1341, "Epoch:"}, {1179, "x:"},  {1167, "y:"}, {1340, "z:"},
                             {1335, "vx:"},    {1336, "vy:"}, {1337, "vz:"}};

std::vector<ControlTemplate> Controls() {
  std::vector<ControlTemplate> c = {
      {ControlKind::Radio, 1646, "Asteroid", At(16, 12, 110, 22), CS_GROUPSTART},
      {ControlKind::Radio, 1647, "Comet", At(136, 12, 110, 22)},
      {ControlKind::Radio, 1648, "Orbit Vector", At(256, 12, 130, 22)},
      {ControlKind::Group, -1, "Elements", At(8, 42, 412, 366)},
      {ControlKind::Group, -1, "Orbit Vector", At(428, 42, 304, 366)},
  };
  int y = 64;
  for (const Field& f : kElements) {
    c.push_back({ControlKind::Static, -1, f.label, At(18, y + 3, 226, 20)});
    c.push_back({ControlKind::Edit, f.id, "", At(250, y, 160, 24)});
    y += 30;
  }
  y = 64;
  for (const Field& f : kVector) {
    c.push_back({ControlKind::Static, -1, f.label, At(438, y + 3, 60, 20)});
    c.push_back({ControlKind::Edit, f.id, "", At(502, y, 220, 24)});
    y += 30;
  }
  return c;
}

}  // namespace

const DialogTemplate& FindOrbViewElements() {
  static const DialogTemplate t{898, "Heliocentric Elements", 740, 416, DS_MINIMIZEBOX, Controls(),
                                900};
  return t;
}

}  // namespace resources::dialogs
