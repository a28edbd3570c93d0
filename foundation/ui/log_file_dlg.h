#pragma once
// CLogFileDlg: a resizable pane showing a worker node's log file (template 234).

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

class CLogFileDlg : public CBaseDialog {
 public:
  explicit CLogFileDlg(platform::ui::CWnd* parent);

  // Shows the block up to its first NUL, replacing any earlier text.
  void ShowText(std::string_view block);
  const std::optional<std::string>& Text() const { return text_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  std::optional<std::string> text_;
  CMyRichEditCtrl pane_;
};
