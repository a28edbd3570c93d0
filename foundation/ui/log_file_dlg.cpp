/*
 * Binds the log pane, anchors it so that it follows the window's size, and fills it from a block
 * that may hold bytes after a NUL.
 */
#include "foundation/ui/log_file_dlg.h"

namespace {

constexpr int kPlacementVersionLogFile = 0x20000;
constexpr int kTemplate = 234;
constexpr int kPane = 1255;

}  // namespace

CLogFileDlg::CLogFileDlg(platform::ui::CWnd* parent)
    : CBaseDialog(kPlacementVersionLogFile, kTemplate, parent) {}

void CLogFileDlg::DoDataExchange() {
  BindControl(kPane, pane_);
}

bool CLogFileDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kPane, 0, 0, 100, 100);
  return true;
}

void CLogFileDlg::ShowText(std::string_view block) {
  // Without a NUL, find gives npos and substr keeps everything.
  text_ = std::string(block.substr(0, block.find('\0')));
  pane_.SetWindowText(*text_);
}
