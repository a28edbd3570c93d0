// The calculators: each a column of labelled number fields with its buttons below.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

struct Field {
  int id;
  const char* label;
  unsigned style = 0;
};

struct Button {
  int id;
  const char* text;
};

// Fields in rows of two columns; the buttons in a row under them.
DialogTemplate Calculator(int id, const char* caption, std::initializer_list<Field> fields,
                          std::initializer_list<Button> buttons, int columns = 2) {
  DialogTemplate t{id, caption, 30 + columns * 330, 0, 0, {}};
  int i = 0;
  for (const Field& f : fields) {
    const int x = 10 + (i % columns) * 330, y = 10 + (i / columns) * 30;
    if (f.id >= 1500 && f.id < 1600) {
      t.controls.push_back({ControlKind::Check, f.id, f.label, At(x, y, 320, 22)});
    } else {
      t.controls.push_back({ControlKind::Static, -1, f.label, At(x, y + 2, 230, 20)});
      t.controls.push_back({ControlKind::Edit, f.id, "", At(x + 235, y, 90, 22), f.style});
    }
    ++i;
  }
  int y = 20 + ((i + columns - 1) / columns) * 30;
  int x = 10;
  for (const Button& b : buttons) {
    t.controls.push_back({ControlKind::Button, b.id, b.text, At(x, y, 250, 26)});
    x += 260;
    if (x > t.width - 250) {
      x = 10;
      y += 32;
    }
  }
  t.height = y + 40;
  return t;
}

}  // namespace

const DialogTemplate& CalcAirmass() {
  static const DialogTemplate t =
      Calculator(666, "Calculate Airmass",
                 {{1001, "Object altitude (degrees):"}, {1002, "Airmass (computed):", CS_READONLY}},
                 {{1100, "Calculate"}}, 1);
  return t;
}

const DialogTemplate& CalcAltAz() {
  static const DialogTemplate t = Calculator(668, "Calculate Alt/Az",
                                             {{1001, "Longitude (degrees):"},
                                              {1002, "Latitude (degrees):"},
                                              {1003, "Object RA (degrees):"},
                                              {1004, "Object Dec (degrees):"},
                                              {1005, "Year:"},
                                              {1006, "Month:"},
                                              {1007, "Day:"},
                                              {1008, "Hour:"},
                                              {1009, "Minute:"},
                                              {1010, "Second:"},
                                              {1011, "Altitude:", CS_READONLY},
                                              {1012, "Azimuth:", CS_READONLY},
                                              {1501, "East"},
                                              {1502, "North"}},
                                             {{1100, "Calculate"}});
  return t;
}

const DialogTemplate& CalcDate() {
  static const DialogTemplate t = Calculator(670, "Convert Date",
                                             {{1001, "Year:"},
                                              {1002, "Month:"},
                                              {1003, "Day:"},
                                              {1004, "Hour:"},
                                              {1005, "Minute:"},
                                              {1006, "Second:"},
                                              {1007, "Decimal-day year:"},
                                              {1008, "Decimal-day month:"},
                                              {1009, "Day with fraction:"},
                                              {1010, "Julian Date (JD):"},
                                              {1011, "Object RA (degrees):"},
                                              {1012, "Object Dec (degrees):"},
                                              {1013, "Sun distance (AU):", CS_READONLY},
                                              {1014, "Sun RA:", CS_READONLY},
                                              {1015, "Sun Dec:", CS_READONLY},
                                              {1016, "Heliocentric JD (HJD):"}},
                                             {{1100, "Convert Regular Format"},
                                              {1101, "Convert Decimal Day"},
                                              {1102, "Convert JD"},
                                              {1103, "Convert HJD"},
                                              {1104, "Apply Current Date"}});
  return t;
}

const DialogTemplate& CalcDesignation() {
  static const DialogTemplate t = Calculator(672, "Designation Converter",
                                             {{1001, "Packed provisional designation:"},
                                              {1002, "Unpacked provisional designation:"},
                                              {1003, "Packed number:"},
                                              {1004, "Unpacked number:"}},
                                             {{1100, "Unpack"}, {1101, "Pack"}});
  return t;
}

const DialogTemplate& CalcSexagesimal() {
  static const DialogTemplate t = Calculator(258, "Calculator: Sexagesimal Conversion",
                                             {{1001, "RA hours:"},
                                              {1002, "RA minutes:"},
                                              {1003, "RA seconds:"},
                                              {1004, "Dec degrees:"},
                                              {1005, "Dec minutes:"},
                                              {1006, "Dec seconds:"},
                                              {1007, "RA in Hours:"},
                                              {1008, "Dec:"},
                                              {1009, "RA in Degrees:"},
                                              {1010, "Dec (degrees group):"}},
                                             {{1100, "Convert Sexagesimal Format"},
                                              {1101, "Convert RA in Hours"},
                                              {1102, "Convert RA in Degrees"}});
  return t;
}

const DialogTemplate& CalcSpeed() {
  static const DialogTemplate t = Calculator(212, "Calculator: Speed from Observations",
                                             {{1001, "Obs 1 year:"},
                                              {1010, "Obs 2 year:"},
                                              {1002, "Obs 1 month:"},
                                              {1011, "Obs 2 month:"},
                                              {1003, "Obs 1 day:"},
                                              {1012, "Obs 2 day:"},
                                              {1004, "Obs 1 RA hours:"},
                                              {1013, "Obs 2 RA hours:"},
                                              {1005, "Obs 1 RA minutes:"},
                                              {1014, "Obs 2 RA minutes:"},
                                              {1006, "Obs 1 RA seconds:"},
                                              {1015, "Obs 2 RA seconds:"},
                                              {1007, "Obs 1 Dec degrees:"},
                                              {1016, "Obs 2 Dec degrees:"},
                                              {1008, "Obs 1 Dec minutes:"},
                                              {1017, "Obs 2 Dec minutes:"},
                                              {1009, "Obs 1 Dec seconds:"},
                                              {1018, "Obs 2 Dec seconds:"},
                                              {1019, "Delta time:", CS_READONLY},
                                              {1020, "Distance:", CS_READONLY},
                                              {1021, "Speed:", CS_READONLY}},
                                             {{1100, "Calculate"}});
  return t;
}

const DialogTemplate& CalcSubTime() {
  static const DialogTemplate t{
      620,
      "Compute Submission Time",
      640,
      360,
      DS_RESIZABLE,
      {{ControlKind::Edit, 1325, "", At(6, 6, 310, 300), CS_MULTILINE | CS_VSCROLL},
       {ControlKind::Static, -1, "Result:", At(324, 6, 100, 20)},
       {ControlKind::Edit, 1377, "", At(324, 28, 310, 278), CS_MULTILINE | CS_VSCROLL},
       {ControlKind::Button, 1100, "Compute Submission Time", At(6, 318, 628, 30)}},
  };
  return t;
}

const DialogTemplate& CalcPlateScale() {
  static const DialogTemplate t =
      Calculator(140, "Calculate Plate Scale",
                 {{1001, "Telescope focal length (mm):"},
                  {1002, "CCD pixel size (microns):"},
                  {1003, "Calculated arcseconds per pixel:", CS_READONLY}},
                 {{1100, "Calculate"}}, 1);
  static const DialogTemplate withBinning = [] {
    DialogTemplate b = t;
    b.controls.push_back({ControlKind::Static, -1, "Binning:", At(10, 102, 230, 20)});
    b.controls.push_back({ControlKind::ComboList, 1004, "1x1|2x2|3x3|4x4", At(245, 100, 90, 22)});
    for (auto& c : b.controls)
      if (c.id == 1100) c.rect = At(10, 136, 250, 26);
    b.height = 176;
    return b;
  }();
  return withBinning;
}

const DialogTemplate& CalcExposure() {
  static const DialogTemplate t = [] {
    DialogTemplate b = Calculator(759, "Exposure Time",
                                  {{1001, "Plate scale (arcsec/pixel):"},
                                   {1002, "Object speed (arcsec/min):"},
                                   {1003, "Max streak (pixels):"},
                                   {1004, "Min movement (pixels):"}},
                                  {{1100, "Refresh Output"}, {1101, "Plate Scale Calculator..."}});
    b.controls.push_back(
        {ControlKind::Edit, 1005, "", At(10, b.height, 330, 170), CS_MULTILINE | CS_READONLY});
    b.controls.push_back(
        {ControlKind::Edit, 1006, "", At(350, b.height, 330, 170), CS_MULTILINE | CS_READONLY});
    b.height += 180;
    return b;
  }();
  return t;
}

const DialogTemplate& CalcVelocity() {
  static const DialogTemplate t = Calculator(
      674, "Convert Velocity Units",
      {{1001, "Plate scale (arcsec/pixel):"},
       {1002, "CCD position angle:"},
       {1003, "Object speed (arcsec/min):"},
       {1004, "Object PA:"},
       {1005, "Motion X (s/pixel):"},
       {1006, "Motion Y (s/pixel):"},
       {1007, "Calculated Motion (X):", CS_READONLY},
       {1008, "Calculated Motion (Y):", CS_READONLY},
       {1009, "Calculated Speed:", CS_READONLY},
       {1010, "Calculated PA:", CS_READONLY},
       {1501, "CCD orientation is flipped"}},
      {{1100, "Convert Speed/PA to Motion (X/Y)"}, {1101, "Convert Motion (X/Y) to Speed/PA"}});
  return t;
}

const DialogTemplate& CalcComet() {
  static const DialogTemplate t =
      Calculator(750, "Comet Calculator",
                 {{1001, "Sun magnitude (R):"},
                  {1002, "Comet magnitude (R):"},
                  {1003, "Plate scale (arcsec/pixel):"},
                  {1004, "Coma radius (pixels):"},
                  {1005, "Coma aperture (arcsec):", CS_READONLY},
                  {1006, "Comet-Earth distance (AU):"},
                  {1007, "Comet-Sun distance (AU):"},
                  {1008, "Comet phase (degrees):"},
                  {1009, "Rho (km):", CS_READONLY},
                  {1010, "Af(rho) (cm):", CS_READONLY},
                  {1011, "Af(rho) at 10,000 km (cm):", CS_READONLY},
                  {1501, "Show in object info overlay"}},
                 {{1100, "Update"}, {1101, "Defaults"}, {1102, "OK"}, {1103, "Cancel"}});
  return t;
}

}  // namespace resources::dialogs
