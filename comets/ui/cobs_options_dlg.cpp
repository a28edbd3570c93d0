/*
 * Edits a copy of the COBS options, which reaches storage only through OK. The button handlers
 * change options_ and call Show, which redraws every control from it. OnOk takes the two texts
 * back from the controls, checks them, saves and closes, while Cancel just destroys the window.
 */
#include "comets/ui/cobs_options_dlg.h"

#include "platform/message_box.h"

using namespace platform::ui;

CCOBSOptionsDlg::CCOBSOptionsDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kDefault, [this] {
    options_.tokenMode = 0;
    Show();
  });
  AddCommandHandler(kCustom, [this] {
    options_.tokenMode = 1;
    Show();
  });
  AddCommandHandler(kRestore, [this] {
    options_ = DefaultCobsOptions();
    Show();
  });
  AddCommandHandler(kOk, [this] { OnOk(); });
  AddCommandHandler(kCancel, [this] { DestroyWindow(); });
}

bool CCOBSOptionsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadCobsOptions(options_);
  Show();
  return true;
}

void CCOBSOptionsDlg::Show() {
  SetDlgItemText(kUrl, options_.url);
  SetDlgItemText(kToken, options_.customToken);
  // Any tokenMode other than 1 shows as the default choice, so exactly one of the two buttons is
  // checked.
  CheckDlgButton(kDefault, options_.tokenMode == 1 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kCustom, options_.tokenMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kToken)->EnableWindow(options_.tokenMode == 1);
}

void CCOBSOptionsDlg::OnOk() {
  options_.url = GetDlgItemText(kUrl).substr(0, kCobsTextChars);
  options_.customToken = GetDlgItemText(kToken).substr(0, kCobsTextChars);
  const auto error = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error");
  };
  if (options_.url.empty()) return error("Please specify a URL");
  // An empty token is refused only in mode 1; in mode 0 it is saved as it stands.
  if (options_.tokenMode == 1 && options_.customToken.empty())
    return error("Please specify a token");
  SaveCobsOptions(options_);
  DestroyWindow();
}
