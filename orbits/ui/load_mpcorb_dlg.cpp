/*
 * Works on one settings record, settings_: the stored values are loaded into it when the window
 * opens, clicks and Validate change it, and OK or a command button saves it. The command buttons
 * share a path: PrepareCommand validates, greys them and saves, then work starts on the database
 * or the comet elements. What that work reports arrives as window messages, which WindowProc turns
 * into log lines, new dates and enabled buttons. The link in updates_ holds the window's handle
 * from the end of OnInitDialog until the window goes.
 */
#include "orbits/ui/load_mpcorb_dlg.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "foundation/printf_text.h"
#include "foundation/regular_file.h"
#include "foundation/ui/file_choosers.h"
#include "orbits/elements_comet.h"
#include "orbits/mpcorb.h"
#include "platform/message_box.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionDatabase = 0x20005;
constexpr int kTemplate = 161;
constexpr int kPathEdit = 1136;
constexpr int kBrowse = 1133;
constexpr int kMarginEdit = 1326;
constexpr int kLargerCometWindow = 1356;
constexpr int kPrecise = 1204;
constexpr int kInstancesLabel = 1683;
constexpr int kInstances = 1361;
constexpr int kDistanceEdit = 1324;
constexpr int kSpeedEdit = 1180;
constexpr int kAngleEdit = 1325;
constexpr int kSchedule = 1831;
constexpr int kAsteroidDate = 1673;
constexpr int kCometDate = 1674;
constexpr int kLogPane = 1376;
constexpr int kDownloadAsteroids = 1663;
constexpr int kDownloadComets = 1664;
constexpr int kVerify = 1130;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
// Greyed together while a command runs. OK and Cancel are left out, so the window can still be
// closed meanwhile.
constexpr int kCommandButtons[] = {kDownloadAsteroids, kDownloadComets, kVerify};
constexpr int kMaxInstances = 16;
constexpr int kScheduleEntries = 7;

// Zero stands for "never". Other values are shown in the machine's local zone; tm counts years
// from 1900 and months from 0, so tm_year 71 with tm_mon 0 prints as 1971/01.
std::string DownloadDate(std::int64_t seconds) {
  if (seconds == 0) return "[not downloaded]";
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return PrintfText("%i/%02i/%02i %02i:%02i:%02i", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

bool Readable(std::string_view path) {
  return OpenRegularFile(path).has_value();
}

}  // namespace

CLoadMPCORBDlg::CLoadMPCORBDlg(CWnd* parent, MPCORB& database, ElementUpdates& updates)
    : CMyDialog(kPlacementVersionDatabase, kTemplate, parent),
      database_(database),
      updates_(updates) {
  SetDefaultKnownObjectSettings(settings_);
  AddCommandHandler(kBrowse, [this] {
    if (BrowseForFileIntoEdit(GetDlgItem(kPathEdit), "All Files (*.*)|*.*||") == 1) ReadPath();
  });
  // This handler and the next flip the record instead of reading the check box, so box and record
  // must start out equal; ShowSettings sees to that.
  AddCommandHandler(kLargerCometWindow,
                    [this] { settings_.largerCometWindow = settings_.largerCometWindow ? 0 : 1; });
  AddCommandHandler(kPrecise, [this] {
    settings_.precisePositions = settings_.precisePositions ? 0 : 1;
    EnableInstanceCount();
  });
  // The schedule is taken here, on the selection change, because Validate does not read this list.
  AddNotifyHandler(kSchedule, CBN_SELCHANGE,
                   [this] { settings_.updateSchedule = Item<CComboBox>(kSchedule)->GetCurSel(); });
  AddCommandHandler(kDownloadAsteroids, [this] { OnDownloadAsteroids(); });
  AddCommandHandler(kDownloadComets, [this] { OnDownloadComets(); });
  AddCommandHandler(kVerify, [this] { OnVerify(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

CLoadMPCORBDlg::~CLoadMPCORBDlg() {
  // Repeats the detach of OnDestroy for an object that goes away without OnDestroy having run.
  updates_.window().Detach(GetSafeHwnd());
}

void CLoadMPCORBDlg::DoDataExchange() {
  BindControl(kLogPane, log_);
}

bool CLoadMPCORBDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadKnownObjectSettings(settings_);
  // Both lists are filled before ShowSettings, which selects by index and needs the entries to be
  // there.
  CComboBox* instances = Item<CComboBox>(kInstances);
  for (int i = 1; i <= kMaxInstances; ++i) instances->AddString(PrintfText("%i", i));
  CComboBox* schedule = Item<CComboBox>(kSchedule);
  for (int i = 0; i < kScheduleEntries; ++i) schedule->AddString(UpdateScheduleName(i));
  SetRichEditFontConsolas(&log_);
  SetRichEditFontSize(&log_, 200);
  ShowSettings();
  ShowDates();
  // Attached once the controls are filled, so that whatever the downloads send finds the log and
  // the dates ready.
  updates_.window().Attach(GetSafeHwnd());
  AppendLog("Ready.");
  return true;
}

void CLoadMPCORBDlg::OnDestroy() {
  updates_.window().Detach(GetSafeHwnd());
  CMyDialog::OnDestroy();
}

void CLoadMPCORBDlg::ShowSettings() {
  SetDlgItemText(kPathEdit, settings_.customElementFile);
  SetDlgItemText(kMarginEdit, PrintfText("%.1f", settings_.searchMargin));
  SetDlgItemText(kDistanceEdit, PrintfText("%.3f", settings_.matchDistance));
  SetDlgItemText(kSpeedEdit, PrintfText("%.2f", settings_.matchSpeed));
  SetDlgItemText(kAngleEdit, PrintfText("%.1f", settings_.matchAngle));
  CheckDlgButton(kLargerCometWindow, settings_.largerCometWindow ? 1 : 0);
  CheckDlgButton(kPrecise, settings_.precisePositions ? 1 : 0);
  // The stored number is the list index: 3 selects the entry "4", and the 16 entries cover 0 to
  // 15.
  Item<CComboBox>(kInstances)->SetCurSel(settings_.findOrbInstancesMinusOne);
  Item<CComboBox>(kSchedule)->SetCurSel(settings_.updateSchedule);
  EnableInstanceCount();
}

void CLoadMPCORBDlg::ShowDates() {
  SetDlgItemText(kAsteroidDate, DownloadDate(settings_.lastAsteroidDownload));
  SetDlgItemText(kCometDate, DownloadDate(settings_.lastCometDownload));
}

void CLoadMPCORBDlg::EnableInstanceCount() {
  const bool precise = settings_.precisePositions != 0;
  GetDlgItem(kInstancesLabel)->EnableWindow(precise);
  GetDlgItem(kInstances)->EnableWindow(precise);
}

void CLoadMPCORBDlg::ReadPath() {
  const std::string path =
      GetWindowTextNarrow(GetDlgItem(kPathEdit), sizeof settings_.customElementFile);
  // string::copy writes no terminator, so the next line adds it. Its index stays inside the array
  // as long as GetWindowTextNarrow returns fewer characters than the size passed to it.
  path.copy(settings_.customElementFile, sizeof settings_.customElementFile - 1);
  settings_.customElementFile[path.size()] = '\0';
}

bool CLoadMPCORBDlg::Validate() {
  ReadPath();
  const struct {
    int edit;
    KnownObjectLimit limit;
    double KnownObjectSettings::*field;
  } numbers[] = {
      {kMarginEdit, KnownObjectLimit::kSearchMargin, &KnownObjectSettings::searchMargin},
      {kDistanceEdit, KnownObjectLimit::kMatchDistance, &KnownObjectSettings::matchDistance},
      {kSpeedEdit, KnownObjectLimit::kMatchSpeed, &KnownObjectSettings::matchSpeed},
      {kAngleEdit, KnownObjectLimit::kMatchAngle, &KnownObjectSettings::matchAngle},
  };
  for (const auto& n : numbers) {
    // The value is stored before it is checked, so a refused one stays in settings_ while the
    // later fields keep what they had: a margin of "25" leaves searchMargin at 25 and
    // matchDistance untouched. Text that is no number reads as 0.
    settings_.*n.field = std::atof(GetDlgItemText(n.edit).c_str());
    if (const auto problem = KnownObjectLimitProblem(n.limit, settings_.*n.field)) {
      platform::MessageBox(GetSafeHwnd(), *problem, "Error");
      return false;
    }
  }
  settings_.findOrbInstancesMinusOne = Item<CComboBox>(kInstances)->GetCurSel();
  return true;
}

bool CLoadMPCORBDlg::PrepareCommand() {
  if (!Validate()) return false;
  // Greyed after validation, so a refused value leaves the buttons usable. The save comes before
  // any work starts, because the start calls are not handed the settings; a custom file just typed
  // reaches the load through the saved record.
  EnableButtons(false);
  SaveKnownObjectSettings(settings_);
  return true;
}

void CLoadMPCORBDlg::OnDownloadAsteroids() {
  if (!PrepareCommand()) return;
  // A refused start leaves the buttons grey, since a download is still running and its end gives
  // them back.
  if (!database_.StartElementDownload(updates_.asteroids()))
    platform::MessageBox(GetSafeHwnd(), "Download in progress -- please wait", "Error");
}

void CLoadMPCORBDlg::OnDownloadComets() {
  if (!PrepareCommand()) return;
  if (!updates_.cometElements().StartCometDownload(updates_.comets()))
    platform::MessageBox(GetSafeHwnd(), "Download in progress -- please wait", "Error");
}

void CLoadMPCORBDlg::OnVerify() {
  if (!PrepareCommand()) return;
  AppendLog("Beginning verification");
  // Flag and notify window are set before the start, so that the end message comes to this window
  // and is taken for a verification. If nothing starts, no such message will follow, so the flag
  // and the buttons are put back at once.
  verifying_ = true;
  database_.SetNotifyWindow(GetSafeHwnd());
  if (!database_.StartVerification()) {
    verifying_ = false;
    EnableButtons(true);
  }
}

void CLoadMPCORBDlg::OnOK() {
  if (!Validate()) return;
  SaveKnownObjectSettings(settings_);
  CMyDialog::OnOK();
}

platform::LRESULT CLoadMPCORBDlg::WindowProc(platform::Message& message) {
  // The messages of the downloads' link go first and come back through the DatabaseWindowPort
  // methods; the end of a load is handled here, and the rest goes to the base class.
  if (HandleDatabaseWindowMessage(message, *this)) return 0;
  if (message.id != kMsgElementLoadEnd) return CMyDialog::WindowProc(message);
  OnLoadEnd(message.lParam);
  return 0;
}

std::string CLoadMPCORBDlg::LoadFailureText() const {
  std::string text = "Failed to load MPCORB file\r\nLooked for: " + MpcorbTextPath();
  // An empty name means no custom file was asked for, so it is not reported as missing.
  if (settings_.customElementFile[0] != '\0' && !Readable(settings_.customElementFile))
    text += PrintfText("\r\nCustom element file not found: %s", settings_.customElementFile);
  return text +
         "\r\n\r\nPress \"Download Asteroid Elements\", or put an MPCORB.DAT of your own at "
         "that path (or name it as the custom element file), then press \"Verify Database\" "
         "again.";
}

// After a failure the buttons come back, so that the user can mend the files and try again.
void CLoadMPCORBDlg::OnLoadEnd(platform::LPARAM result) {
  // Cleared on success, failure and cancel alike; otherwise a later load, such as the one after an
  // asteroid download, would log "Finished verification".
  const bool wasVerifying = std::exchange(verifying_, false);
  if (result == kLoadFailed || result == kLoadCancelled) {
    const bool failed = result == kLoadFailed;
    AppendLog(failed ? "Failed to load MPCORB file: " + MpcorbTextPath()
                     : std::string("Load process aborted by user"));
    platform::MessageBox(GetSafeHwnd(),
                         failed ? LoadFailureText() : std::string("Load process aborted by user"),
                         "Error");
    EnableButtons(true);
    return;
  }
  for (const std::string& line : ObjectCountLines(database_.orbits())) AppendLog(line);
  if (wasVerifying) {
    // A load can succeed without MPCORB.DAT when a custom file was read, so the log says where the
    // objects came from.
    if (!Readable(MpcorbTextPath()))
      AppendLog("No MPCORB.DAT at " + MpcorbTextPath() + ": only the custom element file was read");
    AppendLog("Finished verification");
  }
  EnableButtons(true);
}

void CLoadMPCORBDlg::EnableButtons(bool enable) {
  for (int id : kCommandButtons) GetDlgItem(id)->EnableWindow(enable);
}

void CLoadMPCORBDlg::AppendLog(std::string_view text) {
  log_.AppendLogLine(text, true);
}

void CLoadMPCORBDlg::RecordDownload(ElementFile file, std::int64_t secondsSince1970) {
  // The time also goes into this window's own record, so a later save from here does not put the
  // old time back.
  if (file == ElementFile::kAsteroids)
    RecordAsteroidDownload(settings_, secondsSince1970);
  else
    RecordCometDownload(settings_, secondsSince1970);
  ShowDates();
}

void CLoadMPCORBDlg::EnableDatabaseButtons() {
  EnableButtons(true);
}

// The slot owns the window. The returned pointer is borrowed and ends with the next opening or a
// reset of the slot.
CLoadMPCORBDlg* OpenKnownObjectDatabase(std::unique_ptr<CLoadMPCORBDlg>& slot, CWnd* parent,
                                        MPCORB& database, ElementUpdates& updates) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace, [&] {
    return std::make_unique<CLoadMPCORBDlg>(parent, database, updates);
  });
}
