#pragma once
// CProgressVizierDlg: progress of catalog-star downloads (template 287), driven through the
// main window's message; Cancel sets the flag the download polls.

#include <atomic>
#include <string_view>

#include "foundation/ui/my_dialog.h"

class CProgressVizierDlg : public CMyDialog {
 public:
  explicit CProgressVizierDlg(platform::ui::CWnd* parent);

  void SetStatusText(std::string_view text);
  // An open message to the existing window starts it over.
  void ClearCancel() { cancelled_ = false; }
  bool IsCancelled() const { return cancelled_; }

 private:
  std::atomic<bool> cancelled_ = false;
};
