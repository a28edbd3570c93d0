#include "viewer/ui/overlay_settings_dlg.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

using namespace platform::ui;

namespace {

constexpr int kTemplate = 339;
constexpr int kApplyObject = 1767;
constexpr int kFontCombo = 1361;
constexpr int kSizeCombo = 1362;
constexpr int kMagnifierCombo = 1363;
constexpr int kCompassPositionCombo = 1831;
constexpr int kCompassArrowsCombo = 1832;

struct ByteToggle {
  int id;
  std::uint8_t OverlaySettings::*field;
};
constexpr ByteToggle kByteToggles[] = {
    {1356, &OverlaySettings::trackPermId},
    {1357, &OverlaySettings::trackProvId},
    {1358, &OverlaySettings::trackTrkSub},
    {1359, &OverlaySettings::trackSpeed},
    {1360, &OverlaySettings::trackPositionAngle},
    {1369, &OverlaySettings::obsDate},
    {1370, &OverlaySettings::obsRa},
    {1371, &OverlaySettings::obsDec},
    {1372, &OverlaySettings::obsMagnitude},
    {1373, &OverlaySettings::obsExposure},
    {1364, &OverlaySettings::observerName},
    {1365, &OverlaySettings::observerMeasurer},
    {1366, &OverlaySettings::observerStationCode},
    {1367, &OverlaySettings::observerTelescope},
    {1368, &OverlaySettings::observerPlateScale},
    {1375, &OverlaySettings::observerFovCurrent},
    {1376, &OverlaySettings::observerFovCamera},
    {1384, &OverlaySettings::observerOrientation},
    {1204, &OverlaySettings::showTrackBox},
    {1205, &OverlaySettings::showObservationBox},
    {1206, &OverlaySettings::showObserverBox},
    {1383, &OverlaySettings::showCompass},
    {1385, &OverlaySettings::showSunVector},
};

struct BitToggle {
  int id;
  std::uint32_t bit;
};
constexpr BitToggle kBitToggles[] = {{1207, 0x02}, {1392, 0x04}, {1393, 0x08}, {1394, 0x10},
                                     {1395, 0x20}, {1769, 0x40}, {1770, 0x80}};

struct Combo {
  int id;
  std::int32_t OverlaySettings::*field;
  std::initializer_list<const char*> entries;
};
const Combo kCombos[] = {
    {kFontCombo, &OverlaySettings::fontFace, {"Consolas", "Courier New", "Comic Sans MS"}},
    {kSizeCombo, &OverlaySettings::fontSize, {"10 pt", "11 pt", "12 pt"}},
    {kMagnifierCombo, &OverlaySettings::magnifier, {"2x", "4x", "8x", "16x", "32x", "64x", "None"}},
    {kCompassPositionCombo,
     &OverlaySettings::compassPosition,
     {"Position: Left Middle", "Position: Bottom Middle"}},
    {kCompassArrowsCombo,
     &OverlaySettings::compassArrows,
     {"Arrows: Show All", "Arrows: Only N-E"}},
};

}  // namespace

COverlaySettingsDlg::COverlaySettingsDlg(OverlaySettings& settings, Hooks hooks, CWnd* parent)
    : CMyDialog(kPlacementVersionOverlaySettings, kTemplate, parent),
      settings_(settings),
      hooks_(std::move(hooks)) {
  for (const ByteToggle& t : kByteToggles) {
    AddCommandHandler(t.id, [this, t] {
      settings_.*t.field = settings_.*t.field ? 0 : 1;
      AfterChange();
    });
  }
  for (const BitToggle& t : kBitToggles) {
    AddCommandHandler(t.id, [this, t] {
      settings_.objectInfoFlags ^= t.bit;
      AfterChange();
    });
  }
  for (const Combo& c : kCombos) {
    AddNotifyHandler(c.id, CBN_SELCHANGE, [this, &c] { OnComboChanged(c.id, settings_.*c.field); });
  }
  AddCommandHandler(kApplyObject, [this] {
    if (hooks_.applyObject) hooks_.applyObject();
  });
}

bool COverlaySettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  FillCombos();
  ReadOverlaySettings(settings_);
  SetControls();
  return true;
}

void COverlaySettingsDlg::FillCombos() {
  for (const Combo& c : kCombos) {
    auto* combo = Item<CComboBox>(c.id);
    combo->ResetContent();
    for (const char* entry : c.entries) combo->AddString(entry);
  }
}

void COverlaySettingsDlg::SetControls() {
  for (const ByteToggle& t : kByteToggles) CheckDlgButton(t.id, settings_.*t.field ? 1 : 0);
  for (const BitToggle& t : kBitToggles)
    CheckDlgButton(t.id, (settings_.objectInfoFlags & t.bit) ? 1 : 0);
  for (const Combo& c : kCombos) Item<CComboBox>(c.id)->SetCurSel(settings_.*c.field);
}

void COverlaySettingsDlg::OnComboChanged(int id, std::int32_t& field) {
  const int selection = Item<CComboBox>(id)->GetCurSel();
  if (selection < 0) return;
  field = selection;
  AfterChange();
}

void COverlaySettingsDlg::AfterChange() {
  SetControls();
  WriteOverlaySettings(settings_);
  if (hooks_.changed) hooks_.changed();
}
