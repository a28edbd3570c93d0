/*
 * Requests one page of a comet's observations at a time and shows it. RequestObject clears both
 * lists and starts a worker thread. The worker stores its outcome and posts kResultsReady, and the
 * handler then joins it, reads the result file, sorts the entries and fills the rows on the
 * window's own thread. busy_ and succeeded_ are atomic because the worker writes them; it changes
 * no other member. The rows, the details and the list's sorting depend on entries_, so rows are
 * removed before entries_ changes.
 */
#include "comets/ui/comet_object_dlg.h"

#include <cstdio>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kDetailsTimer = 1;
constexpr std::uint64_t kMostResultBytes = std::uint64_t{64} << 20;

struct Column {
  const char* title;
  int width;
};
constexpr Column kResultColumns[] = {{"Num", 50}, {"Date", 120}, {"Mag", 60}, {"Observer", 80}};
constexpr Column kDetailColumns[] = {{"Key", 140}, {"Value", 160}};

}  // namespace

CCometObjectDlg::CCometObjectDlg(CWnd* parent, Links links)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  // Both page steps are clamped: from page 1 this asks for page 1 again, and Next on page 3 of 3
  // gives min(3, 4) = 3.
  AddCommandHandler(kPrevious,
                    [this] { RequestObject(designation_, std::max(1, info_.page - 1)); });
  AddCommandHandler(kNext,
                    [this] { RequestObject(designation_, std::min(info_.pages, info_.page + 1)); });
  // The notification only arms the timer; OnTimer fills the details after the list has finished
  // handling the change.
  AddNotifyHandler(kResults, LVN_ITEMCHANGED, [this] { SetTimer(kDetailsTimer, 1); });
  AddMessageHandler(kResultsReady, [this](platform::Message&) {
    OnObservationsDownloaded();
    return platform::LRESULT{0};
  });
}

CCometObjectDlg::~CCometObjectDlg() {
  // Destroying a joinable std::thread ends the program, and the worker still writes to members, so
  // closing waits for a running download.
  JoinWorker();
}

void CCometObjectDlg::DoDataExchange() {
  BindControl(kResults, results_);
  BindControl(kDetails, details_);
}

bool CCometObjectDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kResultColumns)
    results_.InsertColumn(c++, column.title, column.width);
  c = 0;
  for (const Column& column : kDetailColumns)
    details_.InsertColumn(c++, column.title, column.width);
  // The list keeps a view of entries_, not a copy, so this is repeated whenever the vector is
  // refilled.
  results_.SetEntries(entries_);
  AddControl(kStatus, kStretch, kKeep, false);
  AddControl(kResults, kKeep, kStretch, true);
  AddControl(kDetails, kStretch, kStretch, true);
  SetDlgItemText(kStatus, "Ready");
  GetDlgItem(kPrevious)->EnableWindow(false);
  GetDlgItem(kNext)->EnableWindow(false);
  return true;
}

void CCometObjectDlg::SetRequest(const std::string& designation, int page) {
  designation_ = designation;
  requestedPage_ = page;
}

void CCometObjectDlg::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void CCometObjectDlg::RequestObject(const std::string& designation, int page) {
  if (busy_) {
    platform::MessageBox(GetSafeHwnd(), "Processing in progress... please wait.", "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // A finished worker stays joinable after busy_ has dropped, and assigning over a joinable
  // std::thread would end the program.
  JoinWorker();
  busy_ = true;
  succeeded_ = false;
  SetRequest(designation, page);
  SetDlgItemText(kStatus, PrintfText("Retrieving object [%s]...", designation.c_str()));
  GetDlgItem(kPrevious)->EnableWindow(false);
  GetDlgItem(kNext)->EnableWindow(false);
  results_.DeleteAllItems();
  details_.DeleteAllItems();
  // The handle is taken here and the request is captured by value, so the worker needs neither the
  // window's controls nor links_.
  const platform::WindowHandle window = GetSafeHwnd();
  worker_ = std::thread(
      [this, window, designation, page, service = links_.service, limits = links_.limits] {
        succeeded_ = DownloadCometObservations(service, designation, page, limits);
        // Cleared before the post, so the handler does not find the finished download still marked
        // as busy.
        busy_ = false;
        platform::PostMessage(window, platform::MakeMessage(kResultsReady));
      });
}

// True only for a complete parse. A file that is absent or over 64 MiB fails before parsing; any
// other failure empties entries_, so no partial page remains.
bool CCometObjectDlg::ReadResult() {
  const auto bytes = ReadWholeFile(CometObjectResultFile(), kMostResultBytes);
  if (!bytes) return false;
  const std::string text(bytes->begin(), bytes->end());
  const CobsParse parsed = ParseCometObservations(text, info_, entries_);
  if (parsed == CobsParse::kServiceError)
    platform::MessageBox(GetSafeHwnd(), kCobsObjectRefused, "Error",
                         platform::MB_OK | platform::MB_ICONERROR);
  if (parsed == CobsParse::kOk) return true;
  entries_.clear();
  return false;
}

void CCometObjectDlg::OnObservationsDownloaded() {
  JoinWorker();
  if (links_.downloadEnded) links_.downloadEnded();
  if (!succeeded_) {
    SetDlgItemText(kStatus, "Unable to retrieve object from COBS website.");
    return;
  }
  // Rows go first, since their data are indexes into entries_.
  results_.DeleteAllItems();
  entries_.clear();
  if (!ReadResult()) {
    SetDlgItemText(kStatus, "Unable to parse comet information.");
    return;
  }
  SortNewestFirst(entries_);
  // Parsing may have moved the vector's storage, so the view is renewed before any row can be
  // compared.
  results_.SetEntries(entries_);
  for (const CometObsEntry& entry : entries_) AddObservationRow(entry);
  SetDlgItemText(kStatus, PrintfText("Page %i of %i", info_.page, info_.pages));
  GetDlgItem(kPrevious)->EnableWindow(info_.page > 1);
  GetDlgItem(kNext)->EnableWindow(info_.page < info_.pages);
  if (!links_.interactive) return;
  if (IsIconic()) ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  SetForegroundWindow();
}

// The item data stays with a row when a header click reorders the list. ShowObservationDetails
// uses it as an index, so entry.row must be the entry's place in entries_. The number shown adds
// the page's start: start 51 and row 4 give 55.
void CCometObjectDlg::AddObservationRow(const CometObsEntry& entry) {
  const int row =
      results_.InsertItem(results_.GetItemCount(), PrintfText("%i", info_.start + entry.row));
  results_.SetItemData(row, static_cast<std::intptr_t>(entry.row));
  results_.SetItemText(row, 1, CometObsDateText(entry.time));
  results_.SetItemText(row, 2, PrintfText("%.2f", entry.magnitude));
  results_.SetItemText(row, 3, entry.observer);
}

void CCometObjectDlg::OnTimer(int id) {
  if (id != kDetailsTimer) return CResizingDialog::OnTimer(id);
  // Timers repeat until killed, and one filling per change is enough.
  KillTimer(kDetailsTimer);
  ShowObservationDetails();
}

void CCometObjectDlg::ShowObservationDetails() {
  const int row = results_.GetNextItem(-1, LVNI_SELECTED);
  // With nothing selected the last details stay on view.
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(results_.GetItemData(row));
  if (index >= entries_.size()) return;
  details_.DeleteAllItems();
  for (const auto& [key, value] : entries_[index].details) {
    const int r = details_.InsertItem(details_.GetItemCount(), key);
    details_.SetItemText(r, 1, value);
  }
}
