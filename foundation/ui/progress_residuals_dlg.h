#pragma once
// CProgressResidualsDlg: progress of the residual downloads and quality analysis
// (template 311). ShowCount may be called from the worker.

#include <atomic>

#include "foundation/ui/my_dialog.h"

class CProgressResidualsDlg : public CMyDialog {
 public:
  explicit CProgressResidualsDlg(platform::ui::CWnd* parent);

  // Bar 0..count at min(index, count), text "index + 1/count".
  void ShowCount(int index, int count);
  bool IsCancelled() const { return cancelled_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  void OnCancelButton();

  std::atomic<bool> cancelled_ = false;
  platform::ui::CProgressCtrl progress_;
};
