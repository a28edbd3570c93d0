#pragma once
// CZeroApertureDlg: the "Zero Aperture Tool" (template 865) of the image viewer. "Create" makes
// one observation of the object at the view centre for each whole radius of the range, each
// measured with its own circular aperture.

#include "foundation/ui/my_dialog.h"
#include "photometry/zero_aperture.h"

class CZeroApertureDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 865;
  static constexpr int kMin = 1324, kMax = 1325, kCreate = 1857;

  CZeroApertureDlg(ZeroApertureMeasure measure, platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  // The number of observations made by the last "Create".
  int LastCount() const { return lastCount_; }

 private:
  void OnCreate();
  ZeroApertureMeasure measure_;
  ZeroApertureSettings settings_;
  int lastCount_ = 0;
};
