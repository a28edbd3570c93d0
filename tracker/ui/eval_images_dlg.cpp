#include "tracker/ui/eval_images_dlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/number_text.h"
#include "imagemodel/image_set_port.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "shell/main_dialog.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 687;
constexpr int kPlacementVersionEvalImages = 0x20003;
constexpr int kThreadsCombo = 1361;
constexpr int kSaveButton = 1042;
constexpr int kDefaultsButton = 1838;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr int kEvalImagesRunMode = 19;
constexpr int kMaxThreads = 8;
constexpr std::size_t kMaxFieldText = 255;

using S = EvalImagesSettings;
struct EditField {
  int id;
  double S::*field;
  const char* format;
};
constexpr EditField kEdits[] = {
    {1324, &S::T1_PS, "%.2f"},      {1325, &S::T2_PS, "%.2f"}, {1326, &S::T1_SM, "%.0f"},
    {1327, &S::T2_SM, "%.0f"},      {1328, &S::T1_IS, "%.2f"}, {1329, &S::T2_IS, "%.2f"},
    {1330, &S::Target_SNR, "%.2f"},
};

struct CheckField {
  int id;
  bool S::*flag;
};
constexpr CheckField kChecks[] = {
    {1204, &S::Update_FITS_Header}, {1205, &S::Allow_Abort}, {1356, &S::Abort_PS},
    {1357, &S::Abort_SM},           {1358, &S::Abort_IS},
};
constexpr int kAbortChecks[] = {1356, 1357, 1358};

std::string Format(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

int SystemProcessors() {
  return platform::UsableCpuCount();
}

}  // namespace

CEvalImagesDlg::CEvalImagesDlg(CSkyloomDlg* main, int processors)
    : CMyDialog(kPlacementVersionEvalImages, kTemplate, MainWindowOf(main)),
      main_(main),
      processors_(std::min(processors > 0 ? processors : SystemProcessors(), kMaxThreads)) {
  AddNotifyHandler(kThreadsCombo, CBN_SELCHANGE,
                   [this] { settings_.numThreads = threads_.GetCurSel() + 1; });
  for (const CheckField& c : kChecks) AddCommandHandler(c.id, [this, c] { OnCheck(c.flag); });
  AddCommandHandler(kSaveButton, [this] {
    Save();
    CMyDialog::OnOK();
  });
  AddCommandHandler(kDefaultsButton, [this] { OnRestoreDefaults(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

void CEvalImagesDlg::DoDataExchange() {
  BindControl(kThreadsCombo, threads_);
}

bool CEvalImagesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadEvalImagesSettings();
  Fill();
  return true;
}

void CEvalImagesDlg::Fill() {
  threads_.ResetContent();
  for (int n = 1; n <= processors_; ++n) threads_.AddString(std::to_string(n));
  // A stored count above the list shows its last item and stays as stored until a pick.
  threads_.SetCurSel(std::min(processors_, settings_.numThreads) - 1);
  for (const EditField& e : kEdits) SetDlgItemText(e.id, Format(e.format, settings_.*e.field));
  ShowChecks();
}

void CEvalImagesDlg::ShowChecks() {
  for (const CheckField& c : kChecks)
    CheckDlgButton(c.id, settings_.*c.flag ? BST_CHECKED : BST_UNCHECKED);
  for (int id : kAbortChecks)
    if (CWnd* check = GetDlgItem(id)) check->EnableWindow(settings_.Allow_Abort);
}

void CEvalImagesDlg::OnCheck(bool S::*flag) {
  settings_.*flag = !(settings_.*flag);
  ShowChecks();
}

void CEvalImagesDlg::OnRestoreDefaults() {
  settings_ = EvalImagesSettings{};
  Fill();
}

void CEvalImagesDlg::Save() {
  for (const EditField& e : kEdits)
    settings_.*e.field = ReadLeadingDouble(GetDlgItemText(e.id).substr(0, kMaxFieldText));
  SaveEvalImagesSettings(settings_);
}

void CEvalImagesDlg::OnOK() {
  Save();
  if (settingsOnly_) return CMyDialog::OnOK();
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  if (!main || !main->imageSet || main->imageSet->RunEntries().empty()) {
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to perform evaluation, "
                         "please add at least one image to the list.",
                         "Info", platform::MB_OK);
    return CMyDialog::OnCancel();
  }
  if (main->IsBusy()) return;
  main->runMode = kEvalImagesRunMode;
  main->StartProcessing();
}
