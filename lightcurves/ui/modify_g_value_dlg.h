#pragma once
// CModifyGValueDlg: the "Modify G Value" window (template 616): the G slope of the H-G phase
// function in the photometry's object data; "Save" recomputes the reduced magnitudes, writes the
// open .pho file again with its own sets and the auto-save file.

#include "foundation/ui/my_dialog.h"

class CLightcurveDlg;

class CModifyGValueDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 616, kValue = 1324;

  CModifyGValueDlg(CLightcurveDlg& lightcurve, platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  double G() const { return g_; }

 private:
  CLightcurveDlg& lightcurve_;
  double g_ = 0.15;
};
