#include "reports/ui/obs_list_ades_dlg.h"

#include <ctime>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/fits_card.h"
#include "platform/message_box.h"
#include "reports/active_observatory.h"
#include "reports/camera_timing.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_list_rows.h"
#include "reports/obs_record_list.h"
#include "reports/sort_obs_records.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 268;
constexpr int kPlacementVersionObsList = 0x1ffff;
constexpr int kList = 1145;
constexpr int kAdesReportCommand = 32894;
constexpr int kMpcReportCommand = 32895;
constexpr int kResetCommand = 32896;
constexpr int kRefreshCommand = 32902;
constexpr int kSelectAllCommand = 33097;
constexpr int kSelectNoneCommand = 33098;
constexpr int kIodReportCommand = 33918;
constexpr platform::LPARAM kAlsoRunList = 1;
constexpr platform::LPARAM kKnownObject = 2;
constexpr std::uint64_t kMostReportBytes = 64ull << 20;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

CObsListADESDlg::CObsListADESDlg(CWnd* parent, ObsListReportSource source)
    : CBaseDialog(kPlacementVersionObsList, kTemplate, parent), source_(std::move(source)) {
  AddCommandHandler(kAdesReportCommand, [this] { WriteAdesReport(); });
  AddCommandHandler(kMpcReportCommand, [this] { WriteMpc1992Report(true); });
  AddCommandHandler(kResetCommand, [this] { Reset(true); });
  AddCommandHandler(kRefreshCommand, [this] { RefillList(); });
  AddCommandHandler(kSelectAllCommand, [this] { SelectAll(true); });
  AddCommandHandler(kSelectNoneCommand, [this] { SelectAll(false); });
  AddCommandHandler(kIodReportCommand, [this] { WriteIodReport(); });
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
  AddMessageHandler(MSG_OBS_LIST_RESET, [this](platform::Message&) -> platform::LRESULT {
    Reset(false);
    return 0;
  });
}

void CObsListADESDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kList, listCtrl_);
}

bool CObsListADESDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  const auto& columns = ObsListColumns();
  for (int c = 0; c < kObsListColumnCount; ++c)
    listCtrl_.InsertColumn(c, columns[c].title, columns[c].width);
  AddAnchor(kList, 0, 0, 100, 100);
  return true;
}

void CObsListADESDlg::RefillList() {
  listCtrl_.DeleteAllItems();
  SortObsRecords(records_);
  Observatory active;
  const bool haveActive = GetActiveObservatory(active);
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

void CObsListADESDlg::DeleteSelected() {
  if (!MarkSelected()) return;
  std::erase_if(records_, [](const ObsRecord& record) { return record.mark != 0; });
  rowToSelect_ = -1;
  RefillList();
}

bool CObsListADESDlg::Reset(bool ask) {
  if (records_.empty()) return true;
  if (ask && platform::MessageBox(GetSafeHwnd(), "Reset the current list of observations?",
                                  "Warning", platform::MB_YESNO) != platform::IDYES)
    return false;
  records_.clear();
  listCtrl_.DeleteAllItems();
  return true;
}

void CObsListADESDlg::ShowFailure(std::string_view text, std::string_view caption) {
  if (!caption.empty()) {
    platform::MessageBox(GetSafeHwnd(), text, caption, platform::MB_OK);
  } else if (source_.showInfo) {
    source_.showInfo(text);
  }
}

bool CObsListADESDlg::WriteAdesReport() {
  std::string folder;
  if (!GetDataFolder(folder) || !source_.context) return false;
  const AdesReportResult result = ::WriteAdesReport(records_, source_.context(), folder);
  if (result.status == AdesReportStatus::kWritten) {
    ShowReportFile(ReportFormat::kAdes, folder + "/" + kAdesReportFile);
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
  inputs.imageSetObserver =
      context.doneFileRead ? context.doneFileObserver : context.observerCardValue;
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
  std::string folder;
  if (!GetDataFolder(folder) || !source_.context) return false;
  const std::string path = folder + "/" + std::string(kMpcReportFileName);
  const auto failure = WriteMpc1992ReportFile(kMpcReportAll, path, false);
  if (!failure) return !show || ShowReportFile(ReportFormat::kMpc1992, path);
  ShowFailure(failure->text, failure->caption);
  return false;
}

bool CObsListADESDlg::WriteIodReport() {
  if (!source_.context) return false;
  const AdesReportContext context = source_.context();
  const auto failure = ::WriteIodReport(records_, ReportInputs(context), source_.openIodReport);
  if (!failure) return true;
  ShowFailure(failure->text, failure->caption);
  return false;
}
