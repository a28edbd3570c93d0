#include "review/ui/settings_track_navigator_dlg.h"

#include <string>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"

using namespace platform::ui;
using review::TrackNavigatorSettings;

namespace {

constexpr int kTemplate = 804;
constexpr int kHighlightCheck = 1867;
constexpr int kPaNearZeroCheck = 1868;
constexpr int kThresholdEdit = 1324;
constexpr int kDefaultsButton = 1478;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr std::size_t kThresholdTextMax = 1023;

struct CsvCheck {
  int id;
  std::uint8_t TrackNavigatorSettings::*field;
};
constexpr CsvCheck kCsvChecks[] = {
    {1869, &TrackNavigatorSettings::csvSnrFlux},
    {1870, &TrackNavigatorSettings::csvFinalPosition},
    {1911, &TrackNavigatorSettings::csvApplyToAutoRun},
};

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CSettingsTrackNavigatorDlg::CSettingsTrackNavigatorDlg(TrackNavigatorSettings& navigatorRecord,
                                                       std::function<void()> refreshList,
                                                       CWnd* parent)
    : CMyDialog(kPlacementVersionSettingsTrackNavigator, kTemplate, parent),
      navigatorRecord_(navigatorRecord),
      refreshList_(std::move(refreshList)) {
  AddCommandHandler(kHighlightCheck, [this] { OnToggle(edited_.highlight, true); });
  AddCommandHandler(kPaNearZeroCheck, [this] { OnToggle(edited_.plainPaSort, true); });
  for (const CsvCheck& c : kCsvChecks)
    AddCommandHandler(c.id, [this, c] { OnToggle(edited_.*c.field, false); });
  AddCommandHandler(kDefaultsButton, [this] { OnDefaults(); });
  AddCommandHandler(kOkButton, [this] { OnOkButton(); });
  AddCommandHandler(kCancelButton, [this] { OnCancelButton(); });
}

bool CSettingsTrackNavigatorDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadTrackNavigatorSettings(edited_);
  review::LoadTrackNavigatorSettings(opening_);
  ShowRecord();
  return true;
}

void CSettingsTrackNavigatorDlg::ShowChecks() {
  CheckDlgButton(kHighlightCheck, Checked(edited_.highlight));
  CheckDlgButton(kPaNearZeroCheck, Checked(!edited_.plainPaSort));
  for (const CsvCheck& c : kCsvChecks) CheckDlgButton(c.id, Checked(edited_.*c.field));
}

void CSettingsTrackNavigatorDlg::ShowRecord() {
  ShowChecks();
  SetDlgItemText(kThresholdEdit, PrintfText("%.2f", edited_.altAzThreshold));
}

void CSettingsTrackNavigatorDlg::Publish(bool refresh) {
  review::SaveTrackNavigatorSettings(edited_);
  navigatorRecord_ = edited_;
  if (refresh && refreshList_) refreshList_();
}

void CSettingsTrackNavigatorDlg::OnToggle(std::uint8_t& field, bool refresh) {
  field = field ? 0 : 1;
  ShowChecks();
  Publish(refresh);
}

void CSettingsTrackNavigatorDlg::OnDefaults() {
  edited_ = TrackNavigatorSettings{};
  ShowRecord();
  Publish(true);
}

void CSettingsTrackNavigatorDlg::OnOkButton() {
  const std::string text = GetDlgItemText(kThresholdEdit).substr(0, kThresholdTextMax);
  const double threshold = ReadLeadingDouble(text);
  // A refused value stays out of the record, so a later check box does not store it; not a
  // number is refused with the rest.
  if (!(threshold >= review::kMinAltAzThreshold)) {
    platform::MessageBox(GetSafeHwnd(), "AltAz threshold must be at least 0.01 sigma", "Error",
                         platform::MB_OK);
    return;
  }
  edited_.altAzThreshold = threshold;
  Publish(true);
  CMyDialog::OnOK();
}

void CSettingsTrackNavigatorDlg::OnCancelButton() {
  edited_ = opening_;
  Publish(true);
  CMyDialog::OnCancel();
}
