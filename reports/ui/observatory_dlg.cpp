#include "reports/ui/observatory_dlg.h"

#include <algorithm>

#include "foundation/utf16_text.h"
#include "platform/ui/menu.h"
#include "reports/active_observatory.h"
#include "reports/ui/configure_report_dlg.h"
#include "reports/ui/time_info_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 507;
constexpr int kPlacementVersionObservatory = 0x20002;
constexpr int kList = 1539;
constexpr int kActiveText = 1541;
constexpr int kActiveField = 1324;
constexpr int kMoveUpButton = 1870;
constexpr int kMoveDownButton = 1010;
constexpr int kExitCommand = 32771;
constexpr int kAddCommand = 33168;
constexpr int kRemoveCommand = 33169;
constexpr int kEditCommand = 33170;
constexpr int kMakeActiveCommand = 33172;
constexpr int kSaveDelayMs = 100;
constexpr int kSelectionCommands[] = {kEditCommand, kMakeActiveCommand, kRemoveCommand};

// Calls visit(entry field, page member) for every field the observatory information page edits.
template <class Visit>
void VisitPageFields(Observatory& entry, CConfigureReportDlg& page, Visit visit) {
  visit(entry.aperture, page.aperture);
  visit(entry.height, page.height);
  visit(entry.latitude, page.latitude);
  visit(entry.longitude, page.longitude);
  visit(entry.latHemisphere, page.latHemisphere);
  visit(entry.lonHemisphere, page.lonHemisphere);
  visit(entry.status, page.status);
  visit(entry.telescopeDesign, page.design);
  visit(entry.focalRatio, page.focalRatio);
  visit(entry.mpcCode, page.mpcCode);
  visit(entry.name, page.name);
  visit(entry.label, page.label);
}

void TakePage(Observatory& entry, CConfigureReportDlg& page) {
  VisitPageFields(entry, page, [](auto& field, const auto& member) { field = member; });
  StripTelescopePrefix(entry.telescopeDesign);
}

void ShowInPage(CConfigureReportDlg& page, Observatory& entry) {
  VisitPageFields(entry, page, [](const auto& field, auto& member) { member = field; });
}

}  // namespace

CObservatoryDlg::CObservatoryDlg(CSkyloomDlg* main, CWnd* parent, platform::WindowHandle notify)
    : CBaseDialog(kPlacementVersionObservatory, kTemplate, parent), main_(main), notify_(notify) {
  listCtrl_.SetOwner(this);
  AddCommandHandler(kAddCommand, [this] { OnAdd(); });
  AddCommandHandler(kEditCommand, [this] { OnEditSelected(); });
  AddCommandHandler(kMakeActiveCommand, [this] { OnMakeSelectedActive(); });
  AddCommandHandler(kRemoveCommand, [this] { OnRemoveSelected(); });
  AddCommandHandler(kMoveUpButton, [this] { MoveSelected(MoveDirection::kUp); });
  AddCommandHandler(kMoveDownButton, [this] { MoveSelected(MoveDirection::kDown); });
  AddCommandHandler(kExitCommand, [this] { OnCancel(); });
  AddNotifyHandler(kList, NM_DBLCLK, [this] { OnMakeSelectedActive(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    KillTimer(kTimerSelection);
    SetTimer(kTimerSelection, 1);
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) OnRemoveSelected();
    if (m.wParam == 1) MoveSelected(m.lParam != 0 ? MoveDirection::kUp : MoveDirection::kDown);
    return 0;
  });
}

void CObservatoryDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kList, listCtrl_);
}

bool CObservatoryDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  listCtrl_.InsertColumns();
  AddAnchor(kList, 0, 0, 100, 100);
  AddAnchor(kActiveText, 0, 100, 0, 0);
  AddAnchor(kActiveField, 0, 100, 100, 0);
  AddAnchor(kMoveUpButton, 100, 100, 0, 0);
  AddAnchor(kMoveDownButton, 100, 100, 0, 0);
  list_.Load();
  for (Observatory& entry : list_.entries) entry.selected = false;
  FillList();
  ShowActiveLabel();
  EnableSelectionCommands();
  return true;
}

const Observatory* CObservatoryDlg::EntryAt(std::intptr_t data) const {
  if (data < 0 || static_cast<std::size_t>(data) >= list_.entries.size()) return nullptr;
  return &list_.entries[static_cast<std::size_t>(data)];
}

void CObservatoryDlg::FillList() {
  listCtrl_.DeleteAllItems();
  for (std::size_t i = 0; i < list_.entries.size(); ++i) {
    Observatory& entry = list_.entries[i];
    entry.listRow = static_cast<int>(i) + 1;
    const auto texts = ObservatoryRowTexts(entry);
    const int row = listCtrl_.InsertItem(static_cast<int>(i), texts[0]);
    for (int c = 1; c < kObservatoryColumns; ++c) listCtrl_.SetItemText(row, c, texts[c]);
    listCtrl_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
  if (listCtrl_.SortColumn() >= 0)
    listCtrl_.Sort(listCtrl_.SortColumn(), listCtrl_.SortAscending());
  int lastSelected = -1;
  for (int row = 0; row < listCtrl_.GetItemCount(); ++row) {
    const Observatory* entry = EntryAt(listCtrl_.GetItemData(row));
    const bool selected = entry && entry->selected;
    listCtrl_.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (selected) lastSelected = row;
  }
  if (lastSelected < 0) return;
  listCtrl_.EnsureVisible(listCtrl_.GetItemCount() - 1);
  listCtrl_.EnsureVisible(std::max(0, lastSelected - 4));
  listCtrl_.EnsureVisible(lastSelected);
}

void CObservatoryDlg::EnableSelectionCommands() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  const bool any = !SelectedPositions().empty();
  for (int id : kSelectionCommands) menu->EnableMenuItem(id, any);
}

void CObservatoryDlg::ShowActiveLabel() {
  const Observatory* active = list_.Active();
  SetDlgItemText(kActiveField, active ? Utf16ToUtf8(active->label) : "none");
}

void CObservatoryDlg::TakeSelection() {
  for (Observatory& entry : list_.entries) entry.selected = false;
  for (std::size_t p : SelectedPositions()) list_.entries[p].selected = true;
}

std::vector<std::size_t> CObservatoryDlg::SelectedPositions() const {
  std::vector<std::size_t> positions;
  for (int row = listCtrl_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = listCtrl_.GetNextItem(row, LVNI_SELECTED))
    if (EntryAt(listCtrl_.GetItemData(row)))
      positions.push_back(static_cast<std::size_t>(listCtrl_.GetItemData(row)));
  return positions;
}

void CObservatoryDlg::SaveAndAnnounce() {
  list_.Save();
  FillList();
  ShowActiveLabel();
  EnableSelectionCommands();
  platform::SendMessage(notify_, platform::MakeMessage(MSG_OBSERVATORY_CHANGED));
}

void CObservatoryDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    KillTimer(kTimerSelection);
    TakeSelection();
    EnableSelectionCommands();
    return;
  }
  if (id == kTimerSave) return SavePendingMove();
  CBaseDialog::OnTimer(id);
}

CObservatoryDlg::~CObservatoryDlg() {
  SavePendingMove();
}

void CObservatoryDlg::SavePendingMove() {
  if (!savePending_) return;
  KillTimer(kTimerSave);
  savePending_ = false;
  list_.Save();
}

void CObservatoryDlg::OnDestroy() {
  SavePendingMove();
  CBaseDialog::OnDestroy();
}

void CObservatoryDlg::OnAdd() {
  CConfigureReportDlg page(main_, this);
  page.caption = "Add New Observatory";
  page.clearLocation = true;
  if (page.DoModal() != IDOK) return;
  CTimeInfoDlg timing(this);
  if (timing.DoModal() != IDOK) return;
  Observatory entry;
  TakePage(entry, page);
  entry.timing = timing.timing;
  TakeSelection();
  const bool first = list_.entries.empty();
  const int id = AppendObservatory(list_, std::move(entry));
  // The first observatory is the one in use; nothing else would make it so.
  if (first) list_.activeId = id;
  SaveAndAnnounce();
}

void CObservatoryDlg::OnEditSelected() {
  const std::vector<std::size_t> selected = SelectedPositions();
  if (selected.empty()) return;
  const std::size_t at = selected.front();
  CConfigureReportDlg page(main_, this);
  page.loadStored = false;
  page.clearLocation = false;
  ShowInPage(page, list_.entries[at]);
  if (page.DoModal() != IDOK) return;
  CTimeInfoDlg timing(this);
  timing.timing = list_.entries[at].timing;
  timing.loadFromFile = false;
  if (timing.DoModal() != IDOK) return;
  TakeSelection();
  TakePage(list_.entries[at], page);
  list_.entries[at].timing = timing.timing;
  SaveAndAnnounce();
}

void CObservatoryDlg::OnMakeSelectedActive() {
  const std::vector<std::size_t> selected = SelectedPositions();
  if (selected.empty()) return;
  list_.activeId = list_.entries[selected.front()].uniqueId;
  list_.Save();
  ShowActiveLabel();
  listCtrl_.RedrawItems();
  platform::SendMessage(notify_, platform::MakeMessage(MSG_OBSERVATORY_CHANGED));
}

void CObservatoryDlg::OnRemoveSelected() {
  TakeSelection();
  RemoveSelectedObservatories(list_);
  SaveAndAnnounce();
}

void CObservatoryDlg::MoveSelected(MoveDirection direction) {
  TakeSelection();
  MoveObservatories(list_, SelectedPositions(), direction);
  FillList();
  KillTimer(kTimerSave);
  SetTimer(kTimerSave, kSaveDelayMs);
  savePending_ = true;
}

CObservatoryDlg* OpenObservatory(std::unique_ptr<CObservatoryDlg>& slot, CSkyloomDlg* main) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace, [&] {
    return std::make_unique<CObservatoryDlg>(main, MainWindowOf(main),
                                             main ? main->GetSafeHwnd() : platform::WindowHandle{});
  });
}
