#include "improc/ui/resize_images_dlg.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 545;
constexpr int kPlacementVersionResize = 0x20003;
constexpr int kBinningCombo = 1361;
constexpr int kHorizontalCombo = 1362;
constexpr int kVerticalCombo = 1363;
constexpr int kPixelsRadio = 1646;
constexpr int kPercentRadio = 1647;
constexpr int kUniqueCheck = 1205;
constexpr int kDefaultsButton = 1130;
constexpr int kSaveButton = 1619;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;

struct EditField {
  int id;
  std::int32_t ResizeSettings::*field;
  int maximum;
  const char* refusal;
};
// In the order they are checked.
constexpr EditField kEditFields[] = {
    {1325, &ResizeSettings::width, 99999, "Desired width must be between 0 and 99999"},
    {1327, &ResizeSettings::height, 99999, "Desired height must be between 0 and 99999"},
    {1324, &ResizeSettings::cropTop, 90000, "Top crop must be between 0 and 90000"},
    {1326, &ResizeSettings::cropRight, 90000, "Right crop must be between 0 and 90000"},
    {1328, &ResizeSettings::cropBottom, 90000, "Bottom crop must be between 0 and 90000"},
    {1329, &ResizeSettings::cropLeft, 90000, "Left crop must be between 0 and 90000"},
};

// A decimal integer filling the whole text (blanks around it allowed).
std::optional<long long> WholeNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

CResizeImagesDlg::CResizeImagesDlg(CSkyloomDlg* main, bool settingsOnly)
    : CMyDialog(kPlacementVersionResize, kTemplate, MainWindowOf(main)),
      main_(main),
      settingsOnly_(settingsOnly) {
  const std::pair<int, std::int32_t ResizeSettings::*> combos[] = {
      {kBinningCombo, &ResizeSettings::binning},
      {kHorizontalCombo, &ResizeSettings::horizontalDivisions},
      {kVerticalCombo, &ResizeSettings::verticalDivisions}};
  for (const auto& [id, field] : combos) {
    AddNotifyHandler(id, CBN_SELCHANGE,
                     [this, id, field] { settings_.*field = Item<CComboBox>(id)->GetCurSel(); });
  }
  AddCommandHandler(kPixelsRadio, [this] { settings_.unitPercent = false; });
  AddCommandHandler(kPercentRadio, [this] { settings_.unitPercent = true; });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kDefaultsButton, [this] { OnLoadDefaults(); });
  AddCommandHandler(kSaveButton, [this] { OnSaveSettings(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CResizeImagesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (const char* text : {"1x1", "2x2", "3x3", "4x4"})
    Item<CComboBox>(kBinningCombo)->AddString(text);
  for (int id : {kHorizontalCombo, kVerticalCombo})
    for (const char* text : {"1", "2", "3", "4"}) Item<CComboBox>(id)->AddString(text);
  perObservatory_ = ReadObsFlag(kResizeSettingsFile) != 0;
  LoadResizeSettings(settings_);
  ShowRecord();
  return true;
}

void CResizeImagesDlg::ShowRecord() {
  for (const EditField& e : kEditFields) SetDlgItemInt(e.id, settings_.*e.field);
  Item<CComboBox>(kBinningCombo)->SetCurSel(settings_.binning);
  Item<CComboBox>(kHorizontalCombo)->SetCurSel(settings_.horizontalDivisions);
  Item<CComboBox>(kVerticalCombo)->SetCurSel(settings_.verticalDivisions);
  CheckRadioButton(kPixelsRadio, kPercentRadio,
                   settings_.unitPercent ? kPercentRadio : kPixelsRadio);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CResizeImagesDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kResizeSettingsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CResizeImagesDlg::OnLoadDefaults() {
  settings_ = ResizeSettings{};
  ShowRecord();
}

bool CResizeImagesDlg::TakeEditFields() {
  ResizeSettings taken = settings_;
  for (const EditField& e : kEditFields) {
    const std::optional<long long> value = WholeNumber(GetDlgItemText(e.id));
    if (!value || *value < 0 || *value > e.maximum) {
      platform::MessageBox(GetSafeHwnd(), e.refusal, "Error", platform::MB_OK);
      return false;
    }
    taken.*e.field = static_cast<std::int32_t>(*value);
  }
  settings_ = taken;
  return true;
}

bool CResizeImagesDlg::Save() {
  if (!TakeEditFields()) return false;
  if (SaveResizeSettings(false, settings_)) SaveResizeSettings(true, settings_);
  return true;
}

void CResizeImagesDlg::OnSaveSettings() {
  if (Save()) CMyDialog::OnOK();
}

void CResizeImagesDlg::OnOK() {
  if (!Save()) return;
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  const bool images =
      !settingsOnly_ && main && main->imageSet && !main->imageSet->RunEntries().empty();
  if (!settingsOnly_ && !images) {
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to resize images, please add "
                         "at least one image to the image list.",
                         "Info", platform::MB_OK);
  }
  CMyDialog::OnOK();
  // Last: starting the run may close this window for good.
  if (images) main->StartCalibration(2);
}
