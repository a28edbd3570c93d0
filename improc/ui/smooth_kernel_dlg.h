#pragma once
// CSmoothKernelDlg: the "Calibration Kernel" window (template 400): the pseudo-flat smoothing
// of the viewer's current frame, previewed as the tracked layer; the set is not changed.

#include "foundation/ui/my_dialog.h"
#include "improc/smooth_kernel_settings.h"

class CSkyloomDlg;
class ViewerEditHost;

class CSmoothKernelDlg : public CMyDialog {
 public:
  // The viewer's defaults before the settings file is read.
  CSmoothKernelDlg(CSkyloomDlg* main, ViewerEditHost* host, const SmoothKernelSettings& initial,
                   platform::ui::CWnd* parent);

  const SmoothKernelSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  // "Update" (1434): the edits read and saved, then the preview.
  void OnUpdate();

 private:
  void Preview();

  CSkyloomDlg* main_;
  ViewerEditHost* host_;
  SmoothKernelSettings settings_;
};
