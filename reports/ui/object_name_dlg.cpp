#include "reports/ui/object_name_dlg.h"

#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 645;
constexpr int kNameEdit = 1324;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr std::size_t kMostNameChars = 255;

}  // namespace

CObjectNameDlg::CObjectNameDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CObjectNameDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetDlgItemText(kNameEdit, name);
  return true;
}

void CObjectNameDlg::OnOK() {
  const std::string text = GetDlgItemText(kNameEdit).substr(0, kMostNameChars);
  if (text.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify an object name", "Error", platform::MB_OK);
    return;
  }
  name = text;
  CMyDialog::OnOK();
}
