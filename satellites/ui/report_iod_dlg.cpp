#include "satellites/ui/report_iod_dlg.h"

#include <array>
#include <span>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "reports/iod_report.h"
#include "reports/obs_record.h"
#include "reports/report_text_file.h"
#include "satellites/generate_tle.h"
#include "satellites/iod_from_observations.h"
#include "satellites/iod_report_edits.h"
#include "satellites/iod_site_observations.h"
#include "satellites/iod_to_mpc1992.h"
#include "shell/main_dialog.h"
#include "shell/main_dialog_observatory.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 796;
constexpr int kText = 1808;
constexpr int kUpdateReport = 1913;
constexpr int kExit = 32771;
constexpr int kInitialTleSingleRange = 34008;
constexpr std::uint64_t kMaxReportBytes = 64u << 20;
constexpr std::size_t kMaxSettingsText = 99;
constexpr std::string_view kTempFileName = "observations_iod_temp.txt";

constexpr const char* kConditionTexts[] = {
    "E = Excellent", "G = Good",     "F = Fair",    "P = Poor",
    "B = Bad",       "T = Terrible", "C = Clouded", "O = Observer Unavailable"};
constexpr const char* kBehaviourTexts[] = {"E = Unusually Faint",
                                           "F = Constant Flash",
                                           "I = Irregular",
                                           "R = Regular Variations",
                                           "S = Steady",
                                           "X = Irregular Flash",
                                           "B = Time Zero for Avg",
                                           "H = One Flash in Series",
                                           "P = End Time for Avg",
                                           "A = Became Visible",
                                           "D = Object not Visible",
                                           "M = Brightest",
                                           "N = Faintest",
                                           "V = Use averted Vision"};
constexpr const char* kTimeTexts[] = {
    "15 = 0.001 sec", "56 = 0.05 sec", "17 = 0.1 sec", "97 = 0.9 sec", "18 = 1 sec",
    "28 = 2 sec",     "58 = 5 sec",    "19 = 10 sec",  "29 = 20 sec",  "99 = 90 sec"};
constexpr const char* kPositionTexts[] = {"34 = 0.0003", "56 = 0.05", "17 = 0.1", "97 = 0.9",
                                          "18 = 1",      "28 = 2",    "58 = 5",   "19 = 10",
                                          "29 = 20",     "99 = 90"};

struct OverrideRow {
  int check;
  int field;
  std::uint8_t IodReportSettings::*flag;
};
constexpr OverrideRow kOverrides[] = {
    {1867, 1324, &IodReportSettings::overrideObjectNumber},
    {1868, 1325, &IodReportSettings::overrideDesignation},
    {1869, 1326, &IodReportSettings::overrideStation},
    {1870, 1831, &IodReportSettings::overrideCondition},
    {1871, 1832, &IodReportSettings::overrideBehaviour},
    {1872, 1532, &IodReportSettings::overrideTimeUncertainty},
    {1873, 1533, &IodReportSettings::overridePositionUncertainty},
};

struct TextField {
  int edit;
  char (IodReportSettings::*text)[kIodSettingsTextBytes];
  const char* hint;
};
constexpr TextField kTextFields[] = {
    {1324, &IodReportSettings::objectNumber, "Example: 25544"},
    {1325, &IodReportSettings::designation, "Example: 98 067A"},
    {1326, &IodReportSettings::station, "Example: 0001"},
};

struct SimulationCommand {
  int id;
  int mode;
  double amount;
};
constexpr SimulationCommand kSimulations[] = {
    {33985, kSimulatedTimeError, 0.1},      {33986, kSimulatedTimeError, 0.2},
    {33987, kSimulatedTimeError, 0.5},      {33988, kSimulatedTimeError, 1.0},
    {33989, kSimulatedTimeError, 5.0},      {33990, kSimulatedPositionError, 0.5},
    {33995, kSimulatedPositionError, 1.0},  {33992, kSimulatedPositionError, 5.0},
    {33993, kSimulatedPositionError, 10.0}, {33994, kSimulatedPositionError, 50.0},
};

struct ConvertCommand {
  int id;
  IodSourceFormat format;
};
constexpr ConvertCommand kConversions[] = {{33975, IodSourceFormat::kMpc1992},
                                           {33064, IodSourceFormat::kAdesPsv},
                                           {33982, IodSourceFormat::kRde},
                                           {33983, IodSourceFormat::kUk}};
constexpr int kToMpc1992 = 34012;
constexpr int kEvaluateGnss = 34015;
constexpr int kFindMatchingArtSat = 34035;

// The TLE Analysis commands and the ids answered like them.
struct ToolCommand {
  int id;
  std::function<void()> ReportIodLinks::*opener;
};
constexpr ToolCommand kToolCommands[] = {
    {34085, &ReportIodLinks::openInitialTle},   {34054, &ReportIodLinks::openInitialTle},
    {34055, &ReportIodLinks::openInitialTle},   {34009, &ReportIodLinks::openFitTleRefine},
    {34086, &ReportIodLinks::openFitTleCustom}, {34046, &ReportIodLinks::openFitTleCustom},
    {34050, &ReportIodLinks::openFitTleCustom}, {34010, &ReportIodLinks::openFitTleEvaluate},
};

std::string DataFile(std::string_view name) {
  return DataFolderFile("/" + std::string(name));
}

bool WriteText(std::string_view path, std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return !path.empty() && WriteFileAtomic(path, std::span(bytes, text.size()));
}

void FillCombo(CComboBox& combo, std::span<const char* const> texts, int selected) {
  combo.ResetContent();
  for (const char* text : texts) combo.AddString(text);
  combo.SetCurSel(selected);
}

}  // namespace

CReportIODDlg::CReportIODDlg(CWnd* parent, ReportIodLinks links)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  SetDefaultIodReportSettings(settings_);
  for (const OverrideRow& row : kOverrides)
    AddCommandHandler(row.check, [this, row] { OnOverrideCheck(settings_.*(row.flag)); });
  const struct {
    int id;
    CComboBox* combo;
    std::int32_t IodReportSettings::*index;
  } combos[] = {{1831, &condition_, &IodReportSettings::conditionIndex},
                {1832, &behaviour_, &IodReportSettings::behaviourIndex},
                {1532, &timeUncertainty_, &IodReportSettings::timeUncertaintyIndex},
                {1533, &positionUncertainty_, &IodReportSettings::positionUncertaintyIndex}};
  for (const auto& c : combos)
    AddNotifyHandler(c.id, CBN_SELCHANGE,
                     [this, c] { settings_.*(c.index) = c.combo->GetCurSel(); });
  AddCommandHandler(kUpdateReport, [this] { OnUpdateReport(); });
  for (const SimulationCommand& s : kSimulations)
    AddCommandHandler(s.id, [this, s] { AddSimulatedError(s.mode, s.amount); });
  AddCommandHandler(kInitialTleSingleRange, [this] { GenerateTle(false, false); });
  AddToolCommands();
  AddGnssCommands();
  AddCommandHandler(kFindMatchingArtSat, [this] { FindMatchingArtSat(); });
  AddCommandHandler(kExit, [this] { DestroyWindow(); });
}

void CReportIODDlg::AddToolCommands() {
  for (const ConvertCommand& c : kConversions)
    AddCommandHandler(c.id, [this, c] { ConvertToIod(c.format); });
  AddCommandHandler(kToMpc1992, [this] { ConvertIodToMpc1992(); });
  for (const ToolCommand& c : kToolCommands) {
    AddCommandHandler(c.id, [this, c] {
      if (const std::function<void()>& open = links_.*(c.opener)) open();
    });
  }
}

void CReportIODDlg::DoDataExchange() {
  BindControl(kText, text_);
  BindControl(1831, condition_);
  BindControl(1832, behaviour_);
  BindControl(1532, timeUncertainty_);
  BindControl(1533, positionUncertainty_);
}

bool CReportIODDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  settings_.Load();
  AddAnchor(kText, 0, 0, 100, 100);
  FillCombos();
  for (const TextField& f : kTextFields) {
    SetDlgItemText(f.edit, FieldText(settings_.*(f.text)));
    if (auto* edit = Item<CEdit>(f.edit)) edit->SetCueBanner(f.hint);
  }
  UpdateOverrideControls();
  DisableUnbuiltCommands();
  return true;
}

void CReportIODDlg::FillCombos() {
  FillCombo(condition_, kConditionTexts, settings_.conditionIndex);
  FillCombo(behaviour_, kBehaviourTexts, settings_.behaviourIndex);
  FillCombo(timeUncertainty_, kTimeTexts, settings_.timeUncertaintyIndex);
  FillCombo(positionUncertainty_, kPositionTexts, settings_.positionUncertaintyIndex);
}

void CReportIODDlg::DisableUnbuiltCommands() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  if (!links_.showGnssReport) menu->EnableMenuItem(kEvaluateGnss, false);
  if (!links_.fastTrackerResults) menu->EnableMenuItem(kFindMatchingArtSat, false);
  for (const ToolCommand& c : kToolCommands)
    if (!(links_.*(c.opener))) menu->EnableMenuItem(c.id, false);
}

void CReportIODDlg::UpdateOverrideControls() {
  for (const OverrideRow& row : kOverrides) {
    const bool on = settings_.*(row.flag) != 0;
    CheckDlgButton(row.check, on ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* field = GetDlgItem(row.field)) field->EnableWindow(on);
  }
}

void CReportIODDlg::OnOverrideCheck(std::uint8_t& flag) {
  flag = flag ? 0 : 1;
  UpdateOverrideControls();
}

std::string CReportIODDlg::ReportText() {
  std::string text;
  platform::RunOnMainThread([&] {
    if (text_.IsWindow()) text = text_.GetWindowText();
  });
  return text;
}

void CReportIODDlg::LoadReportFile(std::string_view path) {
  const auto bytes = ReadWholeFile(path, kMaxReportBytes);
  if (bytes) loadedText_.assign(bytes->begin(), bytes->end());
  text_.SetWindowText(loadedText_);
}

bool CReportIODDlg::SaveReportText(std::string_view path) {
  if (WriteText(path, CrLfLineEnds(text_.GetWindowText()))) return true;
  platform::MessageBox(GetSafeHwnd(), "Unable to open IOD observations file for writing.", "Error");
  return false;
}

void CReportIODDlg::OnUpdateReport() {
  for (const TextField& f : kTextFields) {
    const std::string text = GetDlgItemText(f.edit).substr(0, kMaxSettingsText);
    SetFieldText(settings_.*(f.text), text);
  }
  settings_.Save();
  const std::string reportPath = DataFile(kIodReportFileName);
  // An unsaved text is not rewritten: the file would still hold an older one.
  if (!SaveReportText(reportPath)) return;
  const auto report =
      reportPath.empty() ? std::nullopt : ReadWholeFile(reportPath, kMaxReportBytes);
  if (!report) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open IOD report file", "Error");
    return;
  }
  const std::string rewritten = ApplyIodOverridesToText(
      settings_, std::string_view(reinterpret_cast<const char*>(report->data()), report->size()));
  const std::string tempPath = DataFile(kTempFileName);
  if (!WriteText(tempPath, rewritten)) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open temporary IOD report file (2)", "Error");
    return;
  }
  loadedText_.clear();
  text_.SetWindowText("");
  if (!WriteText(reportPath, rewritten))
    platform::MessageBox(GetSafeHwnd(), CouldNotWriteText(reportPath), "Error");
  LoadReportFile(reportPath);
}

void CReportIODDlg::AddSimulatedError(int mode, double amount) {
  text_.SetWindowText(::AddSimulatedError(text_.GetWindowText(), mode, amount));
}

void CReportIODDlg::GenerateTle(bool fromFile, bool firstAndLast) {
  GenerateTleLinks links;
  links.openPropagator = links_.openPropagator;
  GenerateTLE(*this, fromFile, firstAndLast, links);
}

// A text that cannot be saved is not converted: the file would still hold an older text.
void CReportIODDlg::ConvertToIod(IodSourceFormat format) {
  const std::string path = DataFile(kIodReportFileName);
  if (!SaveReportText(path)) return;
  if (const std::optional<std::string> failure = ConvertReportFileToIod(path, format)) {
    platform::MessageBox(platform::WindowHandle{}, *failure, "Error");
    return;
  }
  LoadReportFile(path);
}

void CReportIODDlg::ConvertIodToMpc1992() {
  const IodSiteObservations read = ReadIodObservationsWithSites(*this);
  if (read.error) {
    platform::MessageBox(GetSafeHwnd(), *read.error, "Error");
    return;
  }
  const CSkyloomDlg* main = GetMainDialog();
  const Observatory* active = main ? shell::ActiveObservatory(*main) : nullptr;
  const std::string path = DataFile(kIodReportFileName);
  const std::string text = FormatIodAsMpc1992(read.observations, active);
  if (const auto failure = WriteWholeFile(path, text, kConversionNotWritable)) {
    platform::MessageBox(platform::WindowHandle{}, *failure, "Error");
    return;
  }
  LoadReportFile(path);
}
