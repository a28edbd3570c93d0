#include "review/ui/dataset_navigator_dlg.h"

#include <limits>
#include <utility>

#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "foundation/ui/file_choosers.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/ui/menu.h"
#include "reports/active_observatory.h"
#include "reports/observatory_list.h"
#include "review/dataset_folders.h"
#include "review/dataset_list_rows.h"
#include "review/dataset_navigator_settings.h"
#include "review/night_observatory.h"
#include "review/ui/settings_dataset_navigator_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/main_dialog_window.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/sky_coverage_dlg.h"

using namespace platform::ui;
using review::DatasetEntry;

namespace {

constexpr int kRootEdit = 1132, kBrowseButton = 1133, kList = 1544;
constexpr int kReadyButton = 1962, kReviewedButton = 1963;
constexpr int kArchiveButton = 1960, kDeleteButton = 1961;
constexpr int kActionButtons[] = {kReadyButton, kReviewedButton, kArchiveButton, kDeleteButton};
constexpr int kCmdLoad = 33675, kCmdSettings = 32861;
constexpr int kLayoutGap = 11;
constexpr std::size_t kPathChars = 4095;
constexpr double kSelectRadiusArcsec = 14400.0;

struct ConfidenceCommand {
  int id, confidence;
};
constexpr ConfidenceCommand kConfidenceCommands[] = {
    {33676, 4}, {33677, 3}, {33678, 2}, {33679, 1}};

}  // namespace

CDatasetNavigatorDlg::CDatasetNavigatorDlg(CSkyloomDlg* main, DatasetNavigatorLinks links,
                                           CWnd* parent)
    : CMyDialog(kPlacementVersionDatasetNavigator, kTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  RegisterCommands();
}

CDatasetNavigatorDlg::~CDatasetNavigatorDlg() {
  // The viewer and the plot must not reach entries that go with this window.
  if (CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr)
    viewer->SetDataset(nullptr);
  if (CSkyCoverageDlg* plot = links_.skyCoverage ? links_.skyCoverage() : nullptr)
    plot->SetSelectDatasetAt(nullptr);
  settingsWindow_.reset();
}

void CDatasetNavigatorDlg::RegisterCommands() {
  AddCommandHandler(kBrowseButton, [this] { BrowseForFolder(GetDlgItem(kRootEdit), nullptr); });
  AddCommandHandler(kCmdLoad, [this] { LoadDatasets(); });
  AddCommandHandler(kCmdSettings, [this] { OpenSettings(); });
  for (const ConfidenceCommand& c : kConfidenceCommands)
    AddCommandHandler(c.id, [this, c] { SetMinimumConfidence(c.confidence); });
  for (int id : {kReadyButton, 33708})
    AddCommandHandler(id, [this] { MarkSelected(review::kStatusReady); });
  for (int id : {kReviewedButton, 33709})
    AddCommandHandler(id, [this] { MarkSelected(review::kStatusReviewed); });
  for (int id : {kArchiveButton, 33922}) AddCommandHandler(id, [this] { OnArchive(); });
  for (int id : {kDeleteButton, 33923}) AddCommandHandler(id, [this] { OnDelete(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { OnItemChanged(); });
}

void CDatasetNavigatorDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CDatasetNavigatorDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadDatasetNavigatorState(state_);
  list_.SetOwnerWindow(this);
  list_.InsertColumns();
  SetDlgItemText(kRootEdit, state_.rootPath);
  UpdateConfidenceChecks();
  review::DatasetNavigatorSettings settings;
  review::LoadDatasetNavigatorSettings(settings);
  showActionButtons_ = settings.actionButtons;
  UpdateLayout();
  return true;
}

void CDatasetNavigatorDlg::OnSize(int type, int cx, int cy) {
  CMyDialog::OnSize(type, cx, cy);
  if (list_.IsWindow() && GetDlgItem(kRootEdit)) UpdateLayout();
}

void CDatasetNavigatorDlg::OnOK() {
  if (GetDlgItem(kRootEdit)->HasFocus()) LoadDatasets();
}

void CDatasetNavigatorDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    KillTimer(kTimerSelection);
    selectionTimerArmed_ = false;
    OnSelectionChanged();
  } else if (id == kTimerRaiseViewer) {
    KillTimer(kTimerRaiseViewer);
    RaiseViewer();
  }
}

void CDatasetNavigatorDlg::ErrorBox(std::string_view text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Loading and showing.

void CDatasetNavigatorDlg::LoadDatasets() {
  const std::string root = GetDlgItemText(kRootEdit).substr(0, kPathChars);
  if (root.empty()) {
    ErrorBox("Please specify a root path");
    return;
  }
  if (auto found = review::ScanFolder(root)) {
    loadedRoot_ = root;
    selected_ = nullptr;
    if (CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr)
      viewer->SetDataset(nullptr);
    review::SortDatasetsByTime(*found);
    entries_.clear();
    for (DatasetEntry& entry : *found)
      entries_.push_back(std::make_unique<DatasetEntry>(std::move(entry)));
  } else {
    ErrorBox("Unable to load the requested path");
  }
  Refresh();
  state_.rootPath = root;
  review::SaveDatasetNavigatorState(state_);
}

void CDatasetNavigatorDlg::Recount() {
  for (const auto& entry : entries_) review::RecountDataset(*entry, state_.minimumConfidence);
}

void CDatasetNavigatorDlg::Refill() {
  list_.Fill(entries_);
}

void CDatasetNavigatorDlg::Refresh() {
  Recount();
  Refill();
  CSkyCoverageDlg* plot = links_.skyCoverage ? links_.skyCoverage() : nullptr;
  if (!plot && links_.openSkyCoverage) plot = links_.openSkyCoverage();
  if (!plot) return;
  plot->SetSelectDatasetAt([this](double ra, double dec) { SelectDatasetAt(ra, dec); });
  plot->UpdateCoverage(Coverage());
}

CoverageDatasets CDatasetNavigatorDlg::Coverage() const {
  CoverageDatasets coverage;
  for (const auto& entry : entries_) {
    CoverageDataset d;
    if (entry->raKnown) d.ra = entry->centreRa;
    if (entry->decKnown) d.dec = entry->centreDec;
    if (entry->selectedMark) coverage.current = static_cast<int>(coverage.datasets.size());
    coverage.datasets.push_back(d);
  }
  return coverage;
}

void CDatasetNavigatorDlg::UpdateCoverage() {
  if (CSkyCoverageDlg* plot = links_.skyCoverage ? links_.skyCoverage() : nullptr)
    plot->UpdateCoverage(Coverage());
}

void CDatasetNavigatorDlg::UpdateConfidenceChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (const ConfidenceCommand& c : kConfidenceCommands)
    menu->CheckMenuItem(c.id, c.confidence == state_.minimumConfidence);
}

void CDatasetNavigatorDlg::SetMinimumConfidence(int confidence) {
  state_.minimumConfidence = confidence;
  UpdateConfidenceChecks();
  Recount();
  Refill();
  if (CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr)
    viewer->FillTrackList();
  review::SaveDatasetNavigatorState(state_);
}

// Selection.

void CDatasetNavigatorDlg::OnItemChanged() {
  if (selectionTimerArmed_) KillTimer(kTimerSelection);
  selectionTimerArmed_ = SetTimer(kTimerSelection, 1);
}

void CDatasetNavigatorDlg::EnableActionButtons(bool enable) {
  for (int id : kActionButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

void CDatasetNavigatorDlg::OnSelectionChanged() {
  review::DatasetNavigatorSettings settings;
  review::LoadDatasetNavigatorSettings(settings);
  const std::vector<int> rows = list_.SelectedRows();
  EnableActionButtons(!rows.empty());
  if (rows.empty()) return;
  DatasetEntry* entry = list_.EntryOfRow(rows.front());
  if (!entry) return;
  ApplyObservatory(*entry, settings.overrideObservatory);
  for (const auto& e : entries_) e->selectedMark = false;
  entry->selectedMark = true;
  selected_ = entry;
  ShowDatasetTracks(entry);
  UpdateCoverage();
}

void CDatasetNavigatorDlg::ApplyObservatory(const DatasetEntry& entry, bool overrideObservatory) {
  if (!main_) return;
  int& selection = main_->autoRunConfig.settings.observatorySelection;
  main_->datasetObservatory.openedFromNavigator = true;
  const int night = overrideObservatory ? LocalObservatoryId(entry) : 0;
  if (night == 0 && selection < 0) return;
  selection = night != 0 ? night : -1;
  main_->datasetObservatory.number = selection;
  platform::SendMessage(shell::MainWindowHandle(*main_),
                        platform::MakeMessage(MSG_OBSERVATORY_CHANGED));
}

void CDatasetNavigatorDlg::ShowDatasetTracks(const DatasetEntry* entry) {
  CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr;
  if (!viewer && links_.openTrackViewer) {
    viewer = links_.openTrackViewer();
    SetTimer(kTimerRaiseViewer, 200);
  }
  if (!viewer) return;
  viewer->SetDataset(entry);
  viewer->FillTrackList();
  const int first = entry ? viewer->FirstListedTrack() : 0;
  if (first > 0)
    viewer->ShowTrack(first);
  else
    viewer->ClearStamps();
}

void CDatasetNavigatorDlg::RaiseViewer() {
  CTrackViewerDlg* viewer = links_.trackViewer ? links_.trackViewer() : nullptr;
  if (!viewer || !IsInteractive()) return;
  if (viewer->IsIconic()) viewer->ShowWindow(SW_RESTORE);
  viewer->ShowWindow(SW_SHOW);
  viewer->BringWindowToTop();
  viewer->SetForegroundWindow();
}

void CDatasetNavigatorDlg::SelectDatasetAt(double ra, double dec) {
  for (const auto& e : entries_) e->selectedMark = false;
  DatasetEntry* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_) {
    if (!e->raKnown || !e->decKnown) continue;
    const double separation = AngularSeparationArcsec(ra, dec, e->centreRa, e->centreDec);
    if (separation < best) {
      best = separation;
      nearest = e.get();
    }
  }
  if (nearest && best <= kSelectRadiusArcsec) {
    const int row = list_.RowOfEntry(nearest);
    if (row < 0) return;
    list_.SelectRow(row);
    nearest->selectedMark = true;
    OnItemChanged();
    return;
  }
  UpdateCoverage();
}

// Layout and settings.

void CDatasetNavigatorDlg::SetShowActionButtons(bool show) {
  showActionButtons_ = show;
  UpdateLayout();
}

void CDatasetNavigatorDlg::UpdateLayout() {
  for (int id : kActionButtons)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(showActionButtons_ ? SW_SHOW : SW_HIDE);
  CWnd* above = GetDlgItem(showActionButtons_ ? kReadyButton : kRootEdit);
  if (!above || !list_.IsWindow()) return;
  const Rect client = GetClientRect();
  const Rect list = list_.GetWindowRect();
  const int top = above->GetWindowRect().bottom + kLayoutGap;
  list_.MoveWindow(list.left, top, client.right - kLayoutGap - list.left,
                   client.bottom - kLayoutGap - top);
}

void CDatasetNavigatorDlg::OpenSettings() {
  settingsWindow_.reset();
  settingsWindow_ = std::make_unique<CSettingsDatasetNavigatorDlg>(
      [this](bool show) { SetShowActionButtons(show); }, GetParentWindow());
  settingsWindow_->Create();
  settingsWindow_->ShowWindow(SW_SHOW);
}
