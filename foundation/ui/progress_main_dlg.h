#pragma once
// CProgressMainDlg: the status window every processing run updates (template 390). The
// status and bar updates may be called from a worker thread; the widget work runs on the
// main thread.

#include <string_view>

#include "foundation/ui/base_dialog.h"

class CProgressMainDlg : public CBaseDialog {
 public:
  explicit CProgressMainDlg(platform::ui::CWnd* parent);

  // Greys Pause and Cancel, bar 0 of 0..100, text "Ready".
  void ResetStatus();
  // A run starts: Cancel, and for tracker runs Pause, become usable.
  void EnableRunButtons(bool withPause);
  void SetProgressRange(int low, int high);
  void SetProgressPos(int position);
  void ShowActiveObservatory();
  void ShowComputeDevice();
  bool IsDeviceShown() const { return deviceShown_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  void OnPause();
  void EndPause();
  void OnCancelButton();
  void RaiseOrHide();

  bool deviceShown_ = false;
  platform::ui::CProgressCtrl progress_;
};

// Text 1011 of window becomes "text (index + 1/total)"; safe from a worker thread.
void SetProgressStatus(platform::ui::CDialog* window, int index, int total, std::string_view text);
