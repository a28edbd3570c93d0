#include "astrometry/ui/align_images_dlg.h"

#include <algorithm>
#include <string>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 242;
constexpr int kThreadsCombo = 1361;
constexpr int kInterpolationCombo = 1532;
constexpr int kModeCombo = 1533;
constexpr int kDownsampleCombo = 1534;
constexpr int kDownsampleLabel = 1890;
constexpr int kDownsampleNote = 1889;
constexpr int kDistortionCheck = 1205;
constexpr int kUniqueCheck = 1867;
constexpr int kSaveButton = 1619;
constexpr int kDefaultsButton = 1478;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr unsigned kMsgCloseAsOk = 32816;
constexpr const char* kInterpolations[] = {"Bilinear", "Bicubic", "Lanczos-3"};
constexpr int kMaxDownsample = 8;

int ProcessorCount() {
  return platform::UsableCpuCount();
}

}  // namespace

CAlignImagesDlg::CAlignImagesDlg(CSkyloomDlg* main, bool settingsOnly)
    : CMyDialog(kPlacementVersionAlign, kTemplate, MainWindowOf(main)),
      main_(main),
      settingsOnly_(settingsOnly) {
  AddNotifyHandler(kThreadsCombo, CBN_SELCHANGE,
                   [this] { settings_.threads = Item<CComboBox>(kThreadsCombo)->GetCurSel() + 1; });
  AddNotifyHandler(kInterpolationCombo, CBN_SELCHANGE, [this] {
    settings_.interpolation =
        kInterpolationBilinear + Item<CComboBox>(kInterpolationCombo)->GetCurSel();
  });
  AddNotifyHandler(kModeCombo, CBN_SELCHANGE, [this] {
    settings_.method =
        Item<CComboBox>(kModeCombo)->GetCurSel() == 0 ? kAlignStarMatch : kAlignWcsMatch;
    UpdateModeControls();
  });
  AddNotifyHandler(kDownsampleCombo, CBN_SELCHANGE, [this] {
    settings_.downsample = Item<CComboBox>(kDownsampleCombo)->GetCurSel();
  });
  AddCommandHandler(kDistortionCheck, [this] { OnToggleDistortion(); });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kDefaultsButton, [this] {
    AlignSettings::SetDefaults(settings_);
    FillControls();
  });
  AddCommandHandler(kSaveButton, [this] {
    if (CheckEngine() && SaveBoth()) CMyDialog::OnOK();
  });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddMessageHandler(kMsgCloseAsOk, [this](platform::Message&) -> platform::LRESULT {
    CMyDialog::OnOK();
    return 0;
  });
}

bool CAlignImagesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  perObservatory_ = ReadObsFlag(kAlignSettingsFile) != 0;
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
  LoadAlignSettings(settings_);  // without a file the defaults are shown
  FillControls();
  return true;
}

void CAlignImagesDlg::FillControls() {
  const int processors = ProcessorCount();
  auto* threads = Item<CComboBox>(kThreadsCombo);
  threads->ResetContent();
  for (int n = 1; n <= processors; ++n) threads->AddString(std::to_string(n));
  settings_.threads = std::min(settings_.threads, processors);
  threads->SetCurSel(settings_.threads - 1);

  auto* interpolation = Item<CComboBox>(kInterpolationCombo);
  interpolation->ResetContent();
  for (const char* text : kInterpolations) interpolation->AddString(text);
  interpolation->SetCurSel(settings_.interpolation - kInterpolationBilinear);

  auto* mode = Item<CComboBox>(kModeCombo);
  mode->ResetContent();
  mode->AddString("Star match");
  mode->AddString("WCS match");
  mode->SetCurSel(settings_.method == kAlignStarMatch ? 0 : 1);

  auto* downsample = Item<CComboBox>(kDownsampleCombo);
  downsample->ResetContent();
  downsample->AddString("Auto");
  for (int n = 1; n <= kMaxDownsample; ++n) downsample->AddString(std::to_string(n));
  downsample->SetCurSel(std::min(settings_.downsample, kMaxDownsample));
  UpdateModeControls();
}

void CAlignImagesDlg::UpdateModeControls() {
  const bool starMatch = settings_.method == kAlignStarMatch;
  for (int id : {kDownsampleLabel, kDownsampleCombo, kDownsampleNote, kDistortionCheck})
    GetDlgItem(id)->EnableWindow(starMatch);
  // WCS match always corrects distortion.
  const bool checked = !starMatch || settings_.distortion;
  CheckDlgButton(kDistortionCheck, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CAlignImagesDlg::CheckEngine() const {
  return settings_.engine == kAlignInternalEngine;
}

bool CAlignImagesDlg::SaveBoth() {
  if (!SaveAlignSettings(false, settings_)) {
    platform::MessageBox(GetSafeHwnd(), "Failed to save settings", "Error", platform::MB_OK);
    return false;
  }
  SaveAlignSettings(true, settings_);
  return true;
}

void CAlignImagesDlg::OnToggleDistortion() {
  settings_.distortion = !settings_.distortion;
  CheckDlgButton(kDistortionCheck, settings_.distortion ? BST_CHECKED : BST_UNCHECKED);
}

void CAlignImagesDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kAlignSettingsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CAlignImagesDlg::OnOK() {
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  if (!main || !main->imageSet || !CheckEngine()) return;
  if (!SaveBoth()) return;
  if (settingsOnly_) {
    CMyDialog::OnOK();
    return;
  }
  if (main->imageSet->RunEntries().size() > 1) {
    main->StartAlignment();
    return;
  }
  platform::MessageBox(GetSafeHwnd(),
                       "Settings saved OK\r\nIf you were intending to perform alignment, please "
                       "add at least two images to the image list.",
                       "Info", platform::MB_OK);
  OnCancel();
}
