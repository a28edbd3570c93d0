/*
 * Edits an AavsoExportSettings through the dialog's controls and turns the result into an AAVSO
 * text file. Buttons change settings_ as soon as they are pressed, while the text fields are read
 * only when Export runs. OnInitDialog replaces settings_ with the saved values, so InitFromSet has
 * to come after it. InitFromSet itself refreshes just the filter field; LoadControls and
 * UpdateRadioButtons must follow for the other values to be seen. Export checks the input, saves
 * the settings, writes the file and then offers to open it or passes its path on.
 */
#include "lightcurves/ui/aavso_export_dlg.h"

#include <cmath>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "lightcurves/tag_text.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kObsCode = 1325, kStarId = 1324, kChartAuto = 1651, kChartOverride = 1652,
              kChartId = 1326, kFilterAuto = 1648, kFilterOverride = 1650, kFilter = 1180,
              kAddNotes = 1867, kEncodeNotes = 1911, kEncodeFields = 1868, kNotes = 1808,
              kAirmass = 1204, kLongitude = 1269, kWest = 1646, kEast = 1647, kLatitude = 1270,
              kNorth = 1466, kSouth = 1649, kRa = 1182, kDec = 1183, kJd = 1465, kHjd = 1467,
              kToFile = 1002, kToTransformations = 1939, kClose = 1041;
// Enabled and disabled as one group with the airmass check box, in UpdateControlStates.
constexpr int kAirmassControls[] = {kLongitude, kLatitude, kRa,   kDec,  1278,   1279,
                                    1626,       1627,      kWest, kEast, kNorth, kSouth};
// Upper limit for reading the settings file: 1 << 20 is 1,048,576 bytes.
constexpr std::uint64_t kMostBytes = 1 << 20;

std::string SettingsPath() {
  return DataFolderFile("/settings_export_aavso.dat");
}

}  // namespace

CAAVSOExportDlg::CAAVSOExportDlg(AavsoExportLinks links, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  // Check boxes flip their flag without reading the control, so flag and box must start out equal;
  // UpdateRadioButtons sees to that.
  AddCommandHandler(kAirmass, [this] { Toggle(settings_.includeAirmass); });
  // The hemisphere and date choices enable no other control, so they skip UpdateControlStates,
  // unlike the filter and chart choices below.
  AddCommandHandler(kWest, [this] { settings_.east = false; });
  AddCommandHandler(kEast, [this] { settings_.east = true; });
  AddCommandHandler(kNorth, [this] { settings_.north = true; });
  AddCommandHandler(kSouth, [this] { settings_.north = false; });
  AddCommandHandler(kJd, [this] { settings_.dateKind = 0; });
  AddCommandHandler(kHjd, [this] { settings_.dateKind = 1; });
  AddCommandHandler(kFilterAuto, [this] {
    settings_.filterMode = 0;
    UpdateControlStates();
  });
  AddCommandHandler(kFilterOverride, [this] {
    settings_.filterMode = 1;
    UpdateControlStates();
  });
  AddCommandHandler(kChartAuto, [this] {
    settings_.chartOverride = false;
    UpdateControlStates();
  });
  AddCommandHandler(kChartOverride, [this] {
    settings_.chartOverride = true;
    UpdateControlStates();
  });
  AddCommandHandler(kAddNotes, [this] { Toggle(settings_.addNotes); });
  AddCommandHandler(kEncodeNotes, [this] { Toggle(settings_.encodeNotes); });
  AddCommandHandler(kEncodeFields, [this] { Toggle(settings_.encodeFields); });
  AddCommandHandler(kToFile, [this] { Export(true); });
  AddCommandHandler(kToTransformations, [this] { Export(false); });
  AddCommandHandler(kClose, [this] { OnCancel(); });
}

void CAAVSOExportDlg::DoDataExchange() {
  BindControl(kNotes, notes_);
}

bool CAAVSOExportDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // Start from the defaults, which stay in force when the settings file can't be read.
  settings_ = AavsoExportSettings{};
  if (const auto bytes = ReadWholeFile(SettingsPath(), kMostBytes))
    settings_ = ReadAavsoExportSettings(*bytes);
  // This writes through notes_, so DoDataExchange must have bound it by now.
  LoadControls();
  UpdateRadioButtons();
  UpdateControlStates();
  return true;
}

void CAAVSOExportDlg::Toggle(bool& flag) {
  flag = !flag;
  UpdateControlStates();
}

// Splits signed coordinates into a magnitude and a hemisphere flag: latitude 48.0 gives 48 and
// north, longitude -120.0 gives 120 and not east. Zero, also used when the set has no metadata,
// counts as north and east.
void CAAVSOExportDlg::InitFromSet(const PhotoSet& set) {
  const double lat = set.metadata ? set.metadata->obsLatitude : 0.0;
  const double lon = set.metadata ? set.metadata->obsLongitude : 0.0;
  settings_.latitude = std::fabs(lat), settings_.north = lat >= 0;
  settings_.longitude = std::fabs(lon), settings_.east = lon >= 0;
  // The first entry stands for the whole set; a set without entries gives position 0, 0.
  settings_.ra = set.entries.empty() ? 0.0 : set.entries.front()->ra;
  settings_.dec = set.entries.empty() ? 0.0 : set.entries.front()->dec;
  // A set without a chart keeps the identifier loaded from the saved settings.
  if (!set.chartId.empty()) settings_.chartId = set.chartId;
  // The filter is worked out on a copy forced to automatic mode, so the field shows the set's own
  // filter even when settings_ says override, and the user's mode is left alone.
  AavsoExportSettings automatic = settings_;
  automatic.filterMode = 0;
  SetDlgItemText(kFilter, AavsoSetFilter(set, automatic));
}

void CAAVSOExportDlg::LoadControls() {
  SetDlgItemText(kObsCode, settings_.obsCode);
  SetDlgItemText(kStarId, settings_.starId);
  SetDlgItemText(kChartId, settings_.chartId);
  // Export reads these texts back, so a coordinate keeps six decimals at most: 326.0 is shown, and
  // later parsed, as 326.000000.
  SetDlgItemText(kLongitude, PrintfText("%f", settings_.longitude));
  SetDlgItemText(kLatitude, PrintfText("%f", settings_.latitude));
  SetDlgItemText(kRa, PrintfText("%f", settings_.ra));
  SetDlgItemText(kDec, PrintfText("%f", settings_.dec));
  notes_.SetWindowText(settings_.customNotes);
}

// Both buttons of a pair are set from one field, so the east and west, north and south, and chart
// pairs can't both be checked.
void CAAVSOExportDlg::UpdateRadioButtons() {
  const auto check = [this](int id, bool on) {
    Item<CButton>(id)->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  };
  check(kAirmass, settings_.includeAirmass);
  check(kEast, settings_.east), check(kWest, !settings_.east);
  check(kNorth, settings_.north), check(kSouth, !settings_.north);
  check(kJd, settings_.dateKind == 0), check(kHjd, settings_.dateKind == 1);
  check(kFilterAuto, settings_.filterMode == 0), check(kFilterOverride, settings_.filterMode == 1);
  check(kChartAuto, !settings_.chartOverride), check(kChartOverride, settings_.chartOverride);
  check(kAddNotes, settings_.addNotes), check(kEncodeNotes, settings_.encodeNotes);
  check(kEncodeFields, settings_.encodeFields);
}

// Has to run after each change of chartOverride, filterMode or includeAirmass, the three fields it
// depends on.
void CAAVSOExportDlg::UpdateControlStates() {
  GetDlgItem(kChartId)->EnableWindow(settings_.chartOverride);
  GetDlgItem(kFilter)->EnableWindow(settings_.filterMode == 1);
  for (int id : kAirmassControls)
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(settings_.includeAirmass);
}

// Returns true only once the file is written. Refused input, a cancelled file chooser and a failed
// write all give false.
bool CAAVSOExportDlg::Export(bool toFile) {
  const auto refuse = [this](const std::string& text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return false;
  };
  // The fields are gathered in a copy, so refused input leaves settings_ as it was.
  AavsoExportSettings s = settings_;
  s.obsCode = GetDlgItemText(kObsCode).substr(0, 255);
  s.starId = GetDlgItemText(kStarId).substr(0, 255);
  // Without the override the typed text is ignored and the identifier already in settings_ is
  // used. It is not cut to a length here, so an overlong one reaches the refusal check whole.
  if (s.chartOverride) s.chartId = GetDlgItemText(kChartId);
  s.customNotes = notes_.GetWindowText().substr(0, 2047);
  // Only the magnitude comes from the text; the direction is the radio buttons' alone. Typing -120
  // with East chosen means 120 east.
  s.longitude = std::fabs(ReadLeadingDouble(GetDlgItemText(kLongitude)));
  s.latitude = std::fabs(ReadLeadingDouble(GetDlgItemText(kLatitude)));
  // The star position as edited: airmass and HJD use it.
  s.ra = ReadLeadingDouble(GetDlgItemText(kRa));
  // Declination has no hemisphere buttons, so its sign is kept.
  s.dec = ReadLeadingDouble(GetDlgItemText(kDec));
  s.filter = GetDlgItemText(kFilter).substr(0, 255);
  if (const auto refusal = AavsoExportRefusal(s)) return refuse(*refusal);
  settings_ = s;
  // Saved before the file chooser opens, so cancelling there still keeps the edited settings for
  // next time.
  WriteWholeFile(SettingsPath(), AavsoExportSettingsFileBytes(settings_), "");
  std::string path = DataFolderFile("/aavso_export.txt");
  if (toFile) {
    const auto chosen = Choose({ChooserRequest::Kind::SaveFile, "Export to AAVSO",
                                "Text files (*.txt)|*.txt|All Files (*.*)|*.*||", ""});
    if (!chosen) return false;
    path = *chosen;
    // The extension counts only at the very end: in "notes.txt" it is found at 5, and 5 + 4 equals
    // the length 9. "a.txt.bak" gives 1 + 4 against 9, so ".txt" is added.
    const std::size_t at = FindNoCase(path, ".txt");
    if (at == std::string::npos || at + 4 != path.size()) path += ".txt";
  }
  const std::vector<const PhotoSet*> sets =
      links_.sets ? links_.sets() : std::vector<const PhotoSet*>{};
  const std::string text = AavsoExtendedText(sets, settings_, VARNU_VERSION_TEXT);
  // A result that tests true means the write failed.
  if (WriteWholeFile(path, text, "x"))
    return refuse(
        "Unable to open file for writing\r\nMake sure that it is not open in another "
        "program.");
  if (!toFile) {
    // The file is complete by now, so the receiver can read it at once.
    if (links_.toTransformations) links_.toTransformations(path);
    return true;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Export OK; would you like to open the file for viewing?",
                           "Success", platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
  return true;
}
