/*
 * Runs a catalogue query for the first image and shows its stars in a sortable list that is linked
 * both ways with the image viewer. Reload starts the query, a window message reports its end, and
 * OnQueryDone fills the rows. Each row stores the address of a star owned by the query, so rows
 * must be dropped whenever the query's list is emptied. Code here takes the query's mutex while it
 * walks the stars. Selecting a row centres the viewer through a short timer, while a pick in the
 * viewer selects the row and suppresses that centring. A second dialog edits the catalogue sources
 * on a private copy, which is stored on OK.
 */
#include "lightcurves/ui/variable_stars_dlg.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "astrometry/vizier_query.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "lightcurves/ui/list_sort_order.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 635;
constexpr int kTimerCentre = 19;
constexpr double kNearestPixels = 5.0;
constexpr char kCsvFilter[] = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr char kCsvHead[] = "Num,RA,Dec,MagMax,MagMin,Amp,PeriodDays,PeriodHours,Type,Name\r\n";

struct Column {
  const char* title;
  int width;
};
// The order here has to match the texts of VariableStarRowTexts and the case numbers in
// OnCompareItems; a column moved in one place alone would show or sort the wrong value.
constexpr Column kColumns[] = {{"Num", 50},    {"RA", 70},   {"DE", 70},        {"MagMax", 60},
                               {"MagMin", 60}, {"Amp", 60},  {"Period(d)", 70}, {"Period(hr)", 70},
                               {"Type", 50},   {"Name", 150}};

std::string Number(const char* format, double value) {
  return value == 0.0 ? "---" : PrintfText(format, value);
}

}  // namespace

// The row counts from 0 and the shown number from 1. Hours are derived from the period in days, so
// 0.25 days reads "0.250" and "6.000".
std::vector<std::string> VariableStarRowTexts(const VariableStar& s, int row) {
  const VariableStarRange r = DeriveVariableStarRange(s);
  return {PrintfText("%i", row + 1),
          Number("%f", s.ra),
          Number("%f", s.dec),
          Number("%.3f", r.magMax),
          Number("%.3f", r.magMin),
          Number("%.3f", r.amplitude),
          Number("%.3f", s.period),
          Number("%.3f", s.period * 24.0),
          s.type,
          s.name};
}

// Numbers the stars in the order of the span, not in the order the list is sorted. Zero values are
// written as 0.000000, without the dashes the list uses.
std::string VariableStarCsv(std::span<const VariableStar> stars) {
  std::string text = kCsvHead;
  int number = 1;
  for (const VariableStar& s : stars) {
    const VariableStarRange r = DeriveVariableStarRange(s);
    text +=
        PrintfText("%i,%f,%f,%f,%f,%f,%f,%f,%s,%s\r\n", number++, s.ra, s.dec, r.magMax, r.magMin,
                   r.amplitude, s.period, s.period * 24.0, s.type.c_str(), s.name.c_str());
  }
  return text;
}

// ---- the list ----

CMyVariableStarListCtrl::CMyVariableStarListCtrl() {
  // The popup menu is tracked with the list as its owner, so its command arrives here and is
  // passed on. The callback is tested when the command runs because the dialog sets it after the
  // list is constructed.
  AddCommandHandler(CVariableStarsDlg::kCmdViewStarInfo, [this] {
    if (viewStarInfo_) viewStarInfo_();
  });
}

CMyVariableStarListCtrl::~CMyVariableStarListCtrl() = default;

void CMyVariableStarListCtrl::PreSubclassWindow() {
  // Without the template contextMenu_ stays null, and OnContextMenu then shows nothing.
  if (const auto* items = resources::FindMenuTemplate(kContextMenuId))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

void CMyVariableStarListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0 || !contextMenu_) return;
  if (CMenu* popup = contextMenu_->GetSubMenu(0)) popup->TrackPopupMenu(at, this);
}

// The two values are the star addresses AddStarRow stored as item data. Magnitude range and
// amplitude are derived again for each comparison, by the same function that produced the shown
// texts.
int CMyVariableStarListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const VariableStar*>(data1);
  const auto* b = reinterpret_cast<const VariableStar*>(data2);
  if (!a || !b) return 0;
  const VariableStarRange ra = DeriveVariableStarRange(*a);
  const VariableStarRange rb = DeriveVariableStarRange(*b);
  switch (column) {
    case 0:
      // The row number was assigned when the list was filled, so sorting by this column brings
      // back the query's order.
      return CompareListNumbers(a->row, b->row);
    case 1:
      return CompareListNumbers(a->ra, b->ra);
    case 2:
      return CompareListNumbers(a->dec, b->dec);
    case 3:
      return CompareListNumbers(ra.magMax, rb.magMax);
    case 4:
      return CompareListNumbers(ra.magMin, rb.magMin);
    case 5:
      return CompareListNumbers(ra.amplitude, rb.amplitude);
    // Both period columns sort by days, as hours are the same value times 24.
    case 6:
    case 7:
      return CompareListNumbers(a->period, b->period);
    case 8:
      return CompareListTexts(a->type, b->type);
    case 9:
      return CompareListTexts(a->name, b->name);
    default:
      return 0;
  }
}

// ---- the window ----

CVariableStarsDlg::CVariableStarsDlg(CSkyloomDlg* main, VariableStarsLinks links, CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), main_(main), links_(std::move(links)) {
  // A nonzero lParam reports a failed query.
  AddMessageHandler(MSG_VARIABLE_STARS_DONE, [this](platform::Message& m) -> platform::LRESULT {
    OnQueryDone(m.lParam != 0);
    return 0;
  });
  // One change of selection can send several notifications, for the row losing it and the row
  // gaining it. Restarting the timer on each one leaves a single centring, after the last.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    KillTimer(kTimerCentre);
    SetTimer(kTimerCentre, 1);
    timerPending_ = true;
  });
  AddCommandHandler(kCmdSettings, [this] {
    if (links_.openSettings) links_.openSettings();
  });
  AddCommandHandler(kCmdExportCsv, [this] { OnExportCsv(); });
  AddCommandHandler(kCmdShowInViewer, [this] {
    settings_.showInViewer = settings_.showInViewer ? 0 : 1;
    UpdateMenuChecks();
    SaveVariableStarWindowSettings(settings_);
    RedrawViewer();
  });
  AddCommandHandler(kCmdReload, [this] { Reload(); });
  // Server commands use consecutive ids from kCmdFirstServer, so server 2 has kCmdFirstServer + 2.
  // The index is captured by value because the loop variable is gone when the command runs.
  for (int i = 0; i < kVizierServerCount; ++i)
    AddCommandHandler(kCmdFirstServer + i, [this, i] { SelectServer(i); });
  list_.SetViewStarInfo([this] { OnViewStarInfo(); });
}

CVariableStarsDlg::~CVariableStarsDlg() {
  // Members are destroyed in reverse order of declaration, which would take the list before the
  // query; the reset makes the query go first. It does nothing if OnDestroy has already released
  // it.
  query_.reset();
}

void CVariableStarsDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CVariableStarsDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  settings_ = LoadVariableStarWindowSettings();
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list_.InsertColumn(c, kColumns[c].title, kColumns[c].width);
  AddAnchor(kList, 0, 0, 100, 100);
  if (CMenu* menu = GetMenu())
    for (int i = 0; i < kVizierServerCount; ++i)
      menu->SetMenuStringById(kCmdFirstServer + i, VariableStarServerName(i));
  UpdateMenuChecks();
  // The query is created once and started at the end of the setup, when the columns exist and the
  // window has a handle to pass to it.
  if (!query_) {
    query_ = std::make_unique<VariableStarQuery>(main_, main_);
    Reload();
  }
  return true;
}

// From here on query_ is null, which Reload, OnQueryDone and SelectNearest test before doing
// anything.
void CVariableStarsDlg::OnDestroy() {
  // Without the query the viewer draws no stars of this window.
  query_.reset();
  RedrawViewer();
  CBaseDialog::OnDestroy();
}

void CVariableStarsDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (int i = 0; i < kVizierServerCount; ++i)
    menu->CheckMenuItem(kCmdFirstServer + i, i == settings_.serverIndex);
  menu->CheckMenuItem(kCmdShowInViewer, settings_.showInViewer != 0);
}

// Stores the choice without starting a query; the listed stars stay until Reload.
void CVariableStarsDlg::SelectServer(int index) {
  settings_.serverIndex = index;
  UpdateMenuChecks();
  SaveVariableStarWindowSettings(settings_);
}

void CVariableStarsDlg::Reload() {
  if (!query_) return;
  // The rows point into the list the query empties.
  if (query_->Start(links_.firstFrame ? links_.firstFrame() : nullptr, GetSafeHwnd()))
    list_.DeleteAllItems();
}

// Rebuilds the list from scratch. A failure leaves it empty without a message from here, while a
// success with no stars is reported to the user. The lock ends with its block, so it is not held
// while the message box waits.
void CVariableStarsDlg::OnQueryDone(bool failed) {
  if (!query_) return;  // the window is going
  list_.DeleteAllItems();
  if (!failed) {
    const std::lock_guard lock(query_->Mutex());
    for (VariableStar& star : query_->Stars()) AddStarRow(star);
    list_.FitColumnsToContent();
  }
  if (!failed && list_.GetItemCount() == 0)
    platform::MessageBox(GetSafeHwnd(), "No known variable stars in this field", "Info",
                         platform::MB_OK);
  RedrawViewer();
}

// Takes the star by reference because it records the row in it and keeps its address as item data.
// The address has to be that of the element in the query's own list; a copy would leave the row
// pointing at a dead object.
void CVariableStarsDlg::AddStarRow(VariableStar& star) {
  const int row = list_.GetItemCount();
  star.row = row;
  const std::vector<std::string> texts = VariableStarRowTexts(star, row);
  list_.InsertItem(row, texts[0]);
  list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&star));
  for (int c = 1; c < static_cast<int>(texts.size()); ++c) list_.SetItemText(row, c, texts[c]);
}

const VariableStar* CVariableStarsDlg::SelectedStar() const {
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? nullptr : reinterpret_cast<const VariableStar*>(list_.GetItemData(row));
}

// Ends the delay begun by a selection change. The timer would repeat, so it is killed first.
void CVariableStarsDlg::OnTimer(int id) {
  if (id != kTimerCentre) {
    CBaseDialog::OnTimer(id);
    return;
  }
  KillTimer(id);
  timerPending_ = false;
  // SelectNearest set this flag for one selection; it is cleared here so that the next one centres
  // again.
  if (suppressCentring_) {
    suppressCentring_ = false;
    return;
  }
  if (const VariableStar* star = SelectedStar())
    if (links_.centreOnPixel) links_.centreOnPixel(star->x, star->y);
}

// With stars 3 and 4 pixels away the one at 3 is taken. The comparison is strict, so a star at
// exactly 5 pixels is not picked, and of two at the same distance the earlier one stays.
void CVariableStarsDlg::SelectNearest(double x, double y) {
  if (!query_) return;
  const VariableStar* nearest = nullptr;
  {
    const std::lock_guard lock(query_->Mutex());
    double best = kNearestPixels;
    for (const VariableStar& star : query_->Stars()) {
      const double d = std::hypot(star.x - x, star.y - y);
      if (d < best) best = d, nearest = &star;
    }
  }
  if (!nearest) return;
  // The row is looked up by the stored address, as sorting can move a star away from its original
  // row number.
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (list_.GetItemData(row) != reinterpret_cast<std::intptr_t>(nearest)) continue;
    // Set before SelectRow, whose change notification starts the centring timer; the viewer should
    // not jump after a pick made in it.
    suppressCentring_ = true;
    list_.SelectRow(row);
    list_.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    return;
  }
}

void CVariableStarsDlg::OnViewStarInfo() {
  if (const VariableStar* star = SelectedStar())
    if (links_.showStarInfo) links_.showStarInfo(star->x, star->y);
}

void CVariableStarsDlg::RedrawViewer() {
  if (links_.redrawViewer) links_.redrawViewer();
}

void CVariableStarsDlg::OnExportCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string path = RemoveExtension(*chosen) + ".csv";
  // Asked about the final path, since "stars.txt" turns into "stars.csv" and that may be a
  // different existing file.
  if (FileExists(path) && platform::MessageBox(GetSafeHwnd(), "File exists.  Overwrite it?",
                                               "Warning", platform::MB_YESNO) != platform::IDYES)
    return;
  std::string text;
  if (query_) {
    // The lock covers building the text; the file is written after it is released, so slow disk
    // work does not hold the mutex.
    const std::lock_guard lock(query_->Mutex());
    text = VariableStarCsv(query_->Stars());
  }
  if (const auto failure = WriteWholeFile(path, text, "Unable to open file for writing"))
    platform::MessageBox(GetSafeHwnd(), *failure, "Error", platform::MB_OK);
}

// ---- the settings window ----

CSettingsVariableStarsDlg::CSettingsVariableStarsDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent) {
  // The three check box commands flip a field of the working copy through a pointer to member.
  // Nothing is stored until OnOK.
  AddCommandHandler(kVsx, [this] { Toggle(&VariableStarSourceSettings::vsxEnabled); });
  AddCommandHandler(kGaia, [this] { Toggle(&VariableStarSourceSettings::gaiaEnabled); });
  AddCommandHandler(kLimit, [this] { Toggle(&VariableStarSourceSettings::limitByMagnitude); });
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddCommandHandler(kBrowse, [this] {
    BrowseForFileIntoEdit(GetDlgItem(kPath), "Catalog file (*.dat)|*.dat|All Files (*.*)|*.*||");
  });
}

void CSettingsVariableStarsDlg::DoDataExchange() {
  BindControl(kNotes, notes_);
}

bool CSettingsVariableStarsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kVsx, kKeep, kKeep, false);
  AddControl(kGaia, kKeep, kKeep, false);
  AddControl(kNotes, kStretch, kStretch, false);
  AddControl(kCancel, kMove, kMove, false);
  AddControl(kOk, kMove, kMove, false);
  AddControl(kPath, kStretch, kKeep, false);
  AddControl(kBrowse, kMove, kKeep, false);
  // The fields are filled from the loaded settings before UpdateControls sets the check marks and
  // enables or disables the inputs that depend on them.
  settings_ = LoadVariableStarSourceSettings();
  SetDlgItemText(kPath, settings_.gaiaPath);
  SetDlgItemText(kMaxMagnitude, PrintfText("%.1f", settings_.maxMagnitude));
  UpdateControls();
  // Opened in binary mode so that line ends reach the control unchanged. A file that cannot be
  // opened puts a notice in its place and does not stop the dialog.
  std::ifstream notes(GetExeFolder() + "/000_misc/notes_variable_stars.txt", std::ios::binary);
  if (notes) {
    std::ostringstream text;
    text << notes.rdbuf();
    notes_.SetWindowText(text.str());
  } else {
    notes_.SetWindowText("Could not open notes_variable_stars.txt");
  }
  return true;
}

void CSettingsVariableStarsDlg::Toggle(std::uint8_t VariableStarSourceSettings::*flag) {
  settings_.*flag = settings_.*flag ? 0 : 1;
  UpdateControls();
}

// Makes the boxes and inputs follow settings_, which holds the truth. The path and its browse
// button are usable while Gaia is on, and the magnitude while the limit is on.
void CSettingsVariableStarsDlg::UpdateControls() {
  CheckDlgButton(kVsx, settings_.vsxEnabled ? 1 : 0);
  CheckDlgButton(kGaia, settings_.gaiaEnabled ? 1 : 0);
  CheckDlgButton(kLimit, settings_.limitByMagnitude ? 1 : 0);
  GetDlgItem(kPath)->EnableWindow(settings_.gaiaEnabled != 0);
  GetDlgItem(kBrowse)->EnableWindow(settings_.gaiaEnabled != 0);
  GetDlgItem(kMaxMagnitude)->EnableWindow(settings_.limitByMagnitude != 0);
}

// An empty path is refused only while Gaia is enabled, and the dialog then stays open with nothing
// stored. The path is cut to 4095 characters. The magnitude is read even if its field is disabled,
// and atof gives 0 for text that does not begin with a number.
void CSettingsVariableStarsDlg::OnOK() {
  const std::string path = GetDlgItemText(kPath).substr(0, 4095);
  if (path.empty() && settings_.gaiaEnabled) {
    platform::MessageBox(GetSafeHwnd(), "Please specify path to Gaia variable star file", "Error",
                         platform::MB_OK);
    return;
  }
  settings_.gaiaPath = path;
  settings_.maxMagnitude = std::atof(GetDlgItemText(kMaxMagnitude).c_str());
  SaveVariableStarSourceSettings(settings_);
  CResizingDialog::OnOK();
}
