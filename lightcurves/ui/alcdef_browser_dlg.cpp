/*
 * Fetches a list of objects with lightcurves, filters it into a sortable list and imports the
 * selected object into the photometry session. OnSearch either reuses the stored list or starts a
 * download; both end in the same done message, whose handler starts a timer that runs RebuildList.
 * A second timer then enables the Search button again. settings_ holds the filters and search text
 * that RebuildList applies, and shown_ owns the rows that the list items point to. An import takes
 * a second download, whose done message leads to ImportDownloadedObject.
 */
#include "lightcurves/ui/alcdef_browser_dlg.h"

#include <chrono>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "lightcurves/alcdef_file.h"
#include "lightcurves/ui/list_sort_order.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

constexpr int kTimerRebuild = 1, kTimerEnableSearch = 24;

// One filter line of the window: the ids of its two edit fields and its check box, and whether its
// limits are whole numbers.
struct FilterRow {
  int min, max, enable;
  bool integer;
};
// The order is tied to ForEachFilter: the first and last rows are the integer filters, the six
// between them the real ones in FiltersOf's order.
constexpr FilterRow kRows[] = {{1324, 1325, 1204, true},  {1326, 1327, 1205, false},
                               {1328, 1329, 1206, false}, {1330, 1331, 1207, false},
                               {1332, 1333, 1208, false}, {1334, 1335, 1209, false},
                               {1336, 1337, 1210, false}, {1338, 1339, 1211, true}};

struct Column {
  const char* title;
  int width;
};
// A column's position here is the number OnCompareItems switches on and the index into
// LightcurveDbRowTexts, so all three must change together.
constexpr Column kColumns[] = {{"Row", 60},       {"Num", 60}, {"Name", 110}, {"Desg", 90},
                               {"Diam (km)", 80}, {"H", 70},   {"G", 70},     {"Albedo", 90},
                               {"Period", 90},    {"Amp", 80}, {"NumLC", 80}, {"First", 90},
                               {"Last", 90},      {"Span", 90}};

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The eight filters of the settings, in the rows' order.
struct Filters {
  // These point into the settings passed to FiltersOf and are valid only while that object lives.
  LcDbRange<std::int32_t>* integers[2];
  LcDbRange<double>* reals[6];
};

Filters FiltersOf(LightcurveDbSettings& s) {
  return {{&s.number, &s.lightcurves},
          {&s.diameter, &s.h, &s.g, &s.albedo, &s.period, &s.amplitude}};
}

// Calls f with each filter row and its range. The ranges have two different types, so f must be
// generic, and it gets references, so changes land in s. kRows[0] goes with number, kRows[1] to
// kRows[6] with diameter to amplitude, and kRows[7] with lightcurves.
template <class F>
void ForEachFilter(LightcurveDbSettings& s, F f) {
  const Filters all = FiltersOf(s);
  f(kRows[0], *all.integers[0]);
  for (int i = 0; i < 6; ++i) f(kRows[i + 1], *all.reals[i]);
  f(kRows[7], *all.integers[1]);
}

}  // namespace

// The item data are the row pointers stored by RebuildList. A null pointer or a column past the
// last compares as equal, which leaves such items without an order.
int CMyALCDEFBrowserListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const LightcurveDbRow*>(data1);
  const auto* b = reinterpret_cast<const LightcurveDbRow*>(data2);
  if (!a || !b) return 0;
  switch (column) {
    case 0:
      return CompareListNumbers(a->rowNumber, b->rowNumber);
    case 1:
      return CompareListNumbers(a->number, b->number);
    case 2:
      return CompareListTexts(a->name, b->name);
    case 3:
      return CompareListTexts(a->designation, b->designation);
    case 4:
      return CompareListNumbers(a->diameter, b->diameter);
    case 5:
      return CompareListNumbers(a->h, b->h);
    case 6:
      return CompareListNumbers(a->g, b->g);
    case 7:
      return CompareListNumbers(a->albedo, b->albedo);
    case 8:
      return CompareListNumbers(a->period, b->period);
    case 9:
      return CompareListNumbers(a->amplitude, b->amplitude);
    case 10:
      return CompareListNumbers(a->lightcurves, b->lightcurves);
    case 11:
      return CompareListNumbers(a->firstJd, b->firstJd);
    case 12:
      return CompareListNumbers(a->lastJd, b->lastJd);
    case 13:
      // The span is not stored but worked out from the dates: 2460000.5 - 2451545.0 gives 8455.5
      // days.
      return CompareListNumbers(a->lastJd - a->firstJd, b->lastJd - b->firstJd);
    default:
      return 0;
  }
}

// The host is read once, here, so a changed host setting takes effect with the next window.
CALCDEFBrowserDlg::CALCDEFBrowserDlg(CWnd* parent, std::function<CPhotometryDlg*()> openPhotometry)
    : CResizingDialog(0x20001, kTemplate, parent),
      openPhotometry_(std::move(openPhotometry)),
      host_(LoadServiceHosts().lightcurveDatabase) {
  AddCommandHandler(kSearch, [this] { OnSearch(); });
  AddCommandHandler(kImport, [this] { OnImportObject(); });
  // This changes the setting alone; the rows shown stay as they are until the next search.
  AddCommandHandler(kWholeWord, [this] { settings_.wholeWord = !settings_.wholeWord; });
  for (const FilterRow& row : kRows)
    AddCommandHandler(row.enable, [this, id = row.enable] {
      // All eight filters are visited, but only the one whose check box was pressed is flipped.
      // ShowFilterRows then brings the box and its two fields into line.
      ForEachFilter(settings_, [&](const FilterRow& r, auto& range) {
        if (r.enable == id) range.enabled = !range.enabled;
      });
      ShowFilterRows();
    });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    if (CWnd* import = GetDlgItem(kImport)) import->EnableWindow(list_.GetSelectedCount() > 0);
  });
  AddMessageHandler(LightcurveDbDownload::kLogMessage,
                    [this](platform::Message& m) -> platform::LRESULT {
                      if (m.text) {
                        // With lParam 0 the text becomes a log line of its own; with another value
                        // it is appended as it is.
                        if (m.lParam == 0)
                          LogLine(*m.text);
                        else
                          AppendRichEditText(&log_, *m.text);
                      }
                      return 0;
                    });
  // Both downloads report here. An outcome other than a ready list or a ready object only gives
  // the Search button back, so a search that brought no list can be repeated.
  AddMessageHandler(LightcurveDbDownload::kDoneMessage,
                    [this](platform::Message& m) -> platform::LRESULT {
                      if (m.wParam == LightcurveDbDownload::kListReady) {
                        LogLine("Displaying results...");
                        // The rebuild runs from a timer, after this handler has returned.
                        SetTimer(kTimerRebuild, 1);
                      } else if (m.wParam == LightcurveDbDownload::kObjectReady) {
                        ImportDownloadedObject();
                      } else if (CWnd* search = GetDlgItem(kSearch)) {
                        search->EnableWindow(true);
                      }
                      return 0;
                    });
}

CALCDEFBrowserDlg::~CALCDEFBrowserDlg() = default;

void CALCDEFBrowserDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kLog, log_);
}

bool CALCDEFBrowserDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  settings_ = LoadLightcurveDbSettings();
  history_ = LoadLightcurveDbHistory();
  int c = 0;
  // The columns must exist before RebuildList sets texts in them.
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  AddControl(kList, kStretch, kStretch, true);
  for (const FilterRow& r : kRows)
    for (int id : {r.min, r.max, r.enable}) AddControl(id, kKeep, kMove, false);
  for (int id : {kSearchText, kWholeWord, kSearch, kImport}) AddControl(id, kKeep, kMove, false);
  AddControl(kLog, kStretch, kMove, false);
  ShowFilterRows();
  WriteFilterEdits();
  CheckDlgButton(kWholeWord, settings_.wholeWord);
  FillHistory();
  // With a history, FillHistory has already put the latest search text in the field; the saved
  // text is used only when there is none.
  if (history_.empty()) SetDlgItemText(kSearchText, settings_.searchText);
  LogLine("Ready.");
  return true;
}

void CALCDEFBrowserDlg::OnCancel() {
  EndModeless();
}

void CALCDEFBrowserDlg::ShowFilterRows() {
  ForEachFilter(settings_, [this](const FilterRow& r, auto& range) {
    for (int id : {r.min, r.max})
      if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(range.enabled);
    CheckDlgButton(r.enable, range.enabled);
  });
}

void CALCDEFBrowserDlg::WriteFilterEdits() {
  ForEachFilter(settings_, [this](const FilterRow& r, auto& range) {
    // The format has to fit the type of the range: "%i" for the 32-bit integers, "%f" for the
    // doubles.
    const char* format = r.integer ? "%i" : "%f";
    SetDlgItemText(r.min, PrintfText(format, range.min));
    SetDlgItemText(r.max, PrintfText(format, range.max));
  });
}

// The inverse of WriteFilterEdits, with the parser chosen by the range's type at compile time.
// Disabled rows are read too, so their limits are kept. Text that doesn't start with a number
// reads as 0.
void CALCDEFBrowserDlg::ReadFilterEdits() {
  ForEachFilter(settings_, [this](const FilterRow& r, auto& range) {
    using T = std::decay_t<decltype(range.min)>;
    const auto read = [this](int id) { return GetDlgItemText(id); };
    if constexpr (std::is_same_v<T, double>) {
      range.min = std::atof(read(r.min).c_str());
      range.max = std::atof(read(r.max).c_str());
    } else {
      range.min = std::atoi(read(r.min).c_str());
      range.max = std::atoi(read(r.max).c_str());
    }
  });
}

// Rebuilds the drop-down from history_ and shows its first entry. An empty history sets no text.
void CALCDEFBrowserDlg::FillHistory() {
  auto* combo = Item<CComboBox>(kSearchText);
  if (!combo) return;
  combo->ResetContent();
  for (const std::string& text : history_) combo->AddString(text);
  if (!history_.empty()) {
    combo->SetCurSel(0);
    SetDlgItemText(kSearchText, history_.front());
  }
}

// Once the Search button is disabled, each way out must enable it again: the cached list and a
// finished download through the done message, the throttled case directly. The busy check comes
// before that, as the running search will do it.
void CALCDEFBrowserDlg::OnSearch() {
  if (listDownload_.IsBusy()) return LogLine("Operation in progress -- please wait.");
  GetDlgItem(kSearch)->EnableWindow(false);
  settings_.searchText = GetDlgItemText(kSearchText).substr(0, 255);
  AddToLightcurveDbHistory(history_, settings_.searchText);
  FillHistory();
  SaveLightcurveDbHistory(history_);
  // Must precede both the save and the rebuild, since RebuildList filters by settings_ and not by
  // the fields.
  ReadFilterEdits();
  SaveLightcurveDbSettings(settings_);
  const std::int64_t now = Now();
  // A usable stored list is announced with the message a download would send, so both cases share
  // the path from there on. It comes before the throttle, so repeated searches in a stored list
  // don't have to wait.
  if (UseCachedLightcurveList(FileExists(DataFolderFile(kLcDbListFile)), LoadLastListDownload(),
                              now)) {
    platform::PostMessage(GetSafeHwnd(), platform::MakeMessage(LightcurveDbDownload::kDoneMessage,
                                                               LightcurveDbDownload::kListReady));
    return;
  }
  if (LightcurveListThrottled(lastAttempt_, now)) {
    LogLine("Please wait at least 10 seconds before trying again.");
    GetDlgItem(kSearch)->EnableWindow(true);
    return;
  }
  // Noted before the download starts, so a failed attempt counts towards the waiting time as well.
  lastAttempt_ = now;
  listDownload_.Start(GetSafeHwnd(), host_, std::string(kLcDbListPath),
                      DataFolderFile(kLcDbListFile), LightcurveDbDownload::Kind::kList);
}

void CALCDEFBrowserDlg::OnTimer(int id) {
  // Timers repeat until killed; each of these is meant to fire once.
  KillTimer(id);
  if (id == kTimerRebuild) {
    RebuildList();
    LogLine("Ready.");
    // Search stays disabled for another 500 ms after the rows are shown.
    SetTimer(kTimerEnableSearch, 500);
  } else if (id == kTimerEnableSearch) {
    GetDlgItem(kSearch)->EnableWindow(true);
  }
}

void CALCDEFBrowserDlg::RebuildList() {
  // The items go before shown_ is cleared, because their data point into it.
  list_.DeleteAllItems();
  shown_.clear();
  // Reads at most 1 << 30 bytes, which is 1 GiB.
  const auto bytes = ReadWholeFile(DataFolderFile(kLcDbListFile), std::uint64_t{1} << 30);
  if (!bytes) return LogLine("Unable to open CSV file for reading.");
  shown_ = FilterLightcurveDbRows(ReadLightcurveDbCsv(std::string_view(
                                      reinterpret_cast<const char*>(bytes->data()), bytes->size())),
                                  settings_);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const std::vector<std::string> texts = LightcurveDbRowTexts(shown_[i]);
    const int row = list_.InsertItem(static_cast<int>(i), texts[0]);
    for (std::size_t c = 1; c < texts.size(); ++c)
      list_.SetItemText(row, static_cast<int>(c), texts[c]);
    // The addresses hold because shown_ is complete by now and is not changed until the next
    // rebuild. Adding to it later could move the rows and leave the items pointing at freed
    // memory.
    list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&shown_[i]));
  }
  // Puts the new rows in the order the user last chose; a negative column means none was chosen.
  if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
}

// Only the first selected row is imported.
void CALCDEFBrowserDlg::OnImportObject() {
  int selected = -1;
  for (int row = 0; row < list_.GetItemCount() && selected < 0; ++row)
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) selected = row;
  if (selected < 0) return LogLine("No object selected");
  if (objectDownload_.IsBusy()) return LogLine("Download in progress -- please wait.");
  // The row comes from the item data, not from shown_[selected]: after a sort, list positions and
  // shown_ indexes no longer agree.
  const auto* row = reinterpret_cast<const LightcurveDbRow*>(list_.GetItemData(selected));
  // A null row gives no path, so row can be used freely after the next check.
  const std::optional<std::string> path = row ? LightcurveDbObjectPath(*row) : std::nullopt;
  if (!path) return LogLine("Invalid asteroid object.");
  if (row->lightcurves < 1) return LogLine("The selected object has no lightcurves available.");
  LogLine("Retrieving object...");
  // A download object of its own lets an import run while a list is still being fetched.
  objectDownload_.Start(GetSafeHwnd(), host_, *path, DataFolderFile(kLcDbObjectFile),
                        LightcurveDbDownload::Kind::kObject);
}

void CALCDEFBrowserDlg::ImportDownloadedObject() {
  CPhotometryDlg* sets = openPhotometry_ ? openPhotometry_() : nullptr;
  if (!sets) return;
  LogLine("Ready.");
  bool append = false;
  if (const std::size_t count = sets->Session().sets.size(); count > 0) {
    const int answer = platform::MessageBox(
        GetSafeHwnd(),
        PrintfText("The Photometry Sets window holds %i set(s).\r\nReplace them with the object's "
                   "lightcurves?\r\n(No adds the lightcurves to them.)",
                   static_cast<int>(count)),
        "Import Object", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    // Cancel leaves the session untouched. Yes replaces its sets, No adds to them.
    if (answer == platform::IDCANCEL) return;
    append = answer == platform::IDNO;
  }
  const std::string error =
      ImportAlcdefFile(sets->Session(), DataFolderFile(kLcDbObjectFile), append);
  // Refreshed before an error is shown, so the window behind the message already matches the
  // session.
  sets->RefreshMeasurements();
  if (!error.empty()) sets->ShowError(error);
}
