/*
 * Shows appended log lines in one rich edit pane and keeps a plain copy of them for Text().
 */
#include "cluster/ui/connection_log_dlg.h"

namespace {

constexpr int kTemplate = 228;
constexpr int kConnectionLogPlacement = 0x20000;
constexpr int kPane = 1246;

}  // namespace

CConnectionLogDlg::CConnectionLogDlg(platform::ui::CWnd* parent)
    : CBaseDialog(kConnectionLogPlacement, kTemplate, parent) {}

void CConnectionLogDlg::DoDataExchange() {
  BindControl(kPane, pane_);
}

bool CConnectionLogDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kPane, 0, 0, 100, 100);
  return true;
}

void CConnectionLogDlg::AppendLine(std::string_view line) {
  // The line end is added here for the copy, and the control gets the bare line.
  text_ += std::string(line) + "\r\n";
  AppendRichEditLine(&pane_, line);
}
