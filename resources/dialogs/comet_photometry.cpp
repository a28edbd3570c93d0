// The comet photometry window, its report and its graph.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& CometPhotometry() {
  static const DialogTemplate t{
      838,
      "Comet Photometry",
      700,
      650,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1, "Star image:", At(10, 12, 110, 24)},
          {ControlKind::Button, 1865, "[ Not Set ]", At(124, 10, 110, 26)},
          {ControlKind::Button, 1942, "Apply from Image Viewer", At(240, 10, 200, 26)},
          {ControlKind::Static, -1, "Comet image:", At(10, 44, 110, 24)},
          {ControlKind::Button, 1866, "[ Not Set ]", At(124, 42, 110, 26)},
          {ControlKind::Button, 1050, "Apply from Image Viewer", At(240, 42, 200, 26)},
          {ControlKind::Static, -1, "Origin:", At(10, 76, 110, 24)},
          {ControlKind::Button, 1943, "[ Not Set ]", At(124, 74, 110, 26)},
          {ControlKind::Button, 1051, "Apply from Image Viewer", At(240, 74, 200, 26)},
          {ControlKind::Static, -1, "Number (29P or C/Year):", At(10, 110, 180, 24)},
          {ControlKind::Edit, 1945, "", At(194, 108, 140, 26)},
          {ControlKind::Button, 1055, "Apply from Image Viewer", At(340, 108, 200, 26)},
          {ControlKind::Static, -1, "Name:", At(10, 142, 180, 24)},
          {ControlKind::Edit, 1946, "", At(194, 140, 140, 26)},
          {ControlKind::Button, 1056, "Apply from Image Viewer", At(340, 140, 200, 26)},
          {ControlKind::Static, -1, "Comet-Earth distance (AU):", At(10, 174, 180, 24)},
          {ControlKind::Edit, 1327, "", At(194, 172, 140, 26)},
          {ControlKind::Button, 1052, "Apply from Image Viewer", At(340, 172, 200, 26)},
          {ControlKind::Static, -1, "Comet-Sun distance (AU):", At(10, 206, 180, 24)},
          {ControlKind::Edit, 1328, "", At(194, 204, 140, 26)},
          {ControlKind::Button, 1053, "Apply from Image Viewer", At(340, 204, 200, 26)},
          {ControlKind::Static, -1, "Extinction:", At(550, 12, 140, 24)},
          {ControlKind::ComboList, 1694, "", At(550, 38, 140, 26)},
          {ControlKind::Static, -1, "Coefficient:", At(550, 74, 140, 24)},
          {ControlKind::ComboList, 1532, "", At(550, 100, 140, 26)},
          {ControlKind::Group, 1956, "Coma Aperture", At(10, 240, 680, 180)},
          {ControlKind::Radio, 1646, "Pixels", At(22, 264, 90, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Arcmin", At(116, 264, 90, 24)},
          {ControlKind::Radio, 1648, "km", At(210, 264, 70, 24)},
          {ControlKind::Radio, 1465, "Radius", At(300, 264, 90, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1466, "Diameter", At(394, 264, 100, 24)},
          {ControlKind::Static, -1, "Inner:", At(22, 298, 60, 24)},
          {ControlKind::Slider, 1105, "", At(86, 296, 380, 26)},
          {ControlKind::Edit, 1180, "", At(472, 296, 90, 26)},
          {ControlKind::Static, -1, "Middle:", At(22, 330, 60, 24)},
          {ControlKind::Slider, 1106, "", At(86, 328, 380, 26)},
          {ControlKind::Edit, 1181, "", At(472, 328, 90, 26)},
          {ControlKind::Static, -1, "Sky:", At(22, 362, 60, 24)},
          {ControlKind::Slider, 1107, "", At(86, 360, 380, 26)},
          {ControlKind::Edit, 1184, "", At(472, 360, 90, 26)},
          {ControlKind::Static, -1, "Scale Factor:", At(500, 264, 100, 24)},
          {ControlKind::ComboList, 1831, "", At(604, 262, 76, 26)},
          {ControlKind::Check, 1867, "Display Rings", At(22, 392, 140, 24)},
          {ControlKind::Check, 1911, "Display Text", At(170, 392, 140, 24)},
          {ControlKind::Check, 1205, "Lock Aspect", At(318, 392, 140, 24)},
          {ControlKind::Group, -1, "Star Removal", At(10, 428, 330, 120)},
          {ControlKind::Static, -1, "Ignore radius:", At(22, 452, 110, 24)},
          {ControlKind::Edit, 1182, "", At(136, 450, 80, 26)},
          {ControlKind::Static, -1, "(7)", At(222, 452, 60, 24)},
          {ControlKind::Static, -1, "Coefficient:", At(22, 484, 110, 24)},
          {ControlKind::Edit, 1183, "", At(136, 482, 80, 26)},
          {ControlKind::Static, -1, "(3.0)", At(222, 484, 60, 24)},
          {ControlKind::Button, 1944, "Update Comet Image", At(22, 514, 200, 26)},
          {ControlKind::Group, -1, "Sky Background", At(350, 428, 340, 120)},
          {ControlKind::Radio, 1952, "Sky Annulus", At(362, 452, 140, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1953, "Drawn Region", At(510, 452, 160, 24)},
          {ControlKind::Static, -1, "Sky:", At(362, 486, 50, 24)},
          {ControlKind::Edit, 1324, "", At(416, 484, 100, 26), CS_DISABLED},
          {ControlKind::Button, 1954, "Update", At(524, 484, 100, 26)},
          {ControlKind::Group, -1, "Actions", At(10, 556, 680, 86)},
          {ControlKind::Button, 1951, "Update Comp Star Aperture...", At(22, 578, 240, 26)},
          {ControlKind::Button, 1010, "Select Comparison Stars...", At(268, 578, 220, 26)},
          {ControlKind::Button, 1011, "Measure Comet Tail...", At(494, 578, 190, 26)},
          {ControlKind::Button, 1955, "Update ICQ Settings...", At(22, 610, 240, 26)},
          {ControlKind::DefaultButton, 1941, "Generate Report...", At(494, 610, 190, 26)},
      },
  };
  return t;
}

const DialogTemplate& CometReport() {
  static const DialogTemplate t{
      840,
      "Comet -- Report",
      900,
      520,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1377, "Updating...", At(0, 0, 900, 520),
           CS_MULTILINE | CS_VSCROLL},
      },
      850,
  };
  return t;
}

const DialogTemplate& CometGraph() {
  static const DialogTemplate t{
      842,
      "Comet -- Graph",
      800,
      520,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "GraphKOPR", At(0, 0, 800, 520)},
      },
      851,
  };
  return t;
}

}  // namespace resources::dialogs
