#include "satellites/ui/plot_sat_lookup_dlg.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr int kList = 1600;
constexpr int kTypeOperator = 1831, kCategory = 1836, kAddBasic = 1010;
constexpr int kParameter = 1832, kAdvancedOperator = 1833, kValue = 1180, kAddAdvanced = 1924;
constexpr int kOpen = 1865, kClose = 1867, kAnd = 1868, kOr = 1869;
constexpr int kMoveUp = 1870, kMoveDown = 1866, kDelete = 1007, kReset = 1049;
constexpr int kEnsureVisible = 1911, kHistorical = 1912;
constexpr int kSlotCombo = 1532, kLoad = 1479, kSave = 1042, kQuery = 1925;

constexpr struct {
  const char* heading;
  int width;
} kColumns[] = {{"Num", 50}, {"Mode", 90}, {"Parameter", 100}, {"Operator", 100}, {"Value", 140}};

template <std::size_t N>
void Fill(CComboBox* combo, const std::array<const char*, N>& texts, int current) {
  if (!combo) return;
  combo->ResetContent();
  for (const char* t : texts) combo->AddString(t);
  combo->SetCurSel(std::clamp(current, 0, static_cast<int>(N) - 1));
}

int Choice(const CDialog& dlg, int id) {
  const auto* combo = dynamic_cast<const CComboBox*>(dlg.GetDlgItem(id));
  return combo ? std::max(combo->GetCurSel(), 0) : 0;
}

}  // namespace

CPlotSatLookupDlg::CPlotSatLookupDlg(PlotSatLookupLinks links, CWnd* parent)
    : CMyDialog(kPlotSatLookupPlacementVersion, kPlotSatLookupTemplate, parent),
      links_(std::move(links)) {
  AddCommandHandler(kAddBasic, [this] { OnAddBasic(); });
  AddCommandHandler(kAddAdvanced, [this] { OnAddAdvanced(); });
  AddCommandHandler(kOpen, [this] { Append(LogicalItem(kLookupOpen)); });
  AddCommandHandler(kClose, [this] { Append(LogicalItem(kLookupClose)); });
  AddCommandHandler(kAnd, [this] { Append(LogicalItem(kLookupAnd)); });
  AddCommandHandler(kOr, [this] { Append(LogicalItem(kLookupOr)); });
  AddCommandHandler(kMoveUp, [this] { MoveSelected(true); });
  AddCommandHandler(kMoveDown, [this] { MoveSelected(false); });
  AddCommandHandler(kDelete, [this] { OnDelete(); });
  AddCommandHandler(kReset, [this] { OnReset(); });
  AddCommandHandler(kEnsureVisible, [this] { ToggleFlag(slot_.ensureVisible); });
  AddCommandHandler(kHistorical, [this] { ToggleFlag(slot_.historical); });
  AddNotifyHandler(kSlotCombo, CBN_SELCHANGE, [this] { LoadSlot(); });
  AddCommandHandler(kLoad, [this] { LoadSlot(); });
  AddCommandHandler(kSave, [this] { SaveSlot(); });
  AddCommandHandler(kQuery, [this] {
    if (links_.startListQuery) links_.startListQuery(settings_.slot);
  });
}

void CPlotSatLookupDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CPlotSatLookupDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadLookupSettings();
  settings_.slot = std::clamp(settings_.slot, 0, kLookupSlots - 1);
  slot_ = LoadLookupFilters(settings_.slot);
  FillCombos();
  for (std::size_t c = 0; c < std::size(kColumns); ++c)
    list_.InsertColumn(static_cast<int>(c), kColumns[c].heading, kColumns[c].width);
  RedrawList();
  ShowFlags();
  return true;
}

void CPlotSatLookupDlg::FillCombos() {
  Fill(Item<CComboBox>(kTypeOperator), std::array<const char*, 2>{"Equal", "Not equal"},
       settings_.typeOperator);
  Fill(Item<CComboBox>(kCategory), kLookupCategoryCombo, settings_.category);
  Fill(Item<CComboBox>(kParameter), kLookupParameters, settings_.parameter);
  Fill(Item<CComboBox>(kAdvancedOperator), kLookupOperatorCombo, settings_.advancedOperator);
  Fill(Item<CComboBox>(kSlotCombo),
       std::array<const char*, 5>{"Slot 1", "Slot 2", "Slot 3", "Slot 4", "Slot 5"},
       settings_.slot);
  SetDlgItemText(kValue, settings_.lastValue);
}

void CPlotSatLookupDlg::AddFilterRow(const LookupFilterItem& item, int row) {
  const auto texts = LookupRowTexts(item, row);
  list_.InsertItem(row, texts[0]);
  for (int c = 1; c < static_cast<int>(texts.size()); ++c) list_.SetItemText(row, c, texts[c]);
}

void CPlotSatLookupDlg::RedrawList() {
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < slot_.items.size(); ++i)
    AddFilterRow(slot_.items[i], static_cast<int>(i));
}

void CPlotSatLookupDlg::Append(LookupFilterItem item) {
  item.selected = 0;
  slot_.items.push_back(std::move(item));
  RedrawList();
  list_.EnsureVisible(list_.GetItemCount() - 1);
  SaveSlot();
}

void CPlotSatLookupDlg::OnAddBasic() {
  settings_.typeOperator = Choice(*this, kTypeOperator);
  settings_.category = Choice(*this, kCategory);
  Append(TypeCondition(static_cast<std::uint32_t>(settings_.typeOperator), settings_.category));
}

void CPlotSatLookupDlg::OnAddAdvanced() {
  settings_.parameter = Choice(*this, kParameter);
  settings_.advancedOperator = Choice(*this, kAdvancedOperator);
  LookupFilterItem item =
      AdvancedCondition(settings_.parameter, static_cast<std::uint32_t>(settings_.advancedOperator),
                        GetDlgItemText(kValue));
  settings_.lastValue = item.value;
  Append(std::move(item));
}

void CPlotSatLookupDlg::CopySelection() {
  for (std::size_t i = 0; i < slot_.items.size(); ++i)
    slot_.items[i].selected =
        list_.GetItemState(static_cast<int>(i), LVIS_SELECTED) & LVIS_SELECTED ? 1 : 0;
}

void CPlotSatLookupDlg::MoveSelected(bool up) {
  CopySelection();
  MoveSelectedLookupItems(slot_.items, up);
  RedrawList();
  SaveSlot();
  int first = -1;
  for (std::size_t i = 0; i < slot_.items.size(); ++i) {
    if (!slot_.items[i].selected) continue;
    const int row = static_cast<int>(i);
    list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (first < 0) first = row;
  }
  if (first >= 0) {
    list_.EnsureVisible(std::max(first - 3, 0));
    list_.EnsureVisible(first);
  }
}

void CPlotSatLookupDlg::OnDelete() {
  CopySelection();
  DeleteSelectedLookupItems(slot_.items);
  RedrawList();
  SaveSlot();
}

void CPlotSatLookupDlg::OnReset() {
  slot_.items.clear();
  RedrawList();
}

void CPlotSatLookupDlg::ToggleFlag(bool& flag) {
  flag = !flag;
  ShowFlags();
  SaveSlot();
}

void CPlotSatLookupDlg::ShowFlags() {
  CheckDlgButton(kEnsureVisible, slot_.ensureVisible ? 1 : 0);
  CheckDlgButton(kHistorical, slot_.historical ? 1 : 0);
}

int CPlotSatLookupDlg::ChosenSlot() const {
  return std::clamp(Choice(*this, kSlotCombo), 0, kLookupSlots - 1);
}

void CPlotSatLookupDlg::SaveSlot() {
  settings_.slot = ChosenSlot();
  SaveLookupFilters(slot_, settings_.slot);
  SaveLookupSettings(settings_);
}

void CPlotSatLookupDlg::LoadSlot() {
  settings_.slot = ChosenSlot();
  slot_ = LoadLookupFilters(settings_.slot);
  RedrawList();
  ShowFlags();
  SaveLookupSettings(settings_);
}
