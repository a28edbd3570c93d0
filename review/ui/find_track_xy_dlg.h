#pragma once
// CFindTrackXYDlg: the modal "Find Track by XY" window (template 781). It asks for an image
// number and a pixel and remembers them.

#include "foundation/ui/my_dialog.h"
#include "review/find_track_settings.h"

constexpr int kFindTrackXYTemplate = 781;

class CFindTrackXYDlg : public CMyDialog {
 public:
  explicit CFindTrackXYDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  // After OK: the image number and pixel.
  const review::FindTrackXYSettings& Result() const { return settings_; }

 private:
  void ApplyFields();  // 1002

  review::FindTrackXYSettings settings_;
};
