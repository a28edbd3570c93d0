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

namespace resources::dialogs {

const DialogTemplate& ExportAavso() {
  static const DialogTemplate t{
      626,
      "Export to AAVSO",
      640,
      560,
      DS_MINIMIZEBOX,
      {
          {ControlKind::Static, -1, "AAVSO ObsCode:", At(10, 12, 140, 20)},
          {ControlKind::Edit, 1325, "", At(160, 8, 150, 26)},
          {ControlKind::Static, -1, "Star Identifier:", At(330, 12, 120, 20)},
          {ControlKind::Edit, 1324, "", At(460, 8, 170, 26)},
          {ControlKind::Group, -1, "Chart identifier", At(10, 42, 620, 64)},
          {ControlKind::Radio, 1651, "Apply automatically from each photometry set",
           At(20, 60, 380, 20), CS_GROUPSTART},
          {ControlKind::Radio, 1652, "Override with identifier:", At(20, 80, 240, 20)},
          {ControlKind::Edit, 1326, "", At(270, 76, 150, 26)},
          {ControlKind::Group, -1, "Filter", At(10, 112, 620, 64)},
          {ControlKind::Radio, 1648, "Apply automatically from each photometry set",
           At(20, 130, 380, 20), CS_GROUPSTART},
          {ControlKind::Radio, 1650, "Override with the following filter:", At(20, 150, 400, 20)},
          {ControlKind::Edit, 1180, "", At(430, 146, 120, 26)},
          {ControlKind::Check, 1867, "Add custom notes", At(10, 186, 200, 22)},
          {ControlKind::Check, 1911, "Encode non-AAVSO stars into Notes field",
           At(220, 186, 400, 22)},
          {ControlKind::Check, 1868, "Encode non-AAVSO stars into regular fields",
           At(220, 208, 400, 22)},
          {ControlKind::RichEdit, 1808, "", At(10, 234, 620, 80), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Check, 1204, "Include airmass in report", At(10, 324, 300, 22)},
          {ControlKind::Static, 1278, "Longitude (ddd.ddddd):", At(10, 356, 180, 20)},
          {ControlKind::Edit, 1269, "", At(200, 352, 120, 26)},
          {ControlKind::Radio, 1646, "West", At(340, 354, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "East", At(430, 354, 80, 22)},
          {ControlKind::Static, 1279, "Latitude (dd.ddddd):", At(10, 388, 180, 20)},
          {ControlKind::Edit, 1270, "", At(200, 384, 120, 26)},
          {ControlKind::Radio, 1466, "North", At(340, 386, 80, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1649, "South", At(430, 386, 80, 22)},
          {ControlKind::Static, 1626, "Star RA (ddd.ddddd):", At(10, 420, 180, 20)},
          {ControlKind::Edit, 1182, "", At(200, 416, 120, 26)},
          {ControlKind::Static, 1627, "Star Dec (dd.ddddd):", At(330, 420, 160, 20)},
          {ControlKind::Edit, 1183, "", At(500, 416, 120, 26)},
          {ControlKind::Radio, 1465, "Use Geocentric Julian Date (JD)", At(10, 452, 300, 22),
           CS_GROUPSTART},
          {ControlKind::Radio, 1467, "Use Heliocentric Julian Date (HJD)", At(320, 452, 300, 22)},
          {ControlKind::Button, 1002, "Export to File", At(10, 516, 150, 30)},
          {ControlKind::Button, 1939, "Export to Transformations", At(170, 516, 220, 30)},
          {ControlKind::Button, 1041, "Close", At(530, 516, 100, 30)},
      },
  };
  return t;
}

}  // namespace resources::dialogs

namespace resources::dialogs {

const DialogTemplate& StandardFields() {
  static const DialogTemplate t{
      714,
      "Standard Fields",
      620,
      460,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 600, 250)},
          {ControlKind::RichEdit, 1173, "", At(10, 270, 600, 140),
           CS_MULTILINE | CS_VSCROLL | CS_READONLY},
          {ControlKind::Button, 1846, "Download Fields...", At(10, 420, 180, 30)},
      },
  };
  return t;
}

const DialogTemplate& StandardStars() {
  static const DialogTemplate t{
      716,
      "Standard Stars",
      960,
      320,
      DS_MINIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 940, 300)},
      },
  };
  return t;
}

}  // namespace resources::dialogs

namespace resources::dialogs {

const DialogTemplate& GenerateTransforms() {
  static const DialogTemplate t{
      718,
      "Generate Transform Coefficients",
      760,
      440,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 740, 290)},
          {ControlKind::Static, 1559, "Ready.", At(10, 306, 400, 20)},
          {ControlKind::Static, -1, "Use Images having filter label:", At(10, 336, 230, 20)},
          {ControlKind::ComboList, 1831, "", At(250, 332, 120, 24)},
          {ControlKind::Static, -1, "Catalog MagBand:", At(390, 336, 130, 20)},
          {ControlKind::ComboList, 1532, "", At(520, 332, 100, 24)},
          {ControlKind::Button, 1858, "Add Single Measurement from Current Crosshair Location",
           At(10, 370, 440, 28)},
          {ControlKind::Button, 1857, "Create Measurements", At(460, 370, 180, 28)},
      },
      722,
  };
  return t;
}

const DialogTemplate& StdMagPairs() {
  static const DialogTemplate t{
      723,
      "Standard Magnitude Pairs",
      1000,
      560,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 420, 440)},
          {ControlKind::Static, 1518, "StandardPair", At(440, 10, 522, 420)},
          {ControlKind::Static, 1520, "AxisHorzCtrl", At(440, 434, 522, 18)},
          {ControlKind::Static, 1519, "AxisVertCtrl", At(968, 10, 22, 420)},
          {ControlKind::Static, -1, "Min SNR:", At(10, 466, 70, 20)},
          {ControlKind::Edit, 1328, "", At(80, 462, 70, 26)},
          {ControlKind::Static, -1, "Max SNR:", At(160, 466, 70, 20)},
          {ControlKind::Edit, 1329, "", At(230, 462, 70, 26)},
          {ControlKind::Static, -1, "Min ADU:", At(310, 466, 70, 20)},
          {ControlKind::Edit, 1330, "", At(380, 462, 70, 26)},
          {ControlKind::Static, -1, "Max ADU:", At(460, 466, 70, 20)},
          {ControlKind::Edit, 1331, "", At(530, 462, 70, 26)},
          {ControlKind::Button, 1124, "Refresh Filter", At(610, 460, 130, 28)},
          {ControlKind::Button, 1490, "Restore Deleted", At(750, 460, 130, 28)},
          {ControlKind::Static, -1, "Horizontal:", At(10, 506, 80, 20)},
          {ControlKind::ComboList, 1831, "", At(90, 502, 100, 24)},
          {ControlKind::Static, -1, "Vertical:", At(200, 506, 70, 20)},
          {ControlKind::ComboList, 1532, "", At(270, 502, 100, 24)},
          {ControlKind::Static, -1, "Size:", At(380, 506, 40, 20)},
          {ControlKind::ComboList, 1533, "", At(420, 502, 60, 24)},
          {ControlKind::Button, 1775, "Generate Transform Coefficients", At(600, 500, 280, 28)},
      },
  };
  return t;
}

const DialogTemplate& StdCoefficients() {
  static const DialogTemplate t{
      726,
      "Transform Coefficients",
      620,
      420,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::RichEdit, 1377, "", At(0, 0, 620, 420),
           CS_MULTILINE | CS_VSCROLL | CS_READONLY},
      },
      728,
  };
  return t;
}

}  // namespace resources::dialogs
