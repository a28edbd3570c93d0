#include "satellites/ui/settings_artsat_match_dlg.h"

#include <string>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 779;
constexpr int kSpaceTrackCheck = 1911;
constexpr int kTavrelCheck = 1205;
constexpr int kPropagatorCheck = 1867;
constexpr int kSameAsOtherButton = 1946;
constexpr int kSameAsSpaceTrackButton = 1010;
constexpr int kDefaultsButton = 1478;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;

// Cross-track, along-track, delta PA, speed ratio.
constexpr int kSpaceTrackEdits[4] = {1324, 1327, 1325, 1326};
constexpr int kOtherEdits[4] = {1328, 1331, 1329, 1330};

struct ValueEdit {
  int id;
  double ArtSatMatchSettings::*field;
  const char* format;
};
constexpr ValueEdit kValueEdits[] = {
    {1324, &ArtSatMatchSettings::spaceTrackMaxCrossTrack, "%.2f"},
    {1327, &ArtSatMatchSettings::spaceTrackMaxAlongTrack, "%.1f"},
    {1326, &ArtSatMatchSettings::spaceTrackMaxSpeedRatio, "%.2f"},
    {1325, &ArtSatMatchSettings::spaceTrackMaxDeltaPa, "%.1f"},
    {1328, &ArtSatMatchSettings::otherMaxCrossTrack, "%.2f"},
    {1331, &ArtSatMatchSettings::otherMaxAlongTrack, "%.1f"},
    {1330, &ArtSatMatchSettings::otherMaxSpeedRatio, "%.2f"},
    {1329, &ArtSatMatchSettings::otherMaxDeltaPa, "%.1f"},
    {1333, &ArtSatMatchSettings::manualMaxSpeedRatio, "%.2f"},
    {1332, &ArtSatMatchSettings::manualMaxDeltaPa, "%.1f"},
};

int Checked(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

CSettingsArtSatMatchDlg::CSettingsArtSatMatchDlg(CWnd* parent)
    : CMyDialog(kPlacementVersionArtSatMatch, kTemplate, parent) {
  AddCommandHandler(kSpaceTrackCheck, [this] { OnToggle(settings_.useSpaceTrack); });
  AddCommandHandler(kTavrelCheck, [this] { OnToggle(settings_.useTavrel); });
  AddCommandHandler(kPropagatorCheck, [this] { OnToggle(settings_.useTlePropagator); });
  AddCommandHandler(kSameAsOtherButton, [this] { CopyEdits(kOtherEdits, kSpaceTrackEdits); });
  AddCommandHandler(kSameAsSpaceTrackButton, [this] { CopyEdits(kSpaceTrackEdits, kOtherEdits); });
  AddCommandHandler(kDefaultsButton, [this] { OnDefaults(); });
  AddCommandHandler(kOkButton, [this] { OnOkButton(); });
  AddCommandHandler(kCancelButton, [this] { CMyDialog::OnCancel(); });
}

bool CSettingsArtSatMatchDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ArtSatMatchSettings::Load(settings_);
  ShowValues();
  return true;
}

void CSettingsArtSatMatchDlg::ShowChecks() {
  CheckDlgButton(kSpaceTrackCheck, Checked(settings_.useSpaceTrack));
  CheckDlgButton(kTavrelCheck, Checked(settings_.useTavrel));
  CheckDlgButton(kPropagatorCheck, Checked(settings_.useTlePropagator));
}

void CSettingsArtSatMatchDlg::ShowValues() {
  for (const ValueEdit& e : kValueEdits)
    SetDlgItemText(e.id, PrintfText(e.format, settings_.*e.field));
  ShowChecks();
}

void CSettingsArtSatMatchDlg::OnToggle(std::uint8_t& flag) {
  flag = flag ? 0 : 1;
  ShowChecks();
}

void CSettingsArtSatMatchDlg::CopyEdits(const int (&from)[4], const int (&to)[4]) {
  for (int i = 0; i < 4; ++i) SetDlgItemText(to[i], GetDlgItemText(from[i]));
}

void CSettingsArtSatMatchDlg::OnDefaults() {
  ArtSatMatchSettings::SetDefaults(settings_);
  ShowValues();
}

void CSettingsArtSatMatchDlg::OnOkButton() {
  for (const ValueEdit& e : kValueEdits)
    settings_.*e.field = ReadLeadingDouble(GetDlgItemText(e.id));
  ArtSatMatchSettings::Save(settings_);
  CMyDialog::OnOK();
}
