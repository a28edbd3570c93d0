/*
 * Queries the Horizons service and passes the answer on to the dataset, the planner, the body list
 * or the log. A command writes the request file, and StartQuery sends it from a worker thread that
 * reports back only by posted messages. WindowProc turns these into log text or a call of
 * OnResponseReady, which acts on queryKind_. If the answer is a table of matching records, the
 * user picks one and ChooseRecord can repeat the query kept in last_. Request and response files
 * have fixed places, so only one query runs at a time.
 */
#include "orbits/ui/jpl_interface_dlg.h"

#include <atomic>
#include <ctime>
#include <fstream>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "foundation/ui/file_choosers.h"
#include "imagemodel/horizons_rows.h"
#include "orbits/horizons_request.h"
#include "orbits/horizons_upload.h"
#include "orbits/ui/jpl_select_record_dlg.h"
#include "platform/message_box.h"
#include "reports/observatory.h"

using namespace platform::ui;

namespace {

constexpr int kTargetLabel = 1806;
constexpr int kTleLabel = 1805;
// The order is fixed: the index of a name in the combo box is used directly as the lookup type and
// is also what the settings keep.
constexpr const char* kLookupNames[] = {"Major-body (including spacecraft)",
                                        "Asteroid or Comet Number", "Asteroid or Comet Name",
                                        "Asteroid or Comet Designation", "Two-line element (TLE)"};
// 3 x 86400 seconds, so a check of an object covers three days from now; at a step of 60 minutes
// that is 72 steps.
constexpr double kCheckSpan = 259200.0;
constexpr std::size_t kMostLineChars = 4095;
constexpr std::uint64_t kMostResponseBytes = std::uint64_t{64} << 20;

// tm counts years from 1900 and months from 0, hence the additions. For example, 1700000000 gives
// 2023-11-14 22:13:20. A time that cannot be converted gives an empty string.
std::string UtcText(std::int64_t seconds) {
  const std::tm* t = TimeToCalendarUtc(&seconds);
  if (!t) return {};
  return PrintfText("%04i-%02i-%02i %02i:%02i:%02i", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                    t->tm_hour, t->tm_min, t->tm_sec);
}

// Drops each carriage return and puts one before each line feed, so mixed input comes out alike: a
// CR LF b LF c becomes a CR LF b CR LF c. Text that already has both does not get them doubled.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// An empty file gives an empty string, while nullopt means that the file could not be read.
std::optional<std::string> ReadText(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostResponseBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

// Shared with the worker, which only posts to the window's handle.
struct CJPLInterfaceDlg::Job {
  // Set by the window's thread and cleared by the worker, so it has to be atomic. The worker holds
  // its own shared pointer to the job.
  std::atomic<bool> running{false};
};

CJPLInterfaceDlg::CJPLInterfaceDlg(CWnd* parent, Links links)
    : CBaseDialog(kPlacementVersion, kTemplate, parent),
      links_(std::move(links)),
      job_(std::make_shared<Job>()) {
  AddCommandHandler(kCmdMajorBody, [this] { OnMajorBodyLookup(); });
  AddCommandHandler(kCmdAttachDataset, [this] { OnAttachDataset(); });
  AddCommandHandler(kCmdAttachPlanner, [this] { OnAttachPlanner(); });
  AddCommandHandler(kCheckObject, [this] { OnCheckObject(); });
  AddCommandHandler(kCmdClose, [this] { OnCancel(); });
  AddNotifyHandler(kLookupCombo, CBN_SELCHANGE, [this] { OnLookupTypeChosen(); });
  AddNotifyHandler(kTargetCombo, CBN_SELCHANGE, [this] { OnRecentTargetChosen(); });
}

// The worker only posts, so joining it cannot deadlock.
CJPLInterfaceDlg::~CJPLInterfaceDlg() {
  // Destroying a std::thread that is still joinable ends the program. If a query is running,
  // closing waits here until it is done.
  if (worker_.joinable()) worker_.join();
  // The selection window's callback holds this, so that window must not outlive the dialog.
  CloseRecordSelection();
}

void CJPLInterfaceDlg::DoDataExchange() {
  BindControl(kLog, log_);
  BindControl(kTleText, tle_);
}

bool CJPLInterfaceDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  recent_.Load(JplRecentTargetsFile());
  FillRecentTargets();
  // Comes after FillRecentTargets, which may already have set the lookup type from the newest
  // target. A type read from the settings thus takes its place.
  LoadJplInterfaceSettings(settings_);
  auto* types = Item<CComboBox>(kLookupCombo);
  // The names have to be in the list before SetCurSel can select one of them.
  for (const char* name : kLookupNames) types->AddString(name);
  types->SetCurSel(settings_.lookupType);
  AddAnchor(kLog, 0, 0, 100, 100);
  AddAnchor(kTleText, 0, 0, 100, 0);
  EnableForLookupType(settings_.lookupType);
  Log("Ready.");
  return true;
}

bool CJPLInterfaceDlg::IsBusy() const {
  return job_->running;
}

CJPLSelectRecordDlg* CJPLInterfaceDlg::RecordSelection() const {
  // The user may have closed the selection window while its object is still held here; callers
  // then get null.
  return selectRecord_ && selectRecord_->IsWindow() ? selectRecord_.get() : nullptr;
}

void CJPLInterfaceDlg::Log(std::string_view text) {
  log_.AppendLogLine(text, true);
}

void CJPLInterfaceDlg::FillRecentTargets() {
  auto* combo = Item<CComboBox>(kTargetCombo);
  combo->ResetContent();
  for (const RecentObjectName& e : recent_.entries()) combo->AddString(e.name);
  if (recent_.entries().empty()) return;
  const RecentObjectName& newest = recent_.entries().front();
  SetDlgItemText(kTargetCombo, newest.name);
  // A negative value means that no lookup type is known for this name, so the present one stays.
  if (newest.value >= 0) SetLookupType(newest.value);
}

// Either the TLE box or the target box can be used, not both, and each label follows its box.
void CJPLInterfaceDlg::EnableForLookupType(int type) {
  const bool tle = type == kLookupTle;
  for (int id : {kTleText, kTleLabel}) GetDlgItem(id)->EnableWindow(tle);
  for (int id : {kTargetCombo, kTargetLabel}) GetDlgItem(id)->EnableWindow(!tle);
}

// Selecting an entry from code sends no CBN_SELCHANGE in Win32, so the setting and the enabled
// controls are updated here as well.
void CJPLInterfaceDlg::SetLookupType(int type) {
  Item<CComboBox>(kLookupCombo)->SetCurSel(type);
  settings_.lookupType = type;
  EnableForLookupType(type);
}

void CJPLInterfaceDlg::OnLookupTypeChosen() {
  const int type = Item<CComboBox>(kLookupCombo)->GetCurSel();
  settings_.lookupType = type;
  EnableForLookupType(type);
}

void CJPLInterfaceDlg::OnRecentTargetChosen() {
  const int index = Item<CComboBox>(kTargetCombo)->GetCurSel();
  // The index is negative when no list entry is selected. Otherwise it matches entries(), because
  // the combo was filled in that same order.
  if (index < 0 || index >= static_cast<int>(recent_.entries().size())) return;
  const int type = recent_.entries()[static_cast<std::size_t>(index)].value;
  if (type >= 0) SetLookupType(type);
}

std::optional<std::string> CJPLInterfaceDlg::CommandLines() {
  const int type = settings_.lookupType;
  const std::string target = GetWindowTextNarrow(GetDlgItem(kTargetCombo), kMostTargetChars);
  const std::string tle = type == kLookupTle ? WithCrLf(tle_.GetWindowText()) : std::string();
  std::vector<std::string> problems;
  const std::optional<std::string> lines = HorizonsCommandLines(type, target, tle, problems);
  // Problems are logged whether or not command lines came back; only a missing result stops the
  // query.
  for (const std::string& p : problems) Log(p);
  // TLE queries are not remembered, and major-body targets only when they are numeric ids. A
  // target enters the list even if no command lines could be made from it.
  if (type >= kLookupMajorBody && type <= kLookupDesignation && !target.empty() &&
      (type != kLookupMajorBody || IsNumericTargetId(target))) {
    recent_.Use(target, type);
    recent_.Save(JplRecentTargetsFile());
    FillRecentTargets();
  }
  return lines;
}

bool CJPLInterfaceDlg::WriteRequest(const std::string& text) {
  if (const auto problem =
          WriteWholeFile(JplRequestFile(), text, "Could not create request file")) {
    Log(*problem);
    return false;
  }
  return true;
}

void CJPLInterfaceDlg::RunEphemerisQuery(int kind, const std::string& start,
                                         const std::string& stop, int stepMinutes, bool repeat) {
  // Tested before anything else, because the worker may still be reading the request file that
  // this method would overwrite.
  if (IsBusy()) return Log("Query in progress -- please wait.");
  // Kept even if a later check stops the query. On a repeat, start and stop refer to the strings
  // inside last_ itself, which already holds these values.
  if (!repeat) last_ = {kind, start, stop, stepMinutes};
  const Observatory* observatory = links_.observatory ? links_.observatory() : nullptr;
  if (!observatory) {
    platform::MessageBox(GetSafeHwnd(),
                         "Please specify Observatory information\r\nSettings->Observatory", "Error",
                         platform::MB_OK);
    return;
  }
  HorizonsEphemerisRequest request;
  request.site = HorizonsSiteOf(*observatory);
  settings_.lookupType = Item<CComboBox>(kLookupCombo)->GetCurSel();
  const std::optional<std::string> command = CommandLines();
  if (!command) return;
  request.command = *command;
  // A dataset query asks for the exact image times, so start, stop and step are not used. The
  // other kinds ask for an even range.
  if (kind == kQueryAttachDataset) {
    const std::optional<std::vector<double>> times =
        links_.imageTimes ? links_.imageTimes() : std::nullopt;
    if (!times || times->empty()) return Log("Dataset must contain at least one image.");
    request.timeList = true;
    request.times = DatasetTimeList(*times);
  } else {
    request.start = start;
    request.stop = stop;
    request.stepMinutes = stepMinutes;
  }
  if (!WriteRequest(EphemerisRequestText(request))) return;
  // The settings are saved only once the request has been written, so a query that stops earlier
  // leaves the stored ones alone.
  SaveJplInterfaceSettings(settings_);
  // Has to be set before the query starts, because OnResponseReady reads it to decide what the
  // response is for.
  queryKind_ = kind;
  StartQuery();
}

void CJPLInterfaceDlg::OnCheckObject() {
  const std::int64_t now = std::time(nullptr);
  RunEphemerisQuery(kQueryCheckObject, UtcText(now),
                    UtcText(now + static_cast<std::int64_t>(kCheckSpan)), 60, false);
}

void CJPLInterfaceDlg::OnAttachDataset() {
  RunEphemerisQuery(kQueryAttachDataset, "", "", 0, false);
}

void CJPLInterfaceDlg::OnAttachPlanner() {
  std::string start, stop;
  int step = 0;
  // Three outcomes: nullopt means no planner and brings up the box, false ends the command without
  // a message, and true means that start, stop and step have been filled in.
  const std::optional<bool> range =
      links_.plannerRange ? links_.plannerRange(start, stop, step) : std::nullopt;
  if (!range) {
    platform::MessageBox(GetSafeHwnd(),
                         "Session planner not opened.\r\nGo to Tools->Session Planner", "Error",
                         platform::MB_OK);
    return;
  }
  if (*range) RunEphemerisQuery(kQueryAttachPlanner, start, stop, step, false);
}

// Leaves last_ alone, so a record chosen later still repeats the latest ephemeris query and not
// this one.
void CJPLInterfaceDlg::OnMajorBodyLookup() {
  if (IsBusy()) return Log("Query in progress -- please wait.");
  if (!WriteRequest(MajorBodyRequestText())) return;
  queryKind_ = kQueryMajorBodyList;
  StartQuery();
}

void CJPLInterfaceDlg::StartQuery() {
  if (IsBusy()) return Log("Query in progress -- please wait.");
  job_->running = true;
  // Assigning to a std::thread that is still joinable would end the program. The earlier worker
  // clears running as its last step, so this join returns almost at once.
  if (worker_.joinable()) worker_.join();
  // Read here on the window's thread and copied into the worker, which captures the handle and the
  // job but not this, and so touches no member of the dialog.
  const std::string server = links_.server ? links_.server() : HorizonsServer();
  worker_ = std::thread([job = job_, self = GetSafeHwnd(), server] {
    const HorizonsLog log = [self](std::string_view text, bool append) {
      platform::PostMessage(self,
                            platform::MakeTextMessage(kLogText, std::string(text), 0, append));
    };
    // Only a successful query announces a response. After a failure the log lines are all the
    // window gets, and running is cleared either way.
    if (PostHorizonsRequest(server, JplRequestFile(), JplResponseFile(), log))
      platform::PostMessage(self, platform::MakeMessage(kResponseReady));
    job->running = false;
  });
}

platform::LRESULT CJPLInterfaceDlg::WindowProc(platform::Message& message) {
  if (message.id == kLogText && message.text) {
    // lParam carries the worker's append flag: 1 continues the text already in the log, and
    // anything else starts a new log entry.
    if (message.lParam == 1)
      AppendRichEditText(&log_, *message.text);
    else
      Log(*message.text);
    log_.ScrollToBottom();
    return 0;
  }
  if (message.id == kResponseReady) {
    OnResponseReady();
    return 0;
  }
  return CBaseDialog::WindowProc(message);
}

// Takes down the window before its object is deleted. It does nothing harmful when no selection is
// open or the user has already closed it.
void CJPLInterfaceDlg::CloseRecordSelection() {
  if (selectRecord_ && selectRecord_->IsWindow()) selectRecord_->DestroyWindow();
  selectRecord_.reset();
}

void CJPLInterfaceDlg::OnResponseReady() {
  const std::optional<std::string> text = ReadText(JplResponseFile());
  if (!text) return Log("Response file not found.");
  Log("Response received:");
  AppendRichEditText(&log_, *text + "\r\n");
  log_.ScrollToBottom();
  records_ = ParseHorizonsRecordTable(*text);
  CloseRecordSelection();
  // A table of records means that the target matched several objects, so there is no ephemeris to
  // pass on. The method ends here and waits for the user's choice.
  if (!records_.empty()) {
    selectRecord_ = std::make_unique<CJPLSelectRecordDlg>(
        this, records_, [this](const std::string& record) { ChooseRecord(record); });
    if (selectRecord_->Create()) selectRecord_->ShowWindow(SW_SHOW);
    return;
  }
  // An object check has no case of its own: its response is already in the log, and that is its
  // whole result.
  switch (queryKind_) {
    case kQueryMajorBodyList:
      if (links_.showMajorBodies) links_.showMajorBodies();
      if (ParseMajorBodyList(*text).empty()) Log("No major bodies found in the response.");
      break;
    case kQueryAttachDataset:
      AttachResponseToDataset();
      break;
    case kQueryAttachPlanner:
      if (links_.showInPlanner) links_.showInPlanner(JplResponseFile());
      break;
    default:
      break;
  }
  Log("Ready.");
}

// Reads through the response once, to store the target's name and to count the rows with a date.
// The count serves only the log message; the file is handed on even when it is 0.
void CJPLInterfaceDlg::AttachResponseToDataset() {
  if (!links_.attachToDataset) return;
  std::ifstream in(JplResponseFile(), std::ios::binary);
  std::string line;
  int rows = 0;
  bool named = false;
  while (std::getline(in, line)) {
    // getline has already consumed the whole line, so cutting it loses only its tail and the next
    // read starts at a true line.
    if (line.size() > kMostLineChars) line.resize(kMostLineChars);
    // Only the first line that gives a target name is used; later ones cannot replace it.
    if (!named) {
      if (const auto target = ParseTargetBodyName(line)) {
        SaveStoredCometName(target->designation, target->name);
        named = true;
      }
    }
    if (ParseHorizonsDate(line)) ++rows;
  }
  if (rows == 0) Log("No ephemeris rows found in the response.");
  links_.attachToDataset(JplResponseFile());
}

void CJPLInterfaceDlg::ApplyTargetId(int id) {
  SetDlgItemText(kTargetCombo, PrintfText("%i", id));
  SetLookupType(kLookupMajorBody);
}

void CJPLInterfaceDlg::ChooseRecord(const std::string& recordNumber) {
  SetLookupType(kLookupNumber);
  // In Horizons a closing semicolon marks a small-body search, so record 90000030 is sent as
  // 90000030; and is not taken for a major-body id.
  SetDlgItemText(kTargetCombo, recordNumber + ";");
  // Kinds below kQueryAttachDataset are not repeated; the chosen record then just stays in the
  // target box for the next command.
  if (last_.kind < kQueryAttachDataset) return;
  // Passing true keeps last_ as it is, so another choice from the list can repeat the same query
  // again.
  RunEphemerisQuery(last_.kind, last_.start, last_.stop, last_.step, true);
}
