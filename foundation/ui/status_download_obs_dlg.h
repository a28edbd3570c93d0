#pragma once
// CStatusDownloadObsDlg: progress of observation downloads (template 442). The download sends
// the window's own status message (32820): wParam 0 bar percent, 1 label text, 2 current
// count, 3 total count; the caption shows "label [current/total]".

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/ui/my_dialog.h"

class CStatusDownloadObsDlg : public CMyDialog {
 public:
  static constexpr unsigned kStatusMessage = 32820;

  explicit CStatusDownloadObsDlg(platform::ui::CWnd* parent);

  bool IsAbortRequested() const { return abort_; }
  const std::string& Label() const { return label_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  platform::LRESULT OnDownloadStatus(platform::Message& message);
  void SetLabel(const std::string& text);
  void UpdateCaption();

  std::string label_;
  std::int32_t current_ = 0;
  std::int32_t total_ = 1;
  std::atomic<bool> abort_ = false;
  platform::ui::CProgressCtrl progress_;
};
