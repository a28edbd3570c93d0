#pragma once
// CConnectionLogDlg: the "Connection Log" window (template 228): every stamped line of the
// cluster's requests, and in a worker node of its server. The lines reach the file through
// NodeLog; the window only shows them.

#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"

// Posted to the main window with a stamped log line as its text.
constexpr unsigned MSG_NODE_LOG = 32778;

class CConnectionLogDlg : public CBaseDialog {
 public:
  explicit CConnectionLogDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  void DoDataExchange() override;
  // The line and "\r\n" at the end, scrolled into view.
  void AppendLine(std::string_view line);
  std::string Text() const { return text_; }

 private:
  CMyRichEditCtrl pane_;
  std::string text_;
};
