// Apply Transform Coefficients: the observations box, the coefficients' source and the method;
// and the Transformation Results window's text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ApplyTransforms() {
  static const DialogTemplate t{
      729,
      "Apply Transform Coefficients",
      830,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, -1,
           "Untransformed observations (in AAVSO format):", At(10, 8, 500, 20)},
          {ControlKind::RichEdit, 1808, "", At(10, 30, 810, 240), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Radio, 1646, "Transform coefficients are embedded within the observations",
           At(10, 280, 560, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1647,
           "Use transform coefficients from the following file path:", At(10, 306, 560, 24)},
          {ControlKind::Edit, 1132, "", At(10, 334, 700, 26)},
          {ControlKind::Button, 1133, "Browse...", At(720, 334, 100, 26)},
          {ControlKind::Check, 1204, "Append details to Notes section", At(10, 370, 300, 24)},
          {ControlKind::Check, 1356, "Show original observation(s)", At(320, 370, 260, 24)},
          {ControlKind::Static, 1856, "Transform method:", At(590, 372, 120, 20)},
          {ControlKind::ComboList, 1831, "", At(590, 392, 230, 24)},
      },
      731,
  };
  return t;
}

const DialogTemplate& TransformResults() {
  static const DialogTemplate t{
      732,
      "Transformation Results",
      820,
      460,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1377, "", At(0, 0, 820, 460),
           CS_MULTILINE | CS_VSCROLL | CS_READONLY},
      },
      835,
  };
  return t;
}

}  // namespace resources::dialogs

namespace resources::dialogs {

const DialogTemplate& AavsoStarTable() {
  static const DialogTemplate t{
      738,
      "AAVSO Star Table",
      760,
      400,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 740, 330)},
          {ControlKind::Static, -1, "Chart ID:", At(10, 356, 70, 20)},
          {ControlKind::Edit, 1324, "", At(80, 352, 110, 26)},
          {ControlKind::Static, -1, "Mag limit:", At(200, 356, 70, 20)},
          {ControlKind::Edit, 1180, "", At(270, 352, 60, 26)},
          {ControlKind::Static, -1, "FOV limit:", At(340, 356, 70, 20)},
          {ControlKind::Edit, 1183, "", At(410, 352, 60, 26)},
          {ControlKind::Static, 1863, "Photometry band: Using star catalog settings.",
           At(10, 380, 500, 20)},
          {ControlKind::Button, 1124, "Refresh", At(650, 352, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
