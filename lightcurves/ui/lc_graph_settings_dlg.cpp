/*
 * Ties the controls to the fields of one settings record through small tables, so that the
 * handlers, the filling of the lists and Refresh run over the same entries. A change is written to
 * working_, Refresh brings checks and enabled states into line, and ApplyNow passes the record on.
 * The boolean passed along asks for new axis ranges, which the scale checks and number edits need
 * and the text and symbol settings do not. Until filled_ is set at the end of OnInitDialog,
 * ApplyNow does nothing.
 */
#include "lightcurves/ui/lc_graph_settings_dlg.h"

#include <cstdlib>
#include <vector>

#include "foundation/printf_text.h"
#include "lightcurves/period_search.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

using G = LightcurveGraphSettings;

// One combo box bound to an integer field: the stored value is the selected row plus base, and
// texts gives the rows in order.
struct ListSpec {
  int id;
  std::int32_t G::*field;
  int base;
  std::vector<const char*> texts;
};

// The lists are static because the constructor's handlers keep references to their elements after
// it returns. With base 8, row 10 of a font list reads "18" and stores 18; the symbol lists have
// base 1, so row 0, "3", stores 1 and not 3.
const std::vector<ListSpec>& Lists() {
  static const std::vector<const char*> fonts = {"8",  "9",  "10", "11", "12", "13",
                                                 "14", "15", "16", "17", "18"};
  static const std::vector<const char*> symbols = {"3", "5", "7", "9", "11", "13"};
  static const std::vector<ListSpec> lists = {
      {1365, &G::titleFontSize, 8, fonts},
      {1363, &G::axisFontSize, 8, fonts},
      {1362, &G::tickFontSize, 8, fonts},
      {1542, &G::legendFontSize, 8, fonts},
      {1364, &G::notesFontSize, 8, fonts},
      {1361, &G::plotSymbolSize, 1, symbols},
      {1366, &G::curveDotSize, 1, {"1", "2", "3", "4", "5", "6"}},
      {1367, &G::periodogramSymbolSize, 1, symbols},
      {1532, &G::curveColour, 0, {"Default", "Black", "Red"}},
      {1831, &G::horizontalLines, 0, {"None", "Solid", "Dashed", "Dotted"}},
  };
  return lists;
}

// Checks that show a flag as it is stored; "Include plot type" shows its inverse.
constexpr std::pair<int, std::uint8_t G::*> kShowChecks[] = {{1204, &G::showTitle},
                                                             {1205, &G::showAxisLabels},
                                                             {1206, &G::showTickLabels},
                                                             {1208, &G::showNotes},
                                                             {1356, &G::showLegend}};

// Pairs a check with the edit it unlocks: Refresh enables the edit exactly when the flag is set.
struct ScaleCheck {
  int check, edit;
  std::uint8_t G::*on;
};
constexpr ScaleCheck kScaleChecks[] = {{1867, 1180, &G::magFixedRangeOn},
                                       {1868, 1181, &G::magFixedIntervalOn},
                                       {1383, 1182, &G::timeFixedIntervalOn},
                                       {1384, 1183, &G::phaseFixedIntervalOn}};

}  // namespace

CLCGraphSettingsDlg::CLCGraphSettingsDlg(CWnd* parent, const LightcurveGraphSettings& current,
                                         Apply apply)
    : CMyDialog(kPlacement, kTemplate, parent), apply_(std::move(apply)), backup_(current) {
  // Defaults go in first so that the record has values before OnInitDialog reads the file; current
  // is kept in backup_ alone.
  SetGraphSettingsDefaults(working_);
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  for (int source = 0; source < 2; ++source)
    AddCommandHandler(kFromSets + source, [this, source] {
      working_.labelSource = source;
      Refresh();
      ApplyNow(false);
    });
  AddCommandHandler(kPlotType, [this] {
    working_.omitPlotType = !working_.omitPlotType;
    Refresh();
    ApplyNow(false);
  });
  for (auto [id, flag] : kShowChecks)
    AddCommandHandler(id, [this, flag] {
      working_.*flag = !(working_.*flag);
      Refresh();
      ApplyNow(false);
    });
  for (const ListSpec& list : Lists())
    AddNotifyHandler(list.id, CBN_SELCHANGE, [this, &list] {
      if (auto* box = Item<CComboBox>(list.id)) working_.*list.field = box->GetCurSel() + list.base;
      ApplyNow(false);
    });
  // These flags change how an axis is scaled, hence the request for new ranges.
  for (const ScaleCheck& s : kScaleChecks)
    AddCommandHandler(s.check, [this, on = s.on] {
      working_.*on = !(working_.*on);
      Refresh();
      ApplyNow(true);
    });
}

void CLCGraphSettingsDlg::DoDataExchange() {
  BindControl(kLabel, label_);
  BindControl(kMagRange, magRange_);
  BindControl(kMagInterval, magInterval_);
  BindControl(kTime, time_);
  BindControl(kPhase, phase_);
}

bool CLCGraphSettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  label_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    auto* dlg = static_cast<CLCGraphSettingsDlg*>(o);
    dlg->ReadEdit(kLabel);
    dlg->ApplyNow(false);
  });
  for (CMyEdit* edit : {&magRange_, &magInterval_, &time_, &phase_})
    edit->SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
      auto* dlg = static_cast<CLCGraphSettingsDlg*>(o);
      for (int id : {kMagRange, kMagInterval, kTime, kPhase}) dlg->ReadEdit(id);
      dlg->ApplyNow(true);
    });
  // The controls are filled from the record just loaded, so the load must come first. The plot
  // keeps its own settings until the first change, because filled_ is still false here.
  LoadGraphSettings(working_);
  FillLists();
  SetDlgItemText(kLabel, working_.customLabel);
  SetDlgItemText(kMagRange, PrintfText("%.3f", working_.magFixedRange));
  SetDlgItemText(kMagInterval, PrintfText("%.3f", working_.magFixedInterval));
  SetDlgItemText(kTime, PrintfText("%.3f", working_.timeFixedInterval * unitFactor_));
  SetDlgItemText(kPhase, PrintfText("%.3f", working_.phaseFixedInterval));
  Refresh();
  filled_ = true;
  return true;
}

void CLCGraphSettingsDlg::FillLists() {
  for (const ListSpec& list : Lists()) {
    auto* box = Item<CComboBox>(list.id);
    if (!box) continue;
    box->ResetContent();
    for (const char* text : list.texts) box->AddString(text);
    // Reverses the handler's sum: a stored size of 18 with base 8 selects row 10.
    box->SetCurSel(working_.*list.field - list.base);
  }
}

void CLCGraphSettingsDlg::Refresh() {
  CheckDlgButton(kFromSets, working_.labelSource == 0);
  CheckDlgButton(kCustom, working_.labelSource == 1);
  label_.EnableWindow(working_.labelSource == 1);
  CheckDlgButton(kPlotType, working_.omitPlotType == 0);
  for (auto [id, flag] : kShowChecks) CheckDlgButton(id, working_.*flag);
  for (const ScaleCheck& s : kScaleChecks) {
    CheckDlgButton(s.check, working_.*s.on);
    if (CWnd* edit = GetDlgItem(s.edit)) edit->EnableWindow(working_.*s.on);
  }
}

void CLCGraphSettingsDlg::ReadEdit(int id) {
  const std::string text = GetDlgItemText(id);
  const double value = std::atof(text.c_str());
  // Longer text is cut to 511 bytes for the live plot; OnOK reads the edit again, in order to see
  // the real length and refuse it.
  if (id == kLabel) working_.customLabel = text.substr(0, 511);
  if (id == kMagRange) working_.magFixedRange = value;
  if (id == kMagInterval) working_.magFixedInterval = value;
  // The record keeps days while the edit shows the chosen unit: 0.25 typed in hours, factor 24, is
  // stored as about 0.0104167. A zero factor stores 0 instead of dividing.
  if (id == kTime) working_.timeFixedInterval = unitFactor_ != 0 ? value / unitFactor_ : 0.0;
  if (id == kPhase) working_.phaseFixedInterval = value;
}

void CLCGraphSettingsDlg::ApplyNow(bool ranges) {
  if (filled_ && apply_) apply_(working_, ranges);
}

// Rewrites only what is shown. An interval of 0.0104167 days reads 0.250 in hours and 15.000 in
// minutes, while the record stays the same and is not applied again.
void CLCGraphSettingsDlg::SetTimeUnit(std::int32_t unit) {
  unitFactor_ = TimeUnitFactor(unit);
  SetDlgItemText(kUnitLabel, GetTimeUnitName(unit));
  SetDlgItemText(kTime, PrintfText("%.3f", working_.timeFixedInterval * unitFactor_));
}

void CLCGraphSettingsDlg::OnOK() {
  std::string text = GetDlgItemText(kLabel);
  if (text.size() > 1023) text.resize(1023);
  // Refusing comes before working_ is changed or saved, so the window stays open with the typed
  // text still in the edit.
  if (text.size() >= 512) {
    platform::MessageBox(GetSafeHwnd(), "Title cannot exceed 511 characters", "Error",
                         platform::MB_OK);
    return;
  }
  working_.customLabel = text;
  SaveGraphSettings(working_);
  if (apply_) apply_(working_, true);
  EndModeless();
}

void CLCGraphSettingsDlg::OnCancel() {
  // New ranges are requested as well, because a live change may have rescaled the axes since the
  // window opened.
  working_ = backup_;
  if (apply_) apply_(working_, true);
  EndModeless();
}
