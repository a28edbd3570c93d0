#include "viewer/ui/transform_display_dlg.h"

#include <cstdio>
#include <string>

#include "foundation/number_text.h"
#include "foundation/paths.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 549;
constexpr int kPlacementVersionTransform = 0x20000;
constexpr int kFlipHorizontalCheck = 1204;
constexpr int kFlipVerticalCheck = 1205;
constexpr int kRotateCheck = 1206;
constexpr int kNorthUpRadio = 1466;
constexpr int kCustomRadio = 1424;
constexpr int kAngleEdit = 1324;
constexpr int kDegreesLabel = 1631;
constexpr int kObservatoryCheck = 1867;
constexpr int kDefaultsButton = 1130;
constexpr int kCloseButton = 1632;
constexpr int kSaveTimer = 48;
constexpr int kSaveDelayMs = 500;
constexpr std::size_t kMaxAngleChars = 255;

struct FlagCheck {
  int id;
  std::uint8_t TransformDisplaySettings::*flag;
};

constexpr FlagCheck kFlagChecks[] = {
    {kFlipHorizontalCheck, &TransformDisplaySettings::flipHorizontal},
    {kFlipVerticalCheck, &TransformDisplaySettings::flipVertical},
    {kRotateCheck, &TransformDisplaySettings::rotate},
};

struct AngleStep {
  int id;
  double step;
};

constexpr AngleStep kAngleSteps[] = {{1012, -15.0}, {1011, -5.0}, {1634, 5.0}, {1010, 15.0}};
constexpr int kZeroButton = 1633;

}  // namespace

CTransformDisplayDlg::CTransformDisplayDlg(CWnd* viewer, ApplyHandler apply)
    : CMyDialog(kPlacementVersionTransform, kTemplate, viewer), apply_(std::move(apply)) {
  for (const FlagCheck& check : kFlagChecks)
    AddCommandHandler(check.id, [this, flag = check.flag] { ToggleFlag(flag); });
  AddCommandHandler(kNorthUpRadio, [this] { SetMode(kRotateNorthUp); });
  AddCommandHandler(kCustomRadio, [this] { SetMode(kRotateCustomAngle); });
  AddNotifyHandler(kAngleEdit, EN_CHANGE, [this] { OnAngleEdited(); });
  for (const AngleStep& s : kAngleSteps)
    AddCommandHandler(
        s.id, [this, step = s.step] { SetAngle(StepCustomAngle(settings_.customAngle, step)); });
  AddCommandHandler(kZeroButton, [this] { SetAngle(0.0); });
  AddCommandHandler(kDefaultsButton, [this] { OnLoadDefaults(); });
  AddCommandHandler(kObservatoryCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kCloseButton, [this] { OnCloseButton(); });
}

CTransformDisplayDlg::~CTransformDisplayDlg() {
  if (savePending_) Save();
}

bool CTransformDisplayDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  perObservatory_ = ReadObsFlag(kTransformDisplayFile) != 0;
  CheckDlgButton(kObservatoryCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
  ReadTransformDisplaySettings(settings_);
  UpdateControls();
  ShowAngle();
  return true;
}

void CTransformDisplayDlg::UpdateControls() {
  for (const FlagCheck& check : kFlagChecks)
    CheckDlgButton(check.id, settings_.*check.flag ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kNorthUpRadio, settings_.rotationMode == kRotateNorthUp);
  CheckDlgButton(kCustomRadio, settings_.rotationMode == kRotateCustomAngle);
  const bool rotating = settings_.rotate != 0;
  const bool custom = rotating && settings_.rotationMode == kRotateCustomAngle;
  for (auto [id, enabled] : {std::pair{kNorthUpRadio, rotating}, std::pair{kCustomRadio, rotating},
                             std::pair{kAngleEdit, custom}, std::pair{kDegreesLabel, custom}})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enabled);
}

void CTransformDisplayDlg::ShowAngle() {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", settings_.customAngle);
  // Showing the angle is not an edit of it.
  showingAngle_ = true;
  SetDlgItemText(kAngleEdit, text);
  showingAngle_ = false;
}

void CTransformDisplayDlg::Changed() {
  if (apply_) apply_(settings_);
  savePending_ = true;
  SetTimer(kSaveTimer, kSaveDelayMs);
}

void CTransformDisplayDlg::Save() {
  savePending_ = false;
  SaveTransformDisplaySettings(settings_);
}

void CTransformDisplayDlg::OnTimer(int id) {
  if (id != kSaveTimer) {
    CMyDialog::OnTimer(id);
    return;
  }
  KillTimer(id);
  Save();
}

void CTransformDisplayDlg::OnDestroy() {
  KillTimer(kSaveTimer);
  if (savePending_) Save();
  CMyDialog::OnDestroy();
}

void CTransformDisplayDlg::ToggleFlag(std::uint8_t TransformDisplaySettings::*flag) {
  settings_.*flag = settings_.*flag ? 0 : 1;
  UpdateControls();
  Changed();
}

void CTransformDisplayDlg::SetMode(std::int32_t mode) {
  settings_.rotationMode = mode;
  UpdateControls();
  Changed();
}

void CTransformDisplayDlg::OnAngleEdited() {
  if (showingAngle_) return;
  const std::string text = GetDlgItemText(kAngleEdit);
  settings_.customAngle = ReadLeadingDouble(std::string_view(text).substr(0, kMaxAngleChars));
  Changed();
}

void CTransformDisplayDlg::SetAngle(double angle) {
  settings_.customAngle = angle;
  ShowAngle();
  Changed();
}

void CTransformDisplayDlg::OnLoadDefaults() {
  settings_ = {};
  UpdateControls();
  ShowAngle();
  Changed();
}

void CTransformDisplayDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kTransformDisplayFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kObservatoryCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CTransformDisplayDlg::OnCloseButton() {
  KillTimer(kSaveTimer);
  Save();
  CMyDialog::OnOK();
}
