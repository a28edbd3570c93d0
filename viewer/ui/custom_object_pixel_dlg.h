#pragma once
// CCustomObjectPixelDlg: the modal "Location" window (template 195). It asks for an image
// pixel and offers the last one again next time.

#include "foundation/ui/my_dialog.h"
#include "viewer/custom_object_settings.h"

constexpr int kCustomObjectPixelTemplate = 195;

class CCustomObjectPixelDlg : public CMyDialog {
 public:
  explicit CCustomObjectPixelDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // After OK: the pixel.
  const CustomObjectPixel& Pixel() const { return pixel_; }

 private:
  void OnOk();  // 1002

  CustomObjectPixel pixel_;
};
