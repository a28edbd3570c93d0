#pragma once
// CLineFixerDlg: the modeless "Line Fix" window (template 772) over the line fixer's settings,
// with a preview on the image viewer's frame.

#include "foundation/ui/my_dialog.h"
#include "improc/line_fixer_settings.h"

class CSkyloomDlg;
class LineFixerPreview;

class CLineFixerDlg : public CMyDialog {
 public:
  explicit CLineFixerDlg(CSkyloomDlg* main);

  // The viewer's Line Fix command: enables Refresh Preview and Revert over the viewer, which
  // must outlive the window or call this again with nullptr.
  void EnablePreview(LineFixerPreview* viewer);

  const LineFixerSettings& Settings() const { return settings_; }

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowChecks();
  void ShowSettings();
  void Toggle(bool LineFixerSettings::*flag);
  void ReadAndSave();
  void OnLoadDefaults();
  void OnUniqueToObservatory();
  void OnRefreshPreview();
  void OnRevert();

  LineFixerSettings settings_;
  bool perObservatory_ = false;
  LineFixerPreview* viewer_ = nullptr;
};
