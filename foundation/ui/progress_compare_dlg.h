#pragma once
// CProgressCompareDlg: progress of comparing tracks with the orbit database (template 165),
// created by its constructor. ShowPercent may be called from the owner's worker.

#include <atomic>

#include "foundation/ui/my_dialog.h"

class CProgressCompareDlg : public CMyDialog {
 public:
  explicit CProgressCompareDlg(platform::ui::CWnd* owner);

  void ShowPercent(int percent);
  bool IsCancelled() const { return cancelled_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  std::atomic<bool> cancelled_ = false;
  platform::ui::CProgressCtrl progress_;
};
