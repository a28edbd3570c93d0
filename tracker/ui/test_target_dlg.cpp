#include "tracker/ui/test_target_dlg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 536;
constexpr int kTestTargetPlacementVersion = 0x1ffff;
constexpr int kSpeedPaRadio = 1569;
constexpr int kPixelMovementRadio = 1570;
constexpr int kArcsecondsRadio = 1645;
constexpr int kPixelsRadio = 1646;
constexpr int kStreakCheck = 1204;
constexpr int kDefaultsButton = 1130;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr int kInjectionRunMode = 13;
constexpr int kSpeedPaControls[] = {1343, 1574, 1575, 1576, 1577, 1571, 1325};
constexpr int kPixelMovementControls[] = {1573, 1578, 1579, 1580, 1581, 1326, 1327};

// One edit: a whole number into an int32 field or a decimal number into a double field.
struct EditField {
  int id;
  std::int32_t TestTargetSettings::*whole;
  double TestTargetSettings::*real;
  double minimum, maximum;
  const char* format;
  const char* refusal;
};
constexpr EditField kSpeed{1571,    nullptr, &TestTargetSettings::Speed, 0,
                           9999999, "%.3f",  "Speed must be >= 0"};
constexpr EditField kPa{1325, nullptr, &TestTargetSettings::PA, 0,
                        360,  "%.2f",  "PA must be in [0,360]"};
constexpr EditField kPixelsX{1326, &TestTargetSettings::PixelsX,        nullptr, -99999, 99999,
                             "%i", "Pixels X must be in [-99999,99999]"};
constexpr EditField kPixelsY{1327, &TestTargetSettings::PixelsY,        nullptr, -99999, 99999,
                             "%i", "Pixels Y must be in [-99999,99999]"};
// Checked after the motion, in this order.
constexpr EditField kCommonFields[] = {
    {1180, nullptr, &TestTargetSettings::SNR, 0, 9999, "%.2f", "SNR must be in [0,9999]"},
    {1110, nullptr, &TestTargetSettings::FWHM, 0, 9999, "%.2f", "FWHM must be in [0,9999]"},
    {1115, &TestTargetSettings::NumX, nullptr, 0, 9999, "%i", "NumX must be in [0,9999]"},
    {1116, &TestTargetSettings::NumY, nullptr, 0, 9999, "%i", "NumY must be in [0,9999]"},
    {1572, &TestTargetSettings::SpacingX, nullptr, 0, 9999, "%i", "SpacingX must be in [0,9999]"},
    {1181, &TestTargetSettings::SpacingY, nullptr, 0, 9999, "%i", "SpacingY must be in [0,9999]"},
    {1182, nullptr, &TestTargetSettings::OffsetX, -100, 100, "%.2f",
     "OffsetX must be in [-100,100]"},
    {1183, nullptr, &TestTargetSettings::OffsetY, -100, 100, "%.2f",
     "OffsetY must be in [-100,100]"},
};

// The whole text as a number (blanks around it allowed); a whole number when whole is set.
std::optional<double> NumberIn(std::string_view text, bool whole) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (whole && value != std::floor(value)) return std::nullopt;
  return value;
}

std::string FieldText(const EditField& f, const TestTargetSettings& s) {
  char text[64];
  if (f.whole)
    std::snprintf(text, sizeof text, f.format, s.*f.whole);
  else
    std::snprintf(text, sizeof text, f.format, s.*f.real);
  return text;
}

}  // namespace

CTestTargetDlg::CTestTargetDlg(CSkyloomDlg* main, bool settingsOnly)
    : CMyDialog(kTestTargetPlacementVersion, kTemplate, MainWindowOf(main)),
      main_(main),
      settingsOnly_(settingsOnly) {
  AddCommandHandler(kSpeedPaRadio, [this] {
    settings_.UsePixelMovement = 0;
    EnableMotionGroups();
  });
  AddCommandHandler(kPixelMovementRadio, [this] {
    settings_.UsePixelMovement = 1;
    EnableMotionGroups();
  });
  AddCommandHandler(kArcsecondsRadio, [this] { settings_.FwhmInPixels = 0; });
  AddCommandHandler(kPixelsRadio, [this] { settings_.FwhmInPixels = 1; });
  AddCommandHandler(kStreakCheck, [this] {
    settings_.SimulateStreak = IsDlgButtonChecked(kStreakCheck) == BST_CHECKED ? 1 : 0;
  });
  AddCommandHandler(kDefaultsButton, [this] { OnLoadDefaults(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CTestTargetDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = TestTargetSettings{};
  LoadTestTargetSettings(settings_);
  ShowRecord();
  return true;
}

void CTestTargetDlg::ShowRecord() {
  for (const EditField* f : {&kSpeed, &kPa, &kPixelsX, &kPixelsY})
    SetDlgItemText(f->id, FieldText(*f, settings_));
  for (const EditField& f : kCommonFields) SetDlgItemText(f.id, FieldText(f, settings_));
  CheckRadioButton(kSpeedPaRadio, kPixelMovementRadio,
                   settings_.UsePixelMovement ? kPixelMovementRadio : kSpeedPaRadio);
  CheckRadioButton(kArcsecondsRadio, kPixelsRadio,
                   settings_.FwhmInPixels ? kPixelsRadio : kArcsecondsRadio);
  CheckDlgButton(kStreakCheck, settings_.SimulateStreak ? BST_CHECKED : BST_UNCHECKED);
  EnableMotionGroups();
}

void CTestTargetDlg::EnableMotionGroups() {
  const bool pixels = settings_.UsePixelMovement != 0;
  for (int id : kSpeedPaControls)
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(!pixels);
  for (int id : kPixelMovementControls)
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(pixels);
}

void CTestTargetDlg::OnLoadDefaults() {
  TestTargetSettings defaults;
  defaults.SimulateStreak = settings_.SimulateStreak;
  defaults.FwhmInPixels = settings_.FwhmInPixels;
  settings_ = defaults;
  ShowRecord();
}

bool CTestTargetDlg::TakeEditFields() {
  TestTargetSettings taken = settings_;
  std::vector<const EditField*> order;
  if (taken.UsePixelMovement)
    order = {&kPixelsX, &kPixelsY};
  else
    order = {&kSpeed, &kPa};
  for (const EditField& f : kCommonFields) order.push_back(&f);
  for (const EditField* f : order) {
    const std::optional<double> value = NumberIn(GetDlgItemText(f->id), f->whole != nullptr);
    if (!value || *value < f->minimum || *value > f->maximum) {
      platform::MessageBox(GetSafeHwnd(), f->refusal, "Error", platform::MB_OK);
      return false;
    }
    if (f->whole)
      taken.*f->whole = static_cast<std::int32_t>(*value);
    else
      taken.*f->real = *value;
  }
  settings_ = taken;
  return true;
}

void CTestTargetDlg::OnOK() {
  if (!TakeEditFields()) return;
  if (!SaveTestTargetSettings(settings_)) {
    platform::MessageBox(GetSafeHwnd(), "Failed to save settings", "Error", platform::MB_OK);
    return;
  }
  if (settingsOnly_) return CMyDialog::OnOK();
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  const bool enough = main && main->imageSet && main->imageSet->RunEntries().size() >= 2;
  if (!enough) {
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to perform target injection, "
                         "please add at least two images to the image list.",
                         "Info", platform::MB_OK);
    return CMyDialog::OnOK();
  }
  CMyDialog::OnOK();
  // Last: the run may close this window for good.
  if (!main->IsBusy()) {
    main->runMode = kInjectionRunMode;
    main->StartProcessing();
  }
}
