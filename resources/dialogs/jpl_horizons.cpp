// The JPL Horizons windows: the interface, the major-body lookup and the record selection.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& JplInterface() {
  static const DialogTemplate t{
      657,
      "JPL Horizons Interface",
      680,
      540,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1, "Lookup type:", At(10, 13, 90, 20)},
          {ControlKind::ComboList, 1787, "", At(110, 10, 320, 24)},
          {ControlKind::Static, 1806, "Target ID:", At(10, 45, 90, 20)},
          {ControlKind::Combo, 1804, "", At(110, 42, 320, 24)},
          {ControlKind::Button, 1843, "Check Object", At(440, 41, 120, 26)},
          {ControlKind::Static, 1805, "Target TLE:", At(10, 78, 90, 20)},
          {ControlKind::RichEdit, 1795, "", At(110, 76, 560, 60)},
          {ControlKind::RichEdit, 1377, "", At(10, 146, 660, 384), CS_READONLY},
      },
      659,
  };
  return t;
}

const DialogTemplate& JplMajorBody() {
  static const DialogTemplate t{
      660,
      "Major-Body Lookup",
      560,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1545, "", At(10, 10, 540, 370), CS_SINGLESEL},
          {ControlKind::Static, 1326, "Name contains:", At(10, 393, 110, 20)},
          {ControlKind::Edit, 1324, "", At(130, 390, 240, 24)},
          {ControlKind::Static, 1327, "Alias contains:", At(10, 425, 110, 20)},
          {ControlKind::Edit, 1325, "", At(130, 422, 240, 24)},
      },
  };
  return t;
}

const DialogTemplate& JplSelectRecord() {
  static const DialogTemplate t{
      708,
      "Select JPL Record Number",
      420,
      340,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 400, 280), CS_SINGLESEL},
          {ControlKind::DefaultButton, 1844, "Select Record", At(210, 302, 110, 28)},
          {ControlKind::Button, 1041, "Cancel", At(330, 302, 80, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
