#include "improc/ui/shuffle_dlg.h"

#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 538;
constexpr int kOk = 1002, kCancel = 1041;

}  // namespace

CShuffleDlg::CShuffleDlg(CSkyloomDlg* main, bool settingsOnly, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), main_(main), settingsOnly_(settingsOnly) {
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
}

void CShuffleDlg::OnOK() {
  if (settingsOnly_ || (main_ && main_->imageSet && main_->imageSet->RunEntries().size() > 1)) {
    CMyDialog::OnOK();
    return;
  }
  platform::MessageBox(GetSafeHwnd(),
                       "Settings saved OK\r\nIf you were intending to perform shuffle routine, "
                       "please add at least two images to the image list.",
                       "Info", platform::MB_OK);
  OnCancel();
}
