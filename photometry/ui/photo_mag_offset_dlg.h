#pragma once
// CPhotoMagOffsetDlg: "Apply Magnitude Offset" (template 482). A slider from -5 to +5 and an edit
// that set the offset of the sets selected in the Photometry Sets window, live.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_slider_ctrl.h"

class CPhotoMagOffsetDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 482;
  static constexpr int kEdit = 1324, kSlider = 1223;

  // apply: gives the offset to the sets selected at that moment.
  CPhotoMagOffsetDlg(platform::ui::CWnd* parent, std::function<void(double)> apply);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnOK() override;

  double Offset() const { return offset_; }
  void OnSliderDoubleClick();
  void OnEditKeyUp();

 private:
  void ShowOffset();
  int SliderPosition() const;

  std::function<void(double)> apply_;
  double offset_ = 0.0;
  CMyEdit edit_;
  CMySliderCtrl slider_;
};
