/*
 * Loads the session's G slope into an edit box and, on OK, stores the typed value, has the
 * lightcurve window redo its H-G correction, then rewrites the open file and the auto-save file. A
 * rejected value or a closed photometry window ends OnOK before the session is touched and leaves
 * this window open.
 */
#include "lightcurves/ui/modify_g_value_dlg.h"

#include <cstdlib>

#include "foundation/printf_text.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "photometry/photometry_files.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"

CModifyGValueDlg::CModifyGValueDlg(CLightcurveDlg& lightcurve, platform::ui::CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), lightcurve_(lightcurve) {
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
}

bool CModifyGValueDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (lightcurve_.Photometry().IsWindow())
    g_ = lightcurve_.Photometry().Session().objectData.gSlope;
  SetDlgItemText(kValue, PrintfText("%.3f", g_));
  return true;
}

void CModifyGValueDlg::OnOK() {
  std::string text = GetDlgItemText(kValue);
  if (text.size() > 255) text.resize(255);
  g_ = std::atof(text.c_str());
  // The negated test also refuses NaN, and text without a number parses as 0 and is refused too.
  if (!(g_ >= 1e-5)) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a G value", "Error", platform::MB_OK);
    return;
  }
  CPhotometryDlg& photometry = lightcurve_.Photometry();
  if (!photometry.IsWindow()) {
    platform::MessageBox(GetSafeHwnd(), "Photometry window is not open", "Error", platform::MB_OK);
    return;
  }
  PhotometrySession& session = photometry.Session();
  session.objectData.gSlope = g_;
  lightcurve_.ApplyHGCorrection();
  const PhoLoadResult resaved = ResaveOpenFile(session);
  // A failed rewrite is reported but stops neither the auto-save nor the closing.
  if (!resaved.ok) platform::MessageBox(GetSafeHwnd(), resaved.error, "Error", platform::MB_OK);
  AutoSaveSession(session);
  EndModeless();
}
