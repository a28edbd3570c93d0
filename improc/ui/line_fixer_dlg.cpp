#include "improc/ui/line_fixer_dlg.h"

#include <vector>

#include "foundation/paths.h"
#include "improc/line_fixer.h"
#include "improc/ui/line_fixer_preview.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 772;
constexpr int kPlacementVersionLineFixer = 0x20000;
constexpr int kFixHorizontalCheck = 1867;
constexpr int kFixVerticalCheck = 1868;
constexpr int kCompareMaxCheck = 1869;
constexpr int kCompareMinCheck = 1870;
constexpr int kFirstOrderCheck = 1871;
constexpr int kPassesEdit = 1238;
constexpr int kWindowSizeEdit = 1324;
constexpr int kAduOffsetEdit = 1325;
constexpr int kObservatoryCheck = 1205;
constexpr int kRefreshPreviewButton = 1124;
constexpr int kRevertButton = 1130;
constexpr int kSaveButton = 1638;
constexpr int kDefaultsButton = 1479;
constexpr int kOkButton = 1002;

struct FlagCheck {
  int id;
  bool LineFixerSettings::*flag;
};

constexpr FlagCheck kFlagChecks[] = {
    {kFixHorizontalCheck, &LineFixerSettings::fixHorizontal},
    {kFixVerticalCheck, &LineFixerSettings::fixVertical},
    {kCompareMaxCheck, &LineFixerSettings::compareMax},
    {kCompareMinCheck, &LineFixerSettings::compareMin},
    {kFirstOrderCheck, &LineFixerSettings::firstOrder},
};

}  // namespace

CLineFixerDlg::CLineFixerDlg(CSkyloomDlg* main)
    : CMyDialog(kPlacementVersionLineFixer, kTemplate, MainWindowOf(main)) {
  for (const FlagCheck& check : kFlagChecks)
    AddCommandHandler(check.id, [this, flag = check.flag] { Toggle(flag); });
  AddCommandHandler(kObservatoryCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kSaveButton, [this] { ReadAndSave(); });
  AddCommandHandler(kDefaultsButton, [this] { OnLoadDefaults(); });
  AddCommandHandler(kRefreshPreviewButton, [this] { OnRefreshPreview(); });
  AddCommandHandler(kRevertButton, [this] { OnRevert(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CLineFixerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  perObservatory_ = ReadObsFlag(kLineFixerSettingsFile) != 0;
  CheckDlgButton(kObservatoryCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
  LoadLineFixerSettings(settings_);
  ShowSettings();
  EnablePreview(nullptr);
  return true;
}

void CLineFixerDlg::EnablePreview(LineFixerPreview* viewer) {
  viewer_ = viewer;
  for (int id : {kRefreshPreviewButton, kRevertButton})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(viewer != nullptr);
}

void CLineFixerDlg::ShowChecks() {
  for (const FlagCheck& check : kFlagChecks)
    CheckDlgButton(check.id, settings_.*check.flag ? BST_CHECKED : BST_UNCHECKED);
}

void CLineFixerDlg::ShowSettings() {
  ShowChecks();
  SetDlgItemInt(kPassesEdit, settings_.passes);
  SetDlgItemInt(kWindowSizeEdit, settings_.windowSize);
  SetDlgItemInt(kAduOffsetEdit, settings_.aduOffset);
}

void CLineFixerDlg::Toggle(bool LineFixerSettings::*flag) {
  settings_.*flag = !(settings_.*flag);
  ShowChecks();
}

void CLineFixerDlg::ReadAndSave() {
  settings_.passes = GetDlgItemInt(kPassesEdit);
  settings_.windowSize = GetDlgItemInt(kWindowSizeEdit);
  settings_.aduOffset = GetDlgItemInt(kAduOffsetEdit);
  if (SaveLineFixerSettings(false, settings_)) SaveLineFixerSettings(true, settings_);
}

void CLineFixerDlg::OnLoadDefaults() {
  settings_ = {};
  ShowSettings();
}

void CLineFixerDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kLineFixerSettingsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kObservatoryCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CLineFixerDlg::OnOK() {
  ReadAndSave();
  CMyDialog::OnOK();
}

void CLineFixerDlg::OnRefreshPreview() {
  ReadAndSave();
  if (!viewer_) return;
  std::optional<PreviewFrame> frame = viewer_->ShownFrame();
  if (!frame) return;
  // The preview runs with what the file now holds.
  LineFixerSettings stored;
  LoadLineFixerSettings(stored);
  std::vector<std::uint16_t> result(frame->pixels.size(), 0);
  FixRowsThenColumns(stored, frame->pixels, result, frame->width, frame->height);
  viewer_->ShowZeroMotionImage(frame->pixels);
}

void CLineFixerDlg::OnRevert() {
  if (viewer_) viewer_->RevertPreview();
}
