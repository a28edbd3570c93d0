#include "orbits/ui/sat_id_dlg.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 379;
constexpr int kOkButton = 1002, kCancelButton = 1041, kBrowseButton = 1133;
constexpr int kPathEdit = 1180, kMatchesEdit = 1324, kRadiusEdit = 1325, kMismatchEdit = 1326;
constexpr int kFirstLink = 1771;
constexpr std::size_t kPathBytes = 4096;
constexpr const char* kExecutableFilter = "All Files (*)|*||";

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// What is not a number reads as 0.
std::int32_t IntegerOrZero(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

double DecimalOrZero(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

CSatIDDlg::CSatIDDlg(CWnd* parent) : CMyDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(kBrowseButton,
                    [this] { BrowseForFileIntoEdit(GetDlgItem(kPathEdit), kExecutableFilter); });
  AddCommandHandler(kOkButton, [this] { OnOkButton(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

bool CSatIDDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadSatIdSettings(settings_);
  ShowSettings();
  const auto links = SatIdResourceLinks();
  for (std::size_t i = 0; i < links.size(); ++i)
    SetDlgItemText(kFirstLink + static_cast<int>(i), links[i]);
  return true;
}

void CSatIDDlg::ShowSettings() {
  SetWindowTextNarrow(GetDlgItem(kPathEdit), settings_.exePath);
  SetDlgItemText(kMatchesEdit, std::to_string(settings_.maxMatchesPerObject));
  SetDlgItemText(kRadiusEdit, Fixed(settings_.maxRadius));
  SetDlgItemText(kMismatchEdit, Fixed(settings_.maxMotionMismatch));
}

void CSatIDDlg::OnOkButton() {
  const std::string path = GetWindowTextNarrow(GetDlgItem(kPathEdit), kPathBytes);
  if (path.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please provide a path to the sat_id program", "Error");
    return;
  }
  settings_.exePath = path;
  settings_.maxMatchesPerObject = IntegerOrZero(GetDlgItemText(kMatchesEdit));
  settings_.maxRadius = DecimalOrZero(GetDlgItemText(kRadiusEdit));
  settings_.maxMotionMismatch = DecimalOrZero(GetDlgItemText(kMismatchEdit));
  if (!SaveSatIdSettings(settings_)) {
    platform::MessageBox(GetSafeHwnd(),
                         "Unable to save the sat_id settings to '" + SatIdSettingsPath() + "'",
                         "Error");
    return;
  }
  OnOK();
}

CSatIDDlg* OpenSatIdSettings(std::unique_ptr<CSatIDDlg>& slot, CWnd* parent) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace,
                        [&] { return std::make_unique<CSatIDDlg>(parent); });
}
