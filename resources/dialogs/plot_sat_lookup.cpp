// The Satellite Lookup window: a filter of conditions kept in five slots.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatLookup() {
  static const DialogTemplate t{
      813,
      "Satellite Lookup",
      760,
      520,
      0,
      {
          {ControlKind::ListView, 1600, "", At(10, 10, 500, 360)},
          {ControlKind::Button, 1870, "Move Up", At(10, 378, 95, 28)},
          {ControlKind::Button, 1866, "Move Down", At(111, 378, 95, 28)},
          {ControlKind::Button, 1007, "Delete", At(212, 378, 95, 28)},
          {ControlKind::Button, 1049, "Reset Filters", At(395, 378, 115, 28)},
          {ControlKind::Button, 1865, "Open (", At(10, 414, 95, 28)},
          {ControlKind::Button, 1867, "Close )", At(111, 414, 95, 28)},
          {ControlKind::Button, 1868, "AND", At(212, 414, 95, 28)},
          {ControlKind::Button, 1869, "OR", At(313, 414, 95, 28)},
          {ControlKind::Static, -1, "Filter:", At(10, 460, 60, 22)},
          {ControlKind::ComboList, 1532, "", At(70, 458, 100, 26)},
          {ControlKind::Button, 1479, "Load", At(178, 457, 80, 28)},
          {ControlKind::Button, 1042, "Save", At(264, 457, 80, 28)},
          {ControlKind::DefaultButton, 1925, "Perform Query...", At(580, 480, 170, 30)},

          {ControlKind::Group, -1, "Basic", At(520, 6, 230, 130)},
          {ControlKind::ComboList, 1831, "", At(530, 30, 210, 26)},
          {ControlKind::ComboList, 1836, "", At(530, 62, 210, 26)},
          {ControlKind::Button, 1010, "Add", At(660, 96, 80, 28)},

          {ControlKind::Group, -1, "Advanced", At(520, 144, 230, 162)},
          {ControlKind::ComboList, 1832, "", At(530, 168, 210, 26)},
          {ControlKind::ComboList, 1833, "", At(530, 200, 210, 26)},
          {ControlKind::Edit, 1180, "", At(530, 232, 210, 26)},
          {ControlKind::Button, 1924, "Add", At(660, 266, 80, 28)},

          {ControlKind::Group, -1, "Find on Date/Time", At(520, 314, 230, 92)},
          {ControlKind::Check, 1911, "Ensure visible", At(530, 340, 210, 24)},
          {ControlKind::Check, 1912, "Historical TLE", At(530, 370, 210, 24)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
