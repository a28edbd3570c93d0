/*
 * Edits the legend options in working_ and passes each change to the lightcurve through
 * ApplyToLightcurve. Show goes the other way, from the record to the controls. The window keeps no
 * backup: OnCancel reads the file again, so what it returns to is the last saved record.
 */
#include "lightcurves/ui/legend_options_dlg.h"

using namespace platform::ui;

namespace {

// The position in this list is the stored dateFormat, so reordering the rows would change the
// meaning of saved files; 7, for example, is the last row.
constexpr const char* kFormats[] = {"Start YYYY/MM/DD",
                                    "Start MM/DD",
                                    "Start HH:MM",
                                    "Start HH:MM:SS",
                                    "Start MM/DD HH:MM",
                                    "Start MM/DD HH:MM - Stop MM/DD HH:MM",
                                    "Start HH:MM - Stop HH:MM",
                                    "Start HH:MM:SS - Stop HH:MM:SS"};

}  // namespace

CLightcurveLegendOptionsDlg::CLightcurveLegendOptionsDlg(CWnd* parent, Apply apply)
    : CMyDialog(0x1FFFF, kTemplate, parent), apply_(std::move(apply)) {
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  AddNotifyHandler(kFormat, CBN_SELCHANGE, [this] {
    working_.dateFormat = formats_.GetCurSel();
    ApplyToLightcurve();
  });
  AddCommandHandler(kSetNumber, [this] {
    working_.setNumberFirst = !working_.setNumberFirst;
    ApplyToLightcurve();
    Show();
  });
  AddCommandHandler(kUt, [this] {
    working_.appendUt = !working_.appendUt;
    ApplyToLightcurve();
    Show();
  });
  // Nothing is written to the file here, so Cancel can still bring the saved options back after a
  // revert.
  AddCommandHandler(kRevert, [this] {
    working_ = LightcurveLegendOptions{};
    Show();
    ApplyToLightcurve();
  });
}

void CLightcurveLegendOptionsDlg::DoDataExchange() {
  BindControl(kFormat, formats_);
}

bool CLightcurveLegendOptionsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // The record must be loaded before Show selects a row, and the rows must be added before that
  // too.
  LoadLegendOptions(working_);
  for (const char* f : kFormats) formats_.AddString(f);
  Show();
  return true;
}

void CLightcurveLegendOptionsDlg::Show() {
  formats_.SetCurSel(working_.dateFormat);
  CheckDlgButton(kSetNumber, working_.setNumberFirst);
  CheckDlgButton(kUt, working_.appendUt);
}

void CLightcurveLegendOptionsDlg::ApplyToLightcurve() {
  if (apply_) apply_(working_);
}

void CLightcurveLegendOptionsDlg::OnOK() {
  SaveLegendOptions(working_);
  EndModeless();
}

void CLightcurveLegendOptionsDlg::OnCancel() {
  // Starting from the defaults clears the edits of this session before the load, so they cannot
  // survive in the record.
  working_ = LightcurveLegendOptions{};
  LoadLegendOptions(working_);
  ApplyToLightcurve();
  EndModeless();
}
