/*
 * Lets the user set a time range, and lists the rows of the ephemeris last handed to the window.
 * The range fields are read and checked as a whole, and only inputs that pass replace settings_
 * and are saved. Rows arrive through ShowEphemeris or SetFixedTimes into rows_, and FillList shows
 * those that pass the altitude filter. A listed item carries its index in rows_ as item data, so
 * selection, export and the mean place still find their rows after filtering or sorting. The date
 * fields hold local time unless the UTC box is checked; rows_ holds UTC seconds.
 */
#include "tools/ui/session_planner_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <ctime>
#include <utility>

#include "foundation/printf_text.h"
#include "orbits/jpl_interface_settings.h"
#include "platform/message_box.h"
#include "reports/obs_record_list.h"
#include "reports/observatory.h"
#include "tools/date_time_text.h"
#include "tools/planner_time_range.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 663;
// The online orbit service's ephemeris for the planner waits in the work folder.
constexpr unsigned kMsgOnlineEphemeris = 32838;
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;
// Added to Unix seconds divided by 86400 to give a Julian Date: 43200 s is half a day, so
// 2440588.0.
constexpr double kUnixEpochJd = 2440587.5;
constexpr int kTimerSelection = 19;
constexpr int kTimerCopied = 1;
constexpr int kCopiedMs = 2000;
constexpr int kLimitFields = 6;
// The labels of the three pairs of limit fields.
constexpr int kLimitLabels[] = {1140, 1141, 1142};

const char* const kStepTexts[] = {"1 min", "10 min", "60 min"};

struct Column {
  const char* heading;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50},   {"Date (UTC)", 140}, {"Date (Local)", 140},
                               {"RA", 90},    {"DE", 90},          {"Mag", 60},
                               {"Speed", 60}, {"PA", 60},          {"Az.", 50},
                               {"Alt.", 50},  {"Sun Alt", 70},     {"Moon Alt", 70}};

double NowUtc() {
  return static_cast<double>(std::time(nullptr));
}

std::string Degrees(float value) {
  return PrintfText("%.1f", static_cast<double>(value));
}

}  // namespace

CSessionPlannerDlg::CSessionPlannerDlg(CWnd* parent, SessionPlannerSettings settings, Links links)
    : CResizingDialog(kPlannerPlacementVersion, kTemplate, parent),
      settings_(std::move(settings)),
      links_(std::move(links)) {
  AddCommandHandler(kStartNow, [this] { StepDateTime(kStartField, true, 0); });
  AddCommandHandler(kStopNow, [this] { StepDateTime(kStopField, true, 0); });
  // "-1d", "-1h", "+1h" and "+1d" beside each date field.
  const struct {
    // Control ids of the two buttons that share one offset, beside the start field and beside the
    // stop field.
    int start, stop;
    double seconds;
  } steps[] = {{kStartDayEarlier, kStopDayEarlier, -kDay},
               {kStartHourEarlier, kStopHourEarlier, -kHour},
               {kStartLater, kStopLater, kHour},
               {kStartDayLater, kStopDayLater, kDay}};
  for (const auto& step : steps) {
    // The offset is copied into the handler because the steps array is gone once the constructor
    // returns.
    AddCommandHandler(step.start,
                      [this, s = step.seconds] { StepDateTime(kStartField, false, s); });
    AddCommandHandler(step.stop, [this, s = step.seconds] { StepDateTime(kStopField, false, s); });
  }
  AddCommandHandler(kExportIod, [this] { ExportSelectedRows(); });
  // The check box only changes the setting and greys or frees the limit fields. The listed rows
  // stay as they are until FillList runs again, for example from Refresh Filter.
  AddCommandHandler(kFilterEnabled, [this] {
    settings_.filterEnabled = IsDlgButtonChecked(kFilterEnabled) == BST_CHECKED;
    EnableLimitFields();
  });
  AddCommandHandler(kRefreshFilter, [this] { RefreshFilter(); });
  AddCommandHandler(kCopy, [this] { CopyCoordinates(); });
  AddCommandHandler(kAttachFindOrb, [this] {
    if (links_.openFindOrb) links_.openFindOrb();
  });
  AddCommandHandler(kAttachHorizons, [this] {
    if (links_.openHorizons) links_.openHorizons();
  });
  AddNotifyHandler(kRowList, LVN_ITEMCHANGED, [this] {
    // A running timer is replaced, so a selection of many rows leads to one computation of the
    // mean place, after the last notification.
    KillTimer(kTimerSelection);
    SetTimer(kTimerSelection, 1);
  });
  AddMessageHandler(kMsgOnlineEphemeris, [this](platform::Message&) -> platform::LRESULT {
    ShowEphemeris(OnlineOrbitResultPath(), kEphSourceOnlineResult, nullptr);
    return 0;
  });
}

void CSessionPlannerDlg::DoDataExchange() {
  BindControl(kRowList, list_);
}

bool CSessionPlannerDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The stored settings are loaded over those given to the constructor, and before any control is
  // filled from them.
  LoadSessionPlannerSettings(settings_);
  if (auto* step = Item<CComboBox>(kStepChoice)) {
    for (const char* text : kStepTexts) step->AddString(text);
    step->SetCurSel(settings_.stepChoice);
  }
  CheckDlgButton(kUtcMode, settings_.utc ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kZoneOffset, PrintfText("%g", settings_.zoneHours));
  // The UTC box and the zone field are filled above because StepDateTime reads both, through
  // DisplayTime, to turn the current time into the time shown.
  if (settings_.startText.empty())
    StepDateTime(kStartField, true, 0);
  else
    SetDlgItemText(kStartField, settings_.startText);
  // Without a stored stop, the start text is copied and moved by a day: 2024-06-01 12:00:00
  // becomes 2024-06-02 12:00:00.
  if (settings_.stopText.empty()) {
    SetDlgItemText(kStopField, GetDlgItemText(kStartField));
    StepDateTime(kStopField, false, kDay);
  } else {
    SetDlgItemText(kStopField, settings_.stopText);
  }
  CheckDlgButton(kFilterEnabled, settings_.filterEnabled ? BST_CHECKED : BST_UNCHECKED);
  const PlannerAltitudeLimits& l = settings_.limits;
  // The order must match the consecutive control ids from kMinMoon on, since the loop pairs
  // limits[i] with kMinMoon + i.
  const double limits[] = {l.minMoon, l.maxMoon, l.minSun, l.maxSun, l.minTarget, l.maxTarget};
  for (int i = 0; i < kLimitFields; ++i)
    SetDlgItemText(kMinMoon + i, PrintfText("%.1f", limits[i]));
  EnableLimitFields();
  int index = 0;
  for (const Column& c : kColumns) list_.InsertColumn(index++, c.heading, c.width);
  list_.generateIodReport = [this] { ExportSelectedRows(); };
  // Gives the list control the row behind an item's data, or null when the index lies past the end
  // of rows_. The pointer holds only until rows_ is next changed.
  list_.rowOf = [this](std::intptr_t data) -> const PlannerRow* {
    const auto at = static_cast<std::size_t>(data);
    return at < rows_.size() ? &rows_[at] : nullptr;
  };
  AddControl(kRowList, kStretch, kStretch, true);
  AddControl(kCopy, kMove, kMove, false);
  AddControl(kInfoText, kStretch, kMove, true);
  AddControl(kExportIod, kMove, kKeep, false);
  FillList();
  return true;
}

int CSessionPlannerDlg::StepChoice() const {
  const auto* step = Item<CComboBox>(kStepChoice);
  return step ? step->GetCurSel() : settings_.stepChoice;
}

std::optional<SessionPlannerSettings> CSessionPlannerDlg::ReadInputs() {
  // Working on a copy keeps the settings that have no field here, such as the date format, and
  // leaves settings_ untouched if a check fails.
  SessionPlannerSettings inputs = settings_;
  inputs.startText = GetDlgItemText(kStartField);
  inputs.stopText = GetDlgItemText(kStopField);
  inputs.stepChoice = StepChoice();
  inputs.utc = IsDlgButtonChecked(kUtcMode) == BST_CHECKED;
  // The offset is parsed in local mode only. In UTC mode a bad text in the zone field stops
  // nothing, and the stored offset is kept.
  if (!inputs.utc && !ParseZoneHours(GetDlgItemText(kZoneOffset), inputs.zoneHours)) {
    platform::MessageBox(GetSafeHwnd(),
                         "Invalid time zone offset: please give hours from -14 to 14", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return std::nullopt;
  }
  return inputs;
}

std::optional<PlannerRange> CSessionPlannerDlg::ReadRange(SessionPlannerSettings& inputs) {
  const std::optional<SessionPlannerSettings> read = ReadInputs();
  if (!read) return std::nullopt;
  // The caller's inputs are overwritten before the range and limits are checked, so callers pass a
  // local object and copy it to settings_ only on success.
  inputs = *read;
  const auto range = ReadPlannerRange(
      {inputs.startText, inputs.stopText, inputs.stepChoice, inputs.utc, inputs.zoneHours});
  if (const auto* error = std::get_if<std::string>(&range)) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK | platform::MB_ICONERROR);
    return std::nullopt;
  }
  // The limits are checked even while the filter is off, because they are saved together with the
  // other inputs.
  if (const auto refusal = ReadAltitudeLimits(LimitFields(), inputs.limits)) {
    platform::MessageBox(GetSafeHwnd(), *refusal, "Error", platform::MB_OK);
    return std::nullopt;
  }
  return std::get<PlannerRange>(range);
}

bool CSessionPlannerDlg::GetTimeRange(double& start, double& end, int& step) {
  SessionPlannerSettings inputs;
  const std::optional<PlannerRange> range = ReadRange(inputs);
  if (!range) return false;
  // Reached only when all checks have passed. On failure the settings, the file and the output
  // arguments stay as they were.
  settings_ = inputs;
  SaveSessionPlannerSettings(settings_);
  start = range->start;
  end = range->stop;
  step = range->stepMinutes;
  return true;
}

bool CSessionPlannerDlg::GetTimeRangeText(std::string& start, std::string& stop, int& stepMinutes) {
  SessionPlannerSettings inputs;
  const std::optional<PlannerRange> range = ReadRange(inputs);
  if (!range) return false;
  settings_ = inputs;
  SaveSessionPlannerSettings(settings_);
  start = FormatDateTimeText(range->start);
  stop = FormatDateTimeText(range->stop);
  stepMinutes = range->stepMinutes;
  return true;
}

void CSessionPlannerDlg::StepDateTime(int control, bool now, double seconds) {
  double shown = 0.0;
  const std::string text = GetDlgItemText(control);
  // An unreadable text counts as the current time, but the offset still applies: "+1h" on such a
  // field gives an hour from now, while "now" drops the offset. A readable text is moved in its
  // own frame, so 2024-12-31 23:30:00 plus 3600 s becomes 2025-01-01 00:30:00.
  if (now || !IsValidDateTimeText(text) || !ParseDateTimeText(text, shown)) {
    shown = DisplayTime(NowUtc());
    seconds = now ? 0.0 : seconds;
  }
  SetDlgItemText(control, FormatDateTimeText(shown + seconds));
}

double CSessionPlannerDlg::DisplayTime(double utc) const {
  if (IsDlgButtonChecked(kUtcMode) == BST_CHECKED) return utc;
  double hours = settings_.zoneHours;
  ParseZoneHours(GetDlgItemText(kZoneOffset), hours);
  // With an offset of -5 hours the shown time is 18000 s behind UTC.
  return utc + hours * kHour;
}

void CSessionPlannerDlg::ClearRows() {
  rows_.clear();
  list_.DeleteAllItems();
}

void CSessionPlannerDlg::FillList() {
  list_.DeleteAllItems();
  double hours = settings_.zoneHours;
  ParseZoneHours(GetDlgItemText(kZoneOffset), hours);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    PlannerRow& r = rows_[i];
    if (!PlannerRowShown(r, settings_.filterEnabled, settings_.limits)) continue;
    // Numbers count the listed rows, so hidden ones leave no gaps: if the second of three rows is
    // filtered out, the third is listed as 2.
    const int row =
        list_.InsertItem(list_.GetItemCount(), PrintfText("%i", list_.GetItemCount() + 1));
    r.index = row;
    // A row without a magnitude shows its visibility in this column instead, as 1.00 or 0.00.
    // ShowEphemeris sets the heading to match.
    const double value = r.magnitude ? static_cast<double>(*r.magnitude) : r.visible ? 1.0 : 0.0;
    // The cells follow the columns after "Num". The local date is the UTC time moved by the zone
    // offset before formatting.
    const std::string cells[] = {
        PlannerDateCell(r.time, settings_.dateFormat, showSeconds != 0),
        PlannerDateCell(r.time + hours * kHour, settings_.dateFormat, showSeconds != 0),
        FormatRaHms(r.ra),
        FormatDecDms(r.dec),
        PrintfText("%.2f", value),
        PrintfText("%.2f", static_cast<double>(r.rate)),
        Degrees(r.pa),
        Degrees(r.azimuth),
        Degrees(r.altitude),
        Degrees(r.sunAltitude),
        Degrees(r.moonAltitude)};
    int column = 1;
    for (const std::string& cell : cells) list_.SetItemText(row, column++, cell);
    // The index in rows_ is stored, not the list position, since the two differ once a row is
    // hidden or the list is sorted.
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
}

void CSessionPlannerDlg::EnableLimitFields() {
  const bool on = settings_.filterEnabled;
  for (int i = 0; i < kLimitFields; ++i)
    if (CWnd* field = GetDlgItem(kMinMoon + i)) field->EnableWindow(on);
  for (int label : kLimitLabels)
    if (CWnd* text = GetDlgItem(label)) text->EnableWindow(on);
}

std::array<std::string, 6> CSessionPlannerDlg::LimitFields() const {
  std::array<std::string, kLimitFields> fields;
  for (int i = 0; i < kLimitFields; ++i) fields[std::size_t(i)] = GetDlgItemText(kMinMoon + i);
  return fields;
}

bool CSessionPlannerDlg::RefreshFilter() {
  // A refused limit ends here with the list and the settings file unchanged.
  if (const auto refusal = ReadAltitudeLimits(LimitFields(), settings_.limits)) {
    platform::MessageBox(GetSafeHwnd(), *refusal, "Error", platform::MB_OK);
    return false;
  }
  SaveSessionPlannerSettings(settings_);
  FillList();
  return true;
}

void CSessionPlannerDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    // Both timers are used as one-shots: they would keep firing if they were not killed on the
    // first tick.
    KillTimer(kTimerSelection);
    ShowSelectedCoordinates();
    return;
  }
  if (id == kTimerCopied) {
    KillTimer(kTimerCopied);
    SetDlgItemText(kCopy, "Copy");
    return;
  }
  CResizingDialog::OnTimer(id);
}

void CSessionPlannerDlg::ShowSelectedCoordinates() {
  const std::vector<PlannerRow> chosen = SelectedRows();
  // With nothing selected the line keeps its text, for example the result of a fast follow-up.
  if (chosen.empty()) return;
  const SkyPoint mean = PlannerMeanPlace(chosen);
  SetDlgItemText(kInfoText, "Ephemeris coordinates=[" + FormatRaHms(mean.ra) + "] [" +
                                FormatDecDms(mean.dec) + "]");
  // The marker follows the last selected row in list order, its time converted to a Julian Date.
  if (lightcurveRows_ && links_.highlightLightcurvePhase)
    links_.highlightLightcurvePhase(chosen.back().time / kDay + kUnixEpochJd);
}

std::vector<PlannerRow> CSessionPlannerDlg::SelectedRows() const {
  std::vector<PlannerRow> chosen;
  for (int item = list_.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list_.GetNextItem(item, LVNI_SELECTED)) {
    const auto at = static_cast<std::size_t>(list_.GetItemData(item));
    if (at < rows_.size()) chosen.push_back(rows_[at]);
  }
  return chosen;
}

void CSessionPlannerDlg::CopyCoordinates() {
  QGuiApplication::clipboard()->setText(
      QString::fromLatin1(CopiedCoordinates(GetDlgItemText(kInfoText)).c_str()));
  SetDlgItemText(kCopy, "Copy OK");
  SetTimer(kTimerCopied, kCopiedMs);
}

void CSessionPlannerDlg::SetColumnHeading(int column, std::string_view text) {
  // The cast yields null if the list's widget is no tree, and the heading then stays.
  if (auto* tree = qobject_cast<QTreeWidget*>(list_.GetWidget()))
    tree->headerItem()->setText(column, QString::fromUtf8(text.data(), text.size()));
}

HorizonsRowSite CSessionPlannerDlg::PlannerHorizonsSite() const {
  HorizonsRowSite site;
  const MpcReportInputs inputs = links_.reportInputs ? links_.reportInputs() : MpcReportInputs{};
  if (const Observatory* o = inputs.observatory) {
    // Hemisphere 1 turns the stored value negative: longitude 105 with lonHemisphere 1 becomes
    // -105. Without an observatory the site keeps its defaults.
    site.latitude = o->latHemisphere == 1 ? -o->latitude : o->latitude;
    site.longitude = o->lonHemisphere == 1 ? -o->longitude : o->longitude;
    site.altitudeMetres = o->height;
  }
  JplInterfaceSettings settings;
  LoadJplInterfaceSettings(settings);
  // The stored lookup type decides whether the rows carry visibility or magnitude, and with it the
  // heading "Vis" or "Mag".
  site.visibility = settings.lookupType == kLookupTle;
  return site;
}

void CSessionPlannerDlg::ShowEphemeris(std::string_view file, int source,
                                       const ArtSatRequest* request) {
  // A source that matches no branch, an empty file name or a missing request leaves rows and
  // heading alone; the window is still shown.
  if (source == kPlannerSourceHorizons && !file.empty()) {
    const HorizonsRowSite site = PlannerHorizonsSite();
    SetColumnHeading(kVisibilityColumn, site.visibility ? "Vis" : "Mag");
    ClearRows();
    rows_ = PlannerRowsFromFile(file, source, site);
    FillList();
  } else if ((source == kEphSourceFindOrbText || source == kEphSourceOnlineResult) &&
             !file.empty()) {
    SetColumnHeading(kVisibilityColumn, "Mag");
    // The items go before rows_ is replaced, so no listed item points into the new rows with an
    // old index.
    ClearRows();
    rows_ = PlannerRowsFromFile(file, source);
    FillList();
  } else if (source == kPlannerSourceSatellite && request) {
    SetColumnHeading(kVisibilityColumn, "Vis");
    ClearRows();
    rows_ = PlannerRowsFromRequest(*request);
    FillList();
    // Worked out from the whole of rows_, so the altitude filter does not affect which point is
    // named.
    if (request->fastFollow) SetDlgItemText(kInfoText, FastFollowLine(rows_, NowUtc()));
  }
  ShowWindow(SW_SHOW);
}

bool CSessionPlannerDlg::ExportSelectedRows() {
  const std::vector<PlannerRow> chosen = SelectedRows();
  // Returns without a message, unlike the failures below.
  if (chosen.empty() || !links_.reportInputs) return false;
  std::optional<ObsRecordList> records = PlannerIodRecords(chosen);
  if (!records) {
    platform::MessageBox(GetSafeHwnd(),
                         "The selected rows belong to no known satellite: no IOD report written",
                         "Error", platform::MB_OK);
    return false;
  }
  const auto failure = WriteIodReport(*records, links_.reportInputs(), links_.showIodReport);
  if (!failure) return true;
  platform::MessageBox(GetSafeHwnd(), failure->text, failure->caption, platform::MB_OK);
  return false;
}

void CSessionPlannerDlg::SetFixedTimes(std::span<const double> times) {
  ClearRows();
  // These rows have only a time; their other fields keep their defaults until an ephemeris
  // replaces them.
  for (double t : times) rows_.push_back(PlannerRow{.time = t});
  fixedTimes_ = true;
  FillList();
}

std::vector<double> CSessionPlannerDlg::FixedTimes() const {
  std::vector<double> times;
  // Takes rows hidden by the filter as well, in the order of rows_.
  for (const PlannerRow& r : rows_) times.push_back(r.time);
  return times;
}
