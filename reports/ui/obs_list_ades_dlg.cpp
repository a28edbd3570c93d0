#include "reports/ui/obs_list_ades_dlg.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "astrometry/star_catalog.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "imagemodel/fits_card.h"
#include "orbits/find_orb_handoffs.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/active_observatory.h"
#include "reports/camera_timing.h"
#include "reports/existing_observations.h"
#include "reports/obs_file.h"
#include "reports/obs_list_auto_save.h"
#include "reports/obs_list_csv.h"
#include "reports/obs_list_rows.h"
#include "reports/obs_record_list.h"
#include "reports/obs_record_neighbours.h"
#include "reports/reported_magnitude.h"
#include "reports/sort_obs_records.h"
#include "reports/track_id.h"
#include "reports/ui/identify_duplicates_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/quality_analysis_state.h"
#include "shell/observatory_in_force.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 268;
constexpr int kPlacementVersionObsList = 0x1ffff;
constexpr int kList = 1145;
constexpr int kSaveObsCommand = 32897;
constexpr int kLoadObsCommand = 32898;
constexpr int kLoadAutoSaveCommand = 33261;
constexpr int kSaveCsvCommand = 33076;
constexpr int kKeepOpenCommand = 33304;
constexpr int kAutoResetCommand = 34043;
constexpr int kAutoSaveMilliseconds = 10000;
constexpr const char* kObsFilter = "Observation files (*.obs)|*.obs|All Files (*.*)|*.*||";
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr int kAdesReportCommand = 32894;
constexpr int kMpcReportCommand = 32895;
constexpr int kResetCommand = 32896;
constexpr int kRefreshCommand = 32902;
constexpr int kSelectAllCommand = 33097;
constexpr int kSelectNoneCommand = 33098;
constexpr int kIodReportCommand = 33918;
constexpr int kQualityAnalysisCommand = 32923;
constexpr int kIdentifyDuplicatesCommand = 32903;
constexpr int kIdentifySingleObsCommand = 33770;
constexpr int kApplyConfirmedLinksCommand = 33062;
constexpr int kRemoveUnconfirmedCommand = 33063;
constexpr int kExportToRepositoryCommand = 33303;
constexpr platform::LPARAM kAlsoRunList = 1;
constexpr platform::LPARAM kKnownObject = 2;
constexpr platform::LPARAM kNotClearedList = 4;
constexpr std::uint64_t kMostReportBytes = 64ull << 20;

bool IsTextFormKind(int kind) {
  using D = CObsListADESDlg;
  for (int k : {D::kListCheckResiduals, D::kListCheckResidualsPublished, D::kListView,
                D::kListViewPublished, D::kListCheckPossibleLink, D::kListViewPublishedNeocp,
                D::kListCheckResidualsNeocp, D::kListCheckSatId})
    if (kind == k) return true;
  return false;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

struct ModalScope {
  explicit ModalScope(int& depth) : depth(depth) { ++depth; }
  ~ModalScope() { --depth; }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
  int& depth;
};

std::optional<std::string> ChooseFile(ChooserRequest::Kind kind, const char* filter) {
  ChooserRequest request;
  request.kind = kind;
  request.filter = filter;
  return Choose(request);
}

std::string WithSuffix(std::string path, std::string_view suffix) {
  if (!path.ends_with(suffix)) path += suffix;
  return path;
}

}  // namespace

CObsListADESDlg::CObsListADESDlg(CWnd* parent, ObsListReportSource source)
    : CBaseDialog(kPlacementVersionObsList, kTemplate, parent), source_(std::move(source)) {
  AddCommandHandler(kSaveObsCommand, [this] { OnSaveObsFile(); });
  AddCommandHandler(kLoadObsCommand, [this] { OnLoadObsFile(); });
  AddCommandHandler(kLoadAutoSaveCommand, [this] { OnLoadAutoSave(); });
  AddCommandHandler(kSaveCsvCommand, [this] { OnSaveCsv(); });
  AddCommandHandler(kKeepOpenCommand,
                    [this] { ToggleSetting(&ObsListAdesSettings::keepOpenDuringResets); });
  AddCommandHandler(kAutoResetCommand,
                    [this] { ToggleSetting(&ObsListAdesSettings::autoResetOnSubmit); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerShowSelected, 1); });
  AddCommandHandler(kAdesReportCommand, [this] { WriteAdesReport(); });
  AddCommandHandler(kMpcReportCommand, [this] { WriteMpc1992Report(true); });
  AddCommandHandler(kResetCommand, [this] { Reset(true); });
  AddCommandHandler(kRefreshCommand, [this] { RefillList(); });
  AddCommandHandler(kSelectAllCommand, [this] { SelectAll(true); });
  AddCommandHandler(kSelectNoneCommand, [this] { SelectAll(false); });
  AddCommandHandler(kIodReportCommand, [this] { WriteIodReport(); });
  AddCommandHandler(kQualityAnalysisCommand, [this] { OnQualityAnalysis(); });
  AddCommandHandler(kIdentifyDuplicatesCommand, [this] { IdentifyDuplicates(true); });
  AddCommandHandler(kIdentifySingleObsCommand, [this] { OnIdentifySingleObs(); });
  AddCommandHandler(kApplyConfirmedLinksCommand, [this] { OnApplyConfirmedLinks(); });
  AddCommandHandler(kRemoveUnconfirmedCommand, [this] { OnRemoveUnconfirmed(); });
  AddCommandHandler(kExportToRepositoryCommand, [this] { OnExportToRepository(); });
  AddMessageHandler(kMsgResidualRunDone, [this](platform::Message&) -> platform::LRESULT {
    OnResidualRunDone();
    return 0;
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) DeleteSelected();
    return 0;
  });
  AddMessageHandler(MSG_OBS_LIST_ADD, [this](platform::Message& m) -> platform::LRESULT {
    const auto* record = reinterpret_cast<const ObsRecord*>(m.wParam);
    if (!record) return 0;
    const std::uint8_t known = (m.lParam & kKnownObject) != 0 ? 1 : 0;
    AppendCopy(records_, *record, known);
    if ((m.lParam & kAlsoRunList) != 0) AppendCopy(runRecords_, *record, known);
    if ((m.lParam & kNotClearedList) != 0) AppendCopy(notClearedRecords_, *record, known);
    return 0;
  });
  AddMessageHandler(MSG_OBS_LIST_REFILL, [this](platform::Message&) -> platform::LRESULT {
    RefillList();
    return 0;
  });
  AddMessageHandler(MSG_OBS_LIST_SAVE_TRACK, [this](platform::Message& m) -> platform::LRESULT {
    HandleMsgObsListADESSave(static_cast<int>(m.lParam));
    return 0;
  });
  AddMessageHandler(MSG_OBS_LIST_RUN_REPORTS, [this](platform::Message&) -> platform::LRESULT {
    HandleMsgObsListADESGenReport();
    return 0;
  });
  AddMessageHandler(kMsgExistingObservations, [this](platform::Message& m) -> platform::LRESULT {
    if (m.lParam == kQualityQueryTag)
      OnQualityQueried(m.wParam != 0);
    else
      OnObservationsQueried(m.wParam != 0, static_cast<int>(m.lParam));
    return 0;
  });
  AddMessageHandler(MSG_OBS_LIST_RESET, [this](platform::Message&) -> platform::LRESULT {
    Reset(false);
    return 0;
  });
}

void CObsListADESDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  listCtrl_.SetOwner(this);
  BindControl(kList, listCtrl_);
}

bool CObsListADESDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  settings_ = LoadObsListAdesSettings();
  const auto& columns = ObsListColumns();
  for (int c = 0; c < kObsListColumnCount; ++c)
    listCtrl_.InsertColumn(c, columns[c].title, columns[c].width);
  AddAnchor(kList, 0, 0, 100, 100);
  SetTimer(kTimerAutoSave, kAutoSaveMilliseconds);
  ShowSettingChecks();
  return true;
}

void CObsListADESDlg::OnTimer(int id) {
  if (id == kTimerAutoSave) {
    AutoSave();
  } else if (id == kTimerShowSelected) {
    KillTimer(kTimerShowSelected);
    ShowSelectedObservation();
  } else {
    CBaseDialog::OnTimer(id);
  }
}

void CObsListADESDlg::AutoSave() {
  const ObsListRunContext run = source_.run ? source_.run() : ObsListRunContext{};
  AutoSaveObsList(records_, run.autoRunActive || run.scriptRunActive);
}

void CObsListADESDlg::ToggleSetting(bool ObsListAdesSettings::*setting) {
  settings_.*setting = !(settings_.*setting);
  SaveObsListAdesSettings(settings_);
  ShowSettingChecks();
}

void CObsListADESDlg::ShowSettingChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  menu->CheckMenuItem(kKeepOpenCommand, settings_.keepOpenDuringResets);
  menu->CheckMenuItem(kAutoResetCommand, settings_.autoResetOnSubmit);
}

void CObsListADESDlg::SetQualityColours(bool on) {
  qualityColours_ = on;
  listCtrl_.RedrawItems();
}

void CObsListADESDlg::RefillList() {
  listCtrl_.DeleteAllItems();
  SortObsRecords(records_);
  Observatory active;
  const bool haveActive = shell::GetActiveObservatory(active);
  const ObservationTiming timing =
      haveActive ? ToObservationTiming(active.timing) : ObservationTiming{};
  const bool stackedSet = source_.context && source_.context().stackedSet;
  const std::vector<int> objects = ObsObjectNumbers(records_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const int row = listCtrl_.GetItemCount();
    const auto texts = ObsListRowTexts(records_[i], row + 1, objects[i], timing, stackedSet);
    listCtrl_.InsertItem(row, texts[0]);
    for (int c = 1; c < kObsListColumnCount; ++c) listCtrl_.SetItemText(row, c, texts[c]);
    listCtrl_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
  SelectAndShowRow(rowToSelect_);
  rowToSelect_ = -1;
}

void CObsListADESDlg::SelectAndShowRow(int row) {
  const int count = listCtrl_.GetItemCount();
  if (row >= count) return;
  if (row >= 0) listCtrl_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  if (count > 0) listCtrl_.EnsureVisible(count - 1);
  if (row < 0) return;
  for (int above = 0; above <= 4 && row - above >= 0; ++above) listCtrl_.EnsureVisible(row - above);
}

void CObsListADESDlg::SelectAll(bool selected) {
  for (int row = 0; row < listCtrl_.GetItemCount(); ++row)
    listCtrl_.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

std::size_t CObsListADESDlg::RecordIndexOfRow(int row) const {
  if (row < 0 || row >= listCtrl_.GetItemCount()) return records_.size();
  return std::min(static_cast<std::size_t>(listCtrl_.GetItemData(row)), records_.size());
}

const ObsRecord* CObsListADESDlg::RecordOfRow(int row) const {
  const std::size_t at = RecordIndexOfRow(row);
  return at < records_.size() ? &records_[at] : nullptr;
}

ObsRecord* CObsListADESDlg::GetSelectedRecord() {
  const std::size_t at = RecordIndexOfRow(listCtrl_.GetNextItem(-1, LVNI_SELECTED));
  return at < records_.size() ? &records_[at] : nullptr;
}

bool CObsListADESDlg::MarkSelected() {
  for (ObsRecord& record : records_) record.mark = 0;
  bool any = false;
  for (int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = listCtrl_.GetNextItem(row, LVNI_SELECTED)) {
    const auto at = static_cast<std::size_t>(listCtrl_.GetItemData(row));
    if (at >= records_.size()) continue;
    records_[at].mark = 1;
    any = true;
  }
  return any;
}

bool CObsListADESDlg::ReplaceSelectedRecord(const ObsRecord& measured) {
  ObsRecord* selected = GetSelectedRecord();
  if (!selected) return false;
  const std::string permID(FieldText(selected->permID)), provID(FieldText(selected->provID)),
      trkSub(FieldText(selected->trkSub));
  *selected = measured;
  SetFieldText(selected->permID, permID);
  SetFieldText(selected->provID, provID);
  SetFieldText(selected->trkSub, trkSub);
  MarkSelected();
  RefillList();
  for (int row = 0; row < listCtrl_.GetItemCount(); ++row) {
    if (const ObsRecord* record = RecordOfRow(row); record && record->mark != 0) {
      SelectAndShowRow(row);
      break;
    }
  }
  return true;
}

void CObsListADESDlg::DeleteSelected() {
  if (!MarkSelected()) return;
  std::erase_if(records_, [](const ObsRecord& record) { return record.mark != 0; });
  rowToSelect_ = -1;
  RefillList();
}

int CObsListADESDlg::Ask(std::string_view text, std::string_view caption, unsigned type) {
  const ModalScope modal(modalDepth_);
  return platform::MessageBox(GetSafeHwnd(), text, caption, type);
}

std::optional<std::string> CObsListADESDlg::ChooseFileModal(ChooserRequest::Kind kind,
                                                            const char* filter) {
  const ModalScope modal(modalDepth_);
  return ChooseFile(kind, filter);
}

bool CObsListADESDlg::Reset(bool ask) {
  if (records_.empty()) return true;
  if (ask && Ask("Reset the current list of observations?", "Warning", platform::MB_YESNO) !=
                 platform::IDYES)
    return false;
  records_.clear();
  listCtrl_.DeleteAllItems();
  return true;
}

// ---- files ----

bool CObsListADESDlg::SaveObsFile(std::string_view path) {
  return ::SaveObsFile(path, records_);
}

void CObsListADESDlg::BringToFrontAfterChooser() {
  if (!source_.bringToFront || !source_.bringToFront()) return;
  if (IsIconic()) ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  SetForegroundWindow();
}

void CObsListADESDlg::OnSaveObsFile() {
  const auto chosen = ChooseFileModal(ChooserRequest::Kind::SaveFile, kObsFilter);
  if (!chosen) return;
  BringToFrontAfterChooser();
  if (const auto problem = WriteWholeFile(WithSuffix(*chosen, ".obs"), EncodeObsFile(records_),
                                          "Unable to open file for writing"))
    Ask(*problem, "Error", platform::MB_OK);
}

bool CObsListADESDlg::LoadObsFile(std::string_view path) {
  const StarCatalog* catalog = source_.mainCatalog ? source_.mainCatalog() : nullptr;
  const StarCatalog none(nullptr);
  if (!ReadObsFile(path, catalog ? *catalog : none, records_, false)) return false;
  qualityColours_ = false;
  RefillList();
  return true;
}

// After a No to the reset question the file's records join the list.
void CObsListADESDlg::OnLoadObsFile() {
  const auto chosen = ChooseFileModal(ChooserRequest::Kind::OpenFile, kObsFilter);
  if (!chosen) return;
  Reset(true);
  BringToFrontAfterChooser();
  LoadObsFile(*chosen);
}

void CObsListADESDlg::OnLoadAutoSave() {
  if (!Reset(true)) return;
  BringToFrontAfterChooser();
  LoadObsFile(GetAutoSavePath(false));
}

void CObsListADESDlg::OnSaveCsv() {
  const auto chosen = ChooseFileModal(ChooserRequest::Kind::SaveFile, kCsvFilter);
  if (!chosen || !source_.context) return;
  BringToFrontAfterChooser();
  const std::string path = WithSuffix(*chosen, ".csv");
  const AdesReportContext context = source_.context();
  if (const auto failure = WriteCsvFile(records_, ReportInputs(context), path)) {
    ShowFailure(failure->text, failure->caption);
    return;
  }
  if (Ask("CSV file saved OK\r\nWould you like to open it?", "Info", platform::MB_YESNO) ==
      platform::IDYES)
    ShellOpen(path);
}

void CObsListADESDlg::ShowLeftOutMagnitudes(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "\r\n") + note;
  if (!text.empty()) ShowFailure(text, "");
}

void CObsListADESDlg::ShowFailure(std::string_view text, std::string_view caption) {
  if (!caption.empty()) {
    Ask(text, caption, platform::MB_OK);
  } else if (source_.showInfo) {
    source_.showInfo(text);
  }
}

bool CObsListADESDlg::WriteAdesReport() {
  return KeepRowsOnRecords([this] { return WriteAdesReportFile(); });
}

bool CObsListADESDlg::WriteAdesReportFile() {
  std::string folder;
  if (!GetDataFolder(folder) || !source_.context) return false;
  const AdesReportResult result = ::WriteAdesReport(records_, source_.context(), folder);
  if (result.status == AdesReportStatus::kWritten) {
    ShowReportFile(ReportFormat::kAdes, folder + "/" + kAdesReportFile);
    ShowLeftOutMagnitudes(result.notes);
    return true;
  }
  ShowFailure(result.message, result.caption);
  return false;
}

bool CObsListADESDlg::ShowReportFile(ReportFormat format, const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMostReportBytes);
  if (!source_.showReport || !bytes) return false;
  return source_.showReport(format, std::string(bytes->begin(), bytes->end()));
}

MpcReportInputs CObsListADESDlg::ReportInputs(const AdesReportContext& context) const {
  MpcReportInputs inputs;
  inputs.observatory = context.observatory ? &*context.observatory : nullptr;
  inputs.persons = context.persons;
  inputs.catalogSettingsValid = context.catalogSettingsValid;
  inputs.settingsCatalogName = source_.settingsCatalogName ? source_.settingsCatalogName() : "";
  if (context.doneFileRead)
    inputs.imageSetObserver = context.doneFileObserver;
  else if (context.observerCardValue)
    inputs.imageSetObserver = ParseFitsValue(*context.observerCardValue);
  inputs.stackedSet = context.stackedSet;
  return inputs;
}

std::optional<ReportFailure> CObsListADESDlg::WriteMpc1992ReportFile(int kind,
                                                                     const std::string& path,
                                                                     bool trkSubOnly) {
  if (!source_.context) return ReportFailure{};
  const AdesReportContext context = source_.context();
  MpcReportRequest request;
  request.kind = kind;
  request.trkSubOnly = trkSubOnly;
  request.now = LocalNow();
  request.sort = SortObsRecords;
  return ::WriteMpc1992Report(records_, ReportInputs(context), request, path);
}

bool CObsListADESDlg::WriteMpc1992Report(bool show) {
  return KeepRowsOnRecords([this, show] {
    std::string folder;
    if (!GetDataFolder(folder) || !source_.context) return false;
    const std::string path = folder + "/" + std::string(kMpcReportFileName);
    const auto failure = WriteMpc1992ReportFile(kMpcReportAll, path, false);
    if (!failure) {
      const bool shown = !show || ShowReportFile(ReportFormat::kMpc1992, path);
      ShowLeftOutMagnitudes(MagnitudesLeftOut(records_, source_.context().persons));
      return shown;
    }
    ShowFailure(failure->text, failure->caption);
    return false;
  });
}

bool CObsListADESDlg::WriteIodReport() {
  return KeepRowsOnRecords([this] { return WriteIodReport(records_); });
}

bool CObsListADESDlg::WriteIodReport(ObsRecordList& records) {
  if (!source_.context) return false;
  const AdesReportContext context = source_.context();
  const auto failure = ::WriteIodReport(records, ReportInputs(context), source_.openIodReport);
  if (!failure) return true;
  ShowFailure(failure->text, failure->caption);
  return false;
}

bool CObsListADESDlg::KeepRowsOnRecords(const std::function<bool()>& write) {
  if (records_.empty()) return write();
  MarkSelected();
  const bool written = write();
  RefillList();
  for (int row = 0; row < listCtrl_.GetItemCount(); ++row)
    if (const ObsRecord* record = RecordOfRow(row); record && record->mark != 0)
      listCtrl_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  return written;
}

// ---- the list's commands and the selected observation ----

void CObsListADESDlg::OnListCommand(int kind) {
  if (kind == kListDelete) return DeleteSelected();
  if (kind == kListPerformLink) return PerformLink();
  if (kind == kListEditDesignation) return EditDesignation();
  if (IsTextFormKind(kind)) return StartTextFormCommand(kind);
  if (const auto found = listCommands_.find(kind); found != listCommands_.end() && found->second)
    found->second(*this);
}

bool CObsListADESDlg::ListCommandAvailable(int kind) const {
  if (kind == kListDelete || kind == kListPerformLink || kind == kListEditDesignation) return true;
  if (IsTextFormKind(kind))
    return source_.existingObservations && source_.existingObservations() && source_.textForm;
  const auto found = listCommands_.find(kind);
  return found != listCommands_.end() && found->second != nullptr;
}

void CObsListADESDlg::PerformLink() {
  if (!MarkSelected()) return;
  const ObsRecord* first = nullptr;
  for (ObsRecord& record : records_) {
    if (record.mark == 0) continue;
    if (!first) {
      first = &record;
      continue;
    }
    std::memcpy(record.permID, first->permID, sizeof record.permID);
    std::memcpy(record.provID, first->provID, sizeof record.provID);
    std::memcpy(record.trkSub, first->trkSub, sizeof record.trkSub);
  }
  RefillList();
}

void CObsListADESDlg::EditDesignation() {
  if (!MarkSelected()) return;
  const auto first = std::find_if(records_.begin(), records_.end(),
                                  [](const ObsRecord& r) { return r.mark != 0; });
  CLabelADESDlg label(this);
  label.proposedPermID = FieldText(first->permID);
  if (IsProvisionalDesignation(FieldText(first->provID)))
    label.proposedProvID = FieldText(first->provID);
  label.proposedTrkSub = FieldText(first->trkSub);
  {
    const ModalScope modal(modalDepth_);
    if (label.DoModal() != IDOK) return;
  }
  for (ObsRecord& record : records_) {
    if (record.mark == 0) continue;
    SetFieldText(record.permID, label.permID);
    SetFieldText(record.provID, label.provID);
    SetFieldText(record.trkSub, label.trkSub);
  }
  RefillList();
}

void CObsListADESDlg::ShowSelectedObservation() {
  const int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  recordToShow_ = static_cast<int>(listCtrl_.GetItemData(row));
  ShowRecordAt(recordToShow_);
}

void CObsListADESDlg::ShowRecordAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= records_.size()) return;
  const ObsRecord& record = records_[static_cast<std::size_t>(index)];
  const ObsRecord* neighbour = nullptr;
  const std::string_view trkSub = FieldText(record.trkSub);
  if (!trkSub.empty()) {
    std::vector<const ObsRecord*> sameTrack;
    for (const ObsRecord& r : records_)
      if (FieldText(r.trkSub) == trkSub) sameTrack.push_back(&r);
    neighbour = ListNeighbours(record, sameTrack);
  }
  if (viewer_) viewer_(record, neighbour);
}
