/*
 * Runs the window that lists a session's photometry sets and carries out the menu commands on
 * them. A typical handler collects the selected rows as PhotoSet pointers, passes them to a
 * session function and calls AfterOperation to rebuild the list and, where asked, the measurements
 * window. Rows in both windows hold raw pointers into the session, so a change to its sets has to
 * be followed by a refresh. A short timer turns a selection change into a new current set. When
 * the window is destroyed its child windows go first, the ephemeris worker is joined, and then the
 * session is auto-saved.
 */
#include "photometry/ui/photometry_dlg.h"

#include <algorithm>
#include <cstring>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "lightcurves/alcdef_file.h"
#include "lightcurves/ui/alcdef_export_dlg.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "photometry/photometry_files.h"
#include "photometry/ui/export_simple_dlg.h"
#include "photometry/ui/photo_mag_offset_dlg.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photo_metadata_dlg.h"
#include "photometry/ui/photo_repo_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_ids.h"
#include "reports/obs_record_neighbours.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenuId = 476;
// Pairs of label and pattern separated by bars, with a double bar ending the list.
constexpr char kPhoFilter[] = "Photometry data (*.pho)|*.pho|All Files (*.*)|*.*||";
constexpr char kTextFilter[] = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

struct Column {
  const char* title;
  int width;
};
// A column's position here is its number everywhere: RowTexts produces its texts in this order and
// OnCompareItems switches on the same numbers, 0 to 18. A new column needs its place in all three.
constexpr Column kColumns[] = {
    {"Set", 50},     {"#dp", 50},      {"MagOff", 70},    {"Mag Median", 80}, {"ObjNum", 60},
    {"ObjName", 80}, {"MPCDesig", 80}, {"DateTime", 120}, {"MPCCode", 70},    {"Filter", 40},
    {"MagBand", 60}, {"ObsLon", 70},   {"ObsLat", 70},    {"ExpJD", 60},      {"RA", 60},
    {"DE", 60},      {"Phase", 70},    {"PABL", 70},      {"PABB", 70},
};

// Context-menu commands that act on the selected sets here; the others wait for their windows.
constexpr int kBuiltListCommands[] = {33211, 33212, 33207, 33217, 33820, 33819, 33448, 33449,
                                      33082, 33138, 33081, 33194, 33103, 33145, 33140};

// Adds the plus that the format leaves out, while a negative value brings its own minus. With
// "%.2f", 1.5 gives "+1.50" and 0 gives "+0.00".
std::string Signed(const char* format, double value) {
  return (value >= 0 ? "+" : "") + PrintfText(format, value);
}

// The flag decides, not the value, so a real zero shows as "+0.00" and an absent value as "---".
std::string Optional(bool present, const char* format, double value) {
  return present ? Signed(format, value) : "---";
}

std::vector<std::string> RowTexts(const PhotoSet& set) {
  std::vector<std::string> t = {
      PrintfText("%i", set.setId), PrintfText("%i", static_cast<int>(set.entries.size())),
      PrintfText("%.2f", set.magOffset), PrintfText("%.2f", set.medianMag)};
  if (!set.metadata) {
    // Without metadata only the first four texts are known; the resize fills the other 15 columns
    // with dashes, so a row has a text for each column.
    t.resize(std::size(kColumns), "---");
    return t;
  }
  const AlcdefMetadata& m = *set.metadata;
  for (std::string_view text :
       {FieldText(m.objectNumber), FieldText(m.objectName), FieldText(m.mpcDesig)})
    t.emplace_back(text);
  // Zero-padded fields keep the width steady, for example "2024-01-05 03:07:09".
  t.push_back(PrintfText("%i-%02i-%02i %02i:%02i:%02i", m.year, m.month, m.day, m.hour, m.minute,
                         m.second));
  for (std::string_view text : {FieldText(m.mpcCode), FieldText(m.filter), FieldText(m.magBand)})
    t.emplace_back(text);
  t.push_back(Signed("%.6f", m.obsLongitude));
  t.push_back(Signed("%.5f", m.obsLatitude));
  // 0 is the start of the exposure, 1 the middle, and every other value is shown as the end.
  t.push_back(m.expJd == 0 ? "START" : m.expJd == 1 ? "MID" : "END");
  t.emplace_back(FieldText(m.objectRa));
  t.emplace_back(FieldText(m.objectDec));
  t.push_back(Optional(m.phasePresent, "%.2f", m.phase));
  t.push_back(Optional(m.pablPresent, "%.1f", m.pabl));
  t.push_back(Optional(m.pabbPresent, "%.1f", m.pabb));
  return t;
}

int Compare(double a, double b) {
  return a < b ? -1 : a == b ? 0 : 1;
}

// Reduces the result of compare, whose size is unspecified, to -1, 0 or 1. The order is that of
// text, not of numbers: "10" comes before "9".
int CompareText(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

CMyPhotoObjListCtrl::CMyPhotoObjListCtrl()
    : CContextMenuListCtrl(kContextMenuId, kBuiltListCommands) {}

void CMyPhotoObjListCtrl::SetOwnerWindow(CPhotometryDlg* owner) {
  SetCommandTarget(owner);
}

void CMyPhotoObjListCtrl::UpdateContextMenu() {
  CMenu* popup = ContextMenu();
  if (!popup) return;
  const auto* items = resources::FindMenuTemplate(kContextMenuId);
  if (!items) return;
  // Walks the ids of the menu template and enables just those in kBuiltListCommands, greying the
  // rest.
  for (int id : MenuCommandIds(*items))
    popup->EnableMenuItem(id, std::ranges::count(kBuiltListCommands, id) > 0);
  // Merging needs at least two sets. This has to follow the loop, which enables the command
  // regardless of the selection.
  popup->EnableMenuItem(33082, GetSelectedCount() >= 2);
}

// Both data values are PhotoSet pointers stored by AddRow. The first four columns come from the
// set itself and are settled before the metadata is touched, so they also sort sets that have
// none.
int CMyPhotoObjListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const auto* a = reinterpret_cast<const PhotoSet*>(data1);
  const auto* b = reinterpret_cast<const PhotoSet*>(data2);
  if (!a || !b) return 0;
  switch (column) {
    case 0:
      return Compare(a->setId, b->setId);
    case 1:
      return Compare(double(a->entries.size()), double(b->entries.size()));
    case 2:
      return Compare(a->magOffset, b->magOffset);
    case 3:
      return Compare(a->medianMag, b->medianMag);
    default:
      break;
  }
  // From here on the columns read metadata; if either set lacks it the two count as equal.
  if (!a->metadata || !b->metadata) return 0;
  const AlcdefMetadata &m = *a->metadata, &n = *b->metadata;
  switch (column) {
    case 4:
      return CompareText(FieldText(m.objectNumber), FieldText(n.objectNumber));
    case 5:
      return CompareText(FieldText(m.objectName), FieldText(n.objectName));
    case 6:
      return CompareText(FieldText(m.mpcDesig), FieldText(n.mpcDesig));
    case 7:
      // Compares the session's Julian date instead of the date text shown in the column.
      return Compare(m.sessionJd, n.sessionJd);
    case 8:
      return CompareText(FieldText(m.mpcCode), FieldText(n.mpcCode));
    case 9:
      return CompareText(FieldText(m.filter), FieldText(n.filter));
    case 10:
      return CompareText(FieldText(m.magBand), FieldText(n.magBand));
    case 11:
      return Compare(m.obsLongitude, n.obsLongitude);
    case 12:
      return Compare(m.obsLatitude, n.obsLatitude);
    case 13:
      return Compare(m.expJd, n.expJd);
    case 14:
      return CompareText(FieldText(m.objectRa), FieldText(n.objectRa));
    case 15:
      return CompareText(FieldText(m.objectDec), FieldText(n.objectDec));
    case 16:
      return Compare(m.phase, n.phase);
    case 17:
      return Compare(m.pabl, n.pabl);
    case 18:
      return Compare(m.pabb, n.pabb);
    default:
      return 0;
  }
}

CPhotometryDlg::CPhotometryDlg(CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent) {
  AddCommandHandler(33856, [this] { OnLoad(); });
  AddCommandHandler(33857, [this] { OnSave(); });
  AddCommandHandler(33446, [this] { OnLoadAutoSave(); });
  AddCommandHandler(33189, [this] { OnImportAlcdef(); });
  AddCommandHandler(33215, [this] { OnExportAlcdef(); });
  AddCommandHandler(33461, [this] { OnExportAavso(); });
  AddCommandHandler(33200, [this] { SelectAll(true); });
  AddCommandHandler(33201, [this] { SelectAll(false); });
  // Merging, splitting and deleting change which entries the sets hold, so they pass true to
  // rebuild the measurements window along with the list.
  AddCommandHandler(33082, [this] {
    MergeSelectedSets(session_, CollectSelectedSets());
    AfterOperation(true);
  });
  AddCommandHandler(33138, [this] {
    SplitSelectedSets(session_, CollectSelectedSets());
    AfterOperation(true);
  });
  AddCommandHandler(33081, [this] {
    DeleteSelectedSets(session_, CollectSelectedSets());
    AfterOperation(true);
  });
  // Moving, sorting and offset commands pass false: the set list is rebuilt and the measurements
  // window is left as it is.
  AddCommandHandler(33448, [this] {
    MoveSelectedSets(session_, CollectSelectedSets(), true);
    AfterOperation(false);
  });
  AddCommandHandler(33449, [this] {
    MoveSelectedSets(session_, CollectSelectedSets(), false);
    AfterOperation(false);
  });
  AddCommandHandler(33819, [this] {
    SortSelectedSetsByDate(session_, CollectSelectedSets(), true);
    AfterOperation(false);
  });
  AddCommandHandler(33820, [this] {
    SortSelectedSetsByDate(session_, CollectSelectedSets(), false);
    AfterOperation(false);
  });
  AddCommandHandler(33207, [this] {
    SetMagOffset(CollectSelectedSets(), 0.0);
    AfterOperation(false);
  });
  AddCommandHandler(33211, [this] {
    AutoMagOffset(CollectSelectedSets(), true);
    AfterOperation(false);
  });
  AddCommandHandler(33212, [this] {
    AutoMagOffset(CollectSelectedSets(), false);
    AfterOperation(false);
  });
  AddCommandHandler(33217, [this] { OnDownloadObservations(); });
  AddCommandHandler(33110, [this] { PlotLightcurve(true); });
  AddCommandHandler(33111, [this] { PlotLightcurve(false); });
  RegisterExportCommands();
  AddCommandHandler(33103, [this] { OnCustomMagOffset(); });
  AddCommandHandler(33145, [this] { OnApplyObjectData(); });
  AddCommandHandler(33140, [this] { OnResetObjectData(); });
  AddMessageHandler(kMsgEphemerisDone, [this](platform::Message& m) -> platform::LRESULT {
    OnEphemerisDone(m.lParam);
    return 0;
  });
  AddMessageHandler(kMsgOnlineEphemeris, [this](platform::Message&) -> platform::LRESULT {
    LoadOnlineEphemerisResult();
    return 0;
  });
  // Selecting many rows sends many notifications. The work waits for the timer, and
  // selectionPending_ stays true until OnSelectionTimer has taken the change in.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    selectionPending_ = true;
    SetTimer(kTimerSelection, 1);
  });
  // wParam 0 reports a failed download; otherwise lParam is handed to the showObservations hook,
  // if one is set.
  AddMessageHandler(kMsgObservationsDownloaded, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0)
      ShowError("Download failed");
    else if (showObservations)
      showObservations(m.lParam);
    return 0;
  });
  // The Delete key does the same as the menu's delete command, without asking first.
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message&) -> platform::LRESULT {
    DeleteSelectedSets(session_, CollectSelectedSets());
    AfterOperation(true);
    return 0;
  });
}

CPhotometryDlg::~CPhotometryDlg() {
  // Destroying a std::thread that is still joinable ends the program. OnDestroy joins as well;
  // this covers an object whose window was never destroyed through it, and after a join joinable()
  // is false.
  if (ephemerisWorker_.joinable()) ephemerisWorker_.join();
}

void CPhotometryDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CPhotometryDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  AddControl(kList, kStretch, kStretch, true);
  return true;
}

// The order matters: the timer stops before anything it uses goes away, the child windows are
// released while this window still exists, and the worker has ended before the session is written.
void CPhotometryDlg::OnDestroy() {
  KillTimer(kTimerSelection);
  lightcurve_.reset();
  repository_.reset();
  exportSimple_.reset();
  metadata_.reset();
  alcdefExport_.reset();
  if (ephemerisWorker_.joinable()) ephemerisWorker_.join();
  // The rows point into this window's sets.
  if (CPhotoMeasurementsDlg* rows = measurementsWindow ? measurementsWindow(false) : nullptr)
    rows->ClearRows();
  AutoSaveSession(session_);
  CResizingDialog::OnDestroy();
}

void CPhotometryDlg::OnTimer(int id) {
  // Timers other than the selection timer belong to the base class.
  if (id != kTimerSelection) return CResizingDialog::OnTimer(id);
  OnSelectionTimer();
}

void CPhotometryDlg::OnSelectionTimer() {
  KillTimer(kTimerSelection);
  selectionPending_ = false;
  const PhotoSetSelection selected = CollectSelectedSets();
  // An empty selection keeps the current set, so clearing the selection does not empty the
  // measurements window.
  if (selected.empty()) return;
  // The first selected row in display order becomes current, so with several sets selected the
  // topmost one is shown.
  session_.current = selected.front();
  ShowCurrentSetEntries();
}

// The object can outlive its window, so a lightcurve whose window is gone is reported as null.
CLightcurveDlg* CPhotometryDlg::Lightcurve() const {
  return lightcurve_ && lightcurve_->IsWindow() ? lightcurve_.get() : nullptr;
}

void CPhotometryDlg::PlotLightcurve(bool useAllSets) {
  // Releases the old plot before building the new one. The assignment alone would construct the
  // new dialog first, and both would exist for a while.
  lightcurve_.reset();
  lightcurve_ = std::make_unique<CLightcurveDlg>(*this, GetParent());
  lightcurve_->SetOpener(this);
  if (!lightcurve_->Create()) {
    lightcurve_.reset();
    return;
  }
  lightcurve_->ShowWindow(platform::ui::SW_SHOW);
  // Copies the list selection into the sets' selected flags before the options are worked out and
  // the plot is drawn.
  MarkSelectedSets();
  LightcurveOptions& options = lightcurve_->Options();
  // Set before the two queries below, because they receive these options along with the session.
  options.useAllSets = useAllSets;
  options.lightTimeCorrection = SetsHaveLightTimeCorrection(session_, options);
  options.hgCorrection = SetsHaveReducedMagnitudes(session_, options);
  // The menu checks follow the options, so they are updated after the last option is assigned.
  lightcurve_->UpdateMenuChecks();
  lightcurve_->Redraw(true, true, true);
}

void CPhotometryDlg::ShowError(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Returns the sets in display order, so operations see them as the user has sorted them. Each
// row's pointer is looked up in the session first: after a deletion the old rows still point at
// sets that are gone, and Find drops those.
PhotoSetSelection CPhotometryDlg::CollectSelectedSets() const {
  PhotoSetSelection out;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
      if (PhotoSet* set = session_.Find(reinterpret_cast<PhotoSet*>(list_.GetItemData(row))))
        out.push_back(set);
  return out;
}

void CPhotometryDlg::MarkSelectedSets() {
  // Clears every flag first, so marks from an earlier selection do not linger.
  for (auto& set : session_.sets) set->selected = 0;
  for (PhotoSet* set : CollectSelectedSets()) set->selected = 1;
}

void CPhotometryDlg::AddRow(PhotoSet& set, int row) {
  const std::vector<std::string> texts = RowTexts(set);
  list_.InsertItem(row, texts[0]);
  for (std::size_t c = 1; c < texts.size(); ++c)
    list_.SetItemText(row, static_cast<int>(c), texts[c]);
  // The pointer ties the row to its set whatever position sorting gives it.
  list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&set));
}

void CPhotometryDlg::RefreshSetList() {
  // Must be taken before the rows are deleted, as the selection lives only in them.
  savedSelection_ = CollectSelectedSets();
  list_.DeleteAllItems();
  // Renumbers before the rows are made, since the first column shows the set's id.
  session_.Renumber();
  int row = 0;
  for (auto& set : session_.sets) AddRow(*set, row++);
  if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
  for (int r = 0; r < list_.GetItemCount(); ++r) {
    auto* set = reinterpret_cast<PhotoSet*>(list_.GetItemData(r));
    // Matches by pointer, not by row, so a set keeps its selection when it has been moved,
    // renumbered or sorted elsewhere.
    if (std::ranges::count(savedSelection_, set) > 0)
      list_.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CPhotometryDlg::RefreshMeasurements() {
  RefreshSetList();
  ShowCurrentSetEntries();
}

// Clears the old rows even when there is no current set, so none of them goes on pointing at the
// entries of a deleted one. The entries are sorted before they are added, which puts the rows in
// that order.
void CPhotometryDlg::ShowCurrentSetEntries() {
  if (CPhotoMeasurementsDlg* rows = measurementsWindow ? measurementsWindow(false) : nullptr)
    rows->ClearRows();
  if (!session_.current) return;
  SortEntriesAndTimes(*session_.current);
  for (auto& entry : session_.current->entries) ShowInMeasurementsWindow(*entry);
}

void CPhotometryDlg::ShowInMeasurementsWindow(PhotoEntry& entry) {
  // The hook may be unset or give no window; then the entry is simply not shown.
  if (CPhotoMeasurementsDlg* rows = measurementsWindow ? measurementsWindow(true) : nullptr)
    rows->AddEntryRow(entry);
}

// Gathers the current set's observation records and lets ListNeighbours search them. Entries
// without a record are skipped, and without a current set the result is null.
const ObsRecord* CPhotometryDlg::ListNeighboursInCurrentSet(const ObsRecord& record) const {
  if (!session_.current) return nullptr;
  std::vector<const ObsRecord*> records;
  for (const auto& entry : session_.current->entries)
    if (entry->obsRecord) records.push_back(&*entry->obsRecord);
  return ListNeighbours(record, records);
}

void CPhotometryDlg::AfterOperation(bool measurements) {
  if (measurements)
    RefreshMeasurements();
  else
    RefreshSetList();
}

void CPhotometryDlg::AddObservations(std::span<const ObsRecord> records, bool newSet) {
  if (newSet || !session_.current) {
    // Reached also when no new set was asked for but none is current. With three sets present the
    // new one gets id 4 and becomes current.
    session_.sets.push_back(
        std::make_unique<PhotoSet>(static_cast<std::int32_t>(session_.sets.size() + 1)));
    session_.current = session_.sets.back().get();
  }
  const SetMetadataSources sources = metadataSources ? metadataSources() : SetMetadataSources{};
  const bool stacked = stackedSet && stackedSet();
  // Records without a band code are left out; the others become entries of the current set.
  for (const ObsRecord& record : records)
    if (record.band != kObsCodeNotSet)
      session_.current->Add(
          CreatePhotoEntry(record, sources.observatory, stacked, BandTextOfCode(record.band)));
  // Runs after the entries are in. Both problem results only bring a message: the added entries
  // stay and the list is refreshed in any case.
  switch (InitSetMetadata(*session_.current, sources)) {
    case SetMetadataResult::kNoObservatory:
      ShowError(std::string(kNoObservatoryText));
      break;
    case SetMetadataResult::kCatalogSettings:
      platform::MessageBox(GetSafeHwnd(), kCatalogSettingsText, "Info", platform::MB_OK);
      break;
    default:
      break;
  }
  RefreshMeasurements();
}

// The mask limits the change to the selected state, so other row states such as focus are
// untouched.
void CPhotometryDlg::SelectAll(bool select) {
  for (int r = 0; r < list_.GetItemCount(); ++r)
    list_.SetItemState(r, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void CPhotometryDlg::OnLoad() {
  ChooserRequest request;
  request.filter = kPhoFilter;
  const std::optional<std::string> path = Choose(request);
  if (!path) return;
  PhoLoadOptions options;
  // Sets from the file join those already in the session instead of replacing them.
  options.append = true;
  const PhoLoadResult result = LoadPhoIntoSession(
      session_, *path, bandDefaults ? bandDefaults() : ObsBandDefaults{}, options);
  if (!result.ok) {
    // Two messages in turn: the precise reason, then the general failure. The list is not rebuilt
    // on this path.
    ShowError(result.error);
    ShowError("Failed to load the requested path.");
    return;
  }
  // A load can succeed with a warning, as with a file that ends before its promised number of
  // sets; what was read is still shown.
  if (!result.warning.empty())
    platform::MessageBox(GetSafeHwnd(), result.warning, "Warning", platform::MB_OK);
  RefreshMeasurements();
}

void CPhotometryDlg::OnSave() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kPhoFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // Whatever extension was chosen is replaced, so "night.txt" is saved as "night.pho" and "night"
  // as "night.pho" too.
  const PhoLoadResult result = SaveSessionToPho(session_, RemoveExtension(*chosen) + ".pho",
                                                "CustomSave", kUserPhoFileId, true);
  if (result.ok) return;
  ShowError(result.error);
  ShowError("Failed to save to the requested path.");
}

void CPhotometryDlg::OnLoadAutoSave() {
  // Asks only when there are sets to lose. Append is not set in the options below, so the
  // auto-saved session takes the place of this one.
  if (!session_.sets.empty() &&
      platform::MessageBox(GetSafeHwnd(), "This will replace the current session; continue?",
                           "Photometry Sets", platform::MB_YESNO) != platform::IDYES)
    return;
  PhoLoadOptions options;
  options.id = kAutoSavePhoFileId;
  options.dontRemember = true;
  const PhoLoadResult result = LoadPhoIntoSession(
      session_, AutoSavePhoPath(), bandDefaults ? bandDefaults() : ObsBandDefaults{}, options);
  if (!result.ok) ShowError(result.error);
  if (!result.warning.empty())
    platform::MessageBox(GetSafeHwnd(), result.warning, "Warning", platform::MB_OK);
  // Refreshes after a failure too, so the list shows whatever the session now holds.
  RefreshMeasurements();
}

void CPhotometryDlg::OnImportAlcdef() {
  ChooserRequest request;
  request.filter = kTextFilter;
  const std::optional<std::string> path = Choose(request);
  if (!path) return;
  // An empty string means success. The list is rebuilt either way.
  const std::string error = ImportAlcdefFile(session_, *path, true);
  if (!error.empty()) ShowError(error);
  RefreshMeasurements();
}

void CPhotometryDlg::OnExportAlcdef() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kTextFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // Writes all sets of the session, whatever is selected. A returned text is the reason for a
  // failure.
  if (auto problem = WriteAlcdefFile(session_.sets, AlcdefExportPath(*chosen))) ShowError(*problem);
}

void CPhotometryDlg::OnDownloadObservations() {
  const PhotoSetSelection selected = CollectSelectedSets();
  if (selected.empty()) return;
  // Only the first selected set decides which object is asked for, even when several are selected.
  const std::optional<std::string> object = DownloadObjectOf(*selected.front());
  if (!object) return ShowError(std::string(kNoObjectText));
  // A false result from the hook means that a download is already running.
  if (downloadObservations && !downloadObservations(*object))
    ShowError("Download in progress -- please wait");
}

void CPhotometryDlg::OnExportAavso() {
  // This check has to come first, since front() on an empty vector is undefined; the next one
  // guards the dereference of the set pointer.
  if (session_.sets.empty()) {
    platform::MessageBox(GetSafeHwnd(), "No sets to be exported", "Error", platform::MB_OK);
    return;
  }
  if (!session_.sets.front()) {
    platform::MessageBox(GetSafeHwnd(), "First set is invalid", "Error", platform::MB_OK);
    return;
  }
  // Just the first set of the session is handed on, whatever is selected, and nothing happens when
  // no hook is set.
  if (exportAavso) exportAavso(*session_.sets.front());
}
