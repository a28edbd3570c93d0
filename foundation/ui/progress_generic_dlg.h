#pragma once
// CProgressGenericDlg: the progress bar any engine drives through the main window's progress
// message (template 333). Abort only sets a flag the worker reads between steps.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "foundation/ui/my_dialog.h"

class CProgressGenericDlg : public CMyDialog {
 public:
  explicit CProgressGenericDlg(platform::ui::CWnd* parent);

  void SetRangeLow(std::int32_t minimum);
  void SetRangeHigh(std::int32_t maximum);
  // Text 1011 becomes "position/maximum"; with neverBack the position never decreases.
  void SetPosition(std::int32_t value, bool neverBack);
  void SetCaption(std::string_view text) { SetWindowText(text); }

  std::int32_t Position() const { return position_; }
  bool IsAbortRequested() const { return abort_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  void OnAbort() { abort_ = true; }

  std::int32_t position_ = 0;
  std::int32_t rangeMax_ = 100;
  std::int32_t rangeMin_ = 0;
  std::atomic<bool> abort_ = false;
  platform::ui::CProgressCtrl progress_;
};
