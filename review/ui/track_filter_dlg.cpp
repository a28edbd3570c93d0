#include "review/ui/track_filter_dlg.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <span>
#include <string>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"

using namespace platform::ui;
using review::TrackFilter;
using review::TrackFilterCriterion;

namespace {

constexpr int kLabelEdit = 1180, kMinEdit = 1324, kMaxEdit = 1325;
constexpr int kAddFilter = 1599, kRemoveFilters = 1604, kAddCriterion = 1595;
constexpr int kRemoveCriteria = 1050, kApplyFilter = 1607, kNoFilter = 1608;
constexpr int kOkButton = 1002, kCancelButton = 1041;
constexpr int kFilterList = 1600, kCriteriaList = 1544;
constexpr int kKindCombo = 1361, kAttributeCombo = 1532;
constexpr int kConfidenceMinCombo = 1589, kConfidenceMaxCombo = 1590;
constexpr int kMinLabel = 1591, kMaxLabel = 1592, kConfidenceMinLabel = 1593,
              kConfidenceMaxLabel = 1594;
// The "Add Criteria" group with every control inside it.
constexpr std::array kEditorControls = {1611,
                                        1609,
                                        1610,
                                        kMinLabel,
                                        kMaxLabel,
                                        kConfidenceMinLabel,
                                        kConfidenceMaxLabel,
                                        kKindCombo,
                                        kAttributeCombo,
                                        kConfidenceMinCombo,
                                        kConfidenceMaxCombo,
                                        kMinEdit,
                                        kMaxEdit,
                                        kAddCriterion};
constexpr std::size_t kMaxEditChars = 254;

constexpr std::array<const char*, 5> kAttributeNames = {"Speed", "PA", "X", "Y", "Confidence"};
constexpr std::array<const char*, 4> kLevelNames = {"None", "Low", "Medium", "High"};

const char* NameOf(std::span<const char* const> names, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : "<?>";
}

// The first maxChars whole characters of a UTF-8 text that fit in maxBytes.
std::string FirstChars(const std::string& text, std::size_t maxChars,
                       std::size_t maxBytes = std::string::npos) {
  std::size_t end = 0, chars = 0;  // text[0, end) holds whole characters
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars > maxChars || i > maxBytes) break;
    end = i;
    ++chars;
  }
  return text.substr(0, end);
}

std::string UtcText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return PrintfText("%i-%02i-%02i %02i:%02i:%02i", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string CountText(std::size_t count) {
  return PrintfText("%i", static_cast<int>(count));
}

// Rows selected in a list, as one mark per row.
std::vector<bool> SelectedRows(const CListCtrl& list) {
  std::vector<bool> marks(static_cast<std::size_t>(list.GetItemCount()));
  for (std::size_t row = 0; row < marks.size(); ++row)
    marks[row] = list.GetItemState(static_cast<int>(row), LVIS_SELECTED) != 0;
  return marks;
}

}  // namespace

CTrackFilterDlg::CTrackFilterDlg(CWnd* parent, std::function<void()> applyFilter)
    : CMyDialog(kPlacementVersion, kTrackFilterTemplate, parent),
      applyFilter_(std::move(applyFilter)) {
  AddCommandHandler(kAddFilter, [this] { OnAddFilter(); });
  AddCommandHandler(kRemoveFilters, [this] { OnRemoveFilters(); });
  AddCommandHandler(kAddCriterion, [this] { OnAddCriterion(); });
  AddCommandHandler(kRemoveCriteria, [this] { OnRemoveCriteria(); });
  AddCommandHandler(kApplyFilter, [this] { OnApply(true); });
  AddCommandHandler(kNoFilter, [this] { OnApply(false); });
  // Every change is saved as it is made: OK only closes.
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddNotifyHandler(kFilterList, LVN_ITEMCHANGED, [this] { OnFilterSelection(); });
  AddNotifyHandler(kCriteriaList, LVN_ITEMCHANGED, [this] { OnCriteriaSelection(); });
  for (int id : {kKindCombo, kAttributeCombo, kConfidenceMinCombo, kConfidenceMaxCombo})
    AddNotifyHandler(id, CBN_SELCHANGE, [this, id] { OnComboChanged(id); });
}

void CTrackFilterDlg::DoDataExchange() {
  BindControl(kCriteriaList, criteriaList_);
  BindControl(kFilterList, filterList_);
  BindControl(kKindCombo, kindCombo_);
  BindControl(kAttributeCombo, attributeCombo_);
  BindControl(kConfidenceMinCombo, confidenceMinCombo_);
  BindControl(kConfidenceMaxCombo, confidenceMaxCombo_);
}

platform::LRESULT CTrackFilterDlg::WindowProc(platform::Message& message) {
  if (message.id == MSG_LIST_DELETE_KEY) {
    if (message.lParam == static_cast<platform::LPARAM>(filterList_.GetSafeHwnd().value))
      OnRemoveFilters();
    else if (message.lParam == static_cast<platform::LPARAM>(criteriaList_.GetSafeHwnd().value))
      OnRemoveCriteria();
  }
  return CMyDialog::WindowProc(message);
}

bool CTrackFilterDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  review::LoadTrackFilterConfig(config_);
  const TrackFilterCriterion& p = config_.pending;
  kindCombo_.SetCurSel(p.kind);
  attributeCombo_.SetCurSel(p.attribute);
  confidenceMinCombo_.SetCurSel(p.confidenceMin);
  confidenceMaxCombo_.SetCurSel(p.confidenceMax);
  SetDlgItemText(kMinEdit, PrintfText("%f", p.min));
  SetDlgItemText(kMaxEdit, PrintfText("%f", p.max));
  InitColumns();
  ApplyEditorSwitch();
  FillFilterList();
  ShowSelectedFilter(true);
  return true;
}

void CTrackFilterDlg::InitColumns() {
  const std::pair<const char*, int> filterColumns[] = {
      {"Num", 50}, {"Label", 100}, {"Created (UTC)", 120}, {"Criteria", 70}};
  const std::pair<const char*, int> criteriaColumns[] = {
      {"Num", 50}, {"Type", 60}, {"Attr", 70}, {"Min", 100}, {"Max", 100}};
  int column = 0;
  for (const auto& [heading, width] : filterColumns)
    filterList_.InsertColumn(column++, heading, width);
  column = 0;
  for (const auto& [heading, width] : criteriaColumns)
    criteriaList_.InsertColumn(column++, heading, width);
}

void CTrackFilterDlg::FillFilterList() {
  updatingLists_ = true;
  filterList_.DeleteAllItems();
  for (std::size_t i = 0; i < config_.filters.size(); ++i) {
    TrackFilter& f = config_.filters[i];
    f.number = static_cast<std::int32_t>(i + 1);
    const int row = filterList_.InsertItem(static_cast<int>(i), PrintfText("%i", f.number));
    filterList_.SetItemText(row, 1, f.label);
    filterList_.SetItemText(row, 2, UtcText(f.createdUtc));
    filterList_.SetItemText(row, 3, CountText(f.criteria.size()));
  }
  updatingLists_ = false;
}

void CTrackFilterDlg::FillCriteriaList() {
  updatingLists_ = true;
  criteriaList_.DeleteAllItems();
  if (TrackFilter* f = config_.Selected()) {
    for (std::size_t i = 0; i < f->criteria.size(); ++i) {
      TrackFilterCriterion& c = f->criteria[i];
      c.number = static_cast<std::int32_t>(i + 1);
      const int row = criteriaList_.InsertItem(static_cast<int>(i), PrintfText("%i", c.number));
      criteriaList_.SetItemText(row, 1,
                                c.kind == review::kCriterionInclude ? "Include" : "Exclude");
      criteriaList_.SetItemText(row, 2, NameOf(kAttributeNames, c.attribute));
      const bool levels = c.attribute == review::kAttributeConfidence;
      criteriaList_.SetItemText(
          row, 3, levels ? NameOf(kLevelNames, c.confidenceMin) : PrintfText("%f", c.min));
      criteriaList_.SetItemText(
          row, 4, levels ? NameOf(kLevelNames, c.confidenceMax) : PrintfText("%f", c.max));
    }
  }
  updatingLists_ = false;
}

void CTrackFilterDlg::ShowSelectedFilter(bool selectRow) {
  FillCriteriaList();
  if (selectRow) {
    updatingLists_ = true;
    for (int row = 0; row < filterList_.GetItemCount(); ++row)
      filterList_.SetItemState(row, 0, LVIS_SELECTED);
    for (TrackFilter& f : config_.filters) f.selected = false;
    if (TrackFilter* f = config_.Selected()) {
      filterList_.SetItemState(config_.selectedIndex, LVIS_SELECTED, LVIS_SELECTED);
      f->selected = true;
    }
    updatingLists_ = false;
  }
  const bool chosen = config_.Selected() != nullptr;
  EnableEditor(chosen);
  if (chosen) ApplyEditorSwitch();
}

void CTrackFilterDlg::EnableEditor(bool enable) {
  for (int id : kEditorControls) GetDlgItem(id)->EnableWindow(enable);
  for (int id : {kRemoveFilters, kApplyFilter}) GetDlgItem(id)->EnableWindow(enable);
}

void CTrackFilterDlg::ApplyEditorSwitch() {
  const bool levels = config_.pending.attribute == review::kAttributeConfidence;
  for (int id : {kMinEdit, kMaxEdit, kMinLabel, kMaxLabel}) GetDlgItem(id)->EnableWindow(!levels);
  for (int id :
       {kConfidenceMinCombo, kConfidenceMaxCombo, kConfidenceMinLabel, kConfidenceMaxLabel})
    GetDlgItem(id)->EnableWindow(levels);
}

void CTrackFilterDlg::UpdateCriteriaCell() {
  if (const TrackFilter* f = config_.Selected())
    filterList_.SetItemText(config_.selectedIndex, 3, CountText(f->criteria.size()));
}

void CTrackFilterDlg::OnFilterSelection() {
  if (updatingLists_) return;
  GetDlgItem(kRemoveFilters)->EnableWindow(false);
  GetDlgItem(kRemoveCriteria)->EnableWindow(false);
  const std::vector<bool> marks = SelectedRows(filterList_);
  config_.selectedIndex = -1;
  for (std::size_t i = 0; i < config_.filters.size(); ++i) {
    config_.filters[i].selected = i < marks.size() && marks[i];
    if (config_.filters[i].selected && config_.selectedIndex < 0)
      config_.selectedIndex = static_cast<std::int32_t>(i);
  }
  ShowSelectedFilter(false);
}

void CTrackFilterDlg::OnCriteriaSelection() {
  if (updatingLists_) return;
  GetDlgItem(kRemoveCriteria)->EnableWindow(false);
  TrackFilter* f = config_.Selected();
  if (!f) return;
  const std::vector<bool> marks = SelectedRows(criteriaList_);
  bool any = false;
  for (std::size_t i = 0; i < f->criteria.size(); ++i) {
    f->criteria[i].selected = i < marks.size() && marks[i] ? 1 : 0;
    any = any || f->criteria[i].selected;
  }
  GetDlgItem(kRemoveCriteria)->EnableWindow(any);
}

void CTrackFilterDlg::OnComboChanged(int id) {
  TrackFilterCriterion& p = config_.pending;
  switch (id) {
    case kKindCombo:
      p.kind = kindCombo_.GetCurSel();
      break;
    case kAttributeCombo:
      p.attribute = attributeCombo_.GetCurSel();
      ApplyEditorSwitch();
      break;
    case kConfidenceMinCombo:
      p.confidenceMin = confidenceMinCombo_.GetCurSel();
      break;
    case kConfidenceMaxCombo:
      p.confidenceMax = confidenceMaxCombo_.GetCurSel();
      break;
    default:
      break;
  }
}

void CTrackFilterDlg::OnAddFilter() {
  // The stored field ends with a zero byte.
  const std::string label =
      FirstChars(GetDlgItemText(kLabelEdit), kMaxEditChars, review::kFilterLabelBytes - 1);
  if (label.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify a label for the filter", "Error");
    return;
  }
  TrackFilter filter;
  filter.label = label;
  filter.createdUtc = static_cast<std::int64_t>(std::time(nullptr));
  config_.filters.push_back(std::move(filter));
  FillFilterList();
  config_.selectedIndex = static_cast<std::int32_t>(config_.filters.size() - 1);
  ShowSelectedFilter(true);
  SetDlgItemText(kLabelEdit, "");
  Save();
}

void CTrackFilterDlg::OnAddCriterion() {
  TrackFilter* f = config_.Selected();
  if (!f) return;
  TrackFilterCriterion& p = config_.pending;
  if (p.attribute == review::kAttributeConfidence) {
    if (p.confidenceMin > p.confidenceMax) return RefuseRange();
  } else if (!ReadBounds()) {
    return RefuseRange();
  }
  f->criteria.push_back(p);
  FillCriteriaList();
  UpdateCriteriaCell();
  Save();
}

bool CTrackFilterDlg::ReadBounds() {
  const double min = ReadLeadingDouble(FirstChars(GetDlgItemText(kMinEdit), kMaxEditChars));
  const double max = ReadLeadingDouble(FirstChars(GetDlgItemText(kMaxEdit), kMaxEditChars));
  if (min > max && config_.pending.attribute != review::kAttributePA) return false;
  config_.pending.min = min;
  config_.pending.max = max;
  return true;
}

void CTrackFilterDlg::RefuseRange() {
  platform::MessageBox(GetSafeHwnd(), "Min value must not exceed max value for this attribute",
                       "Error");
}

void CTrackFilterDlg::OnRemoveFilters() {
  const std::vector<bool> marks = SelectedRows(filterList_);
  std::vector<TrackFilter> kept;
  for (std::size_t i = 0; i < config_.filters.size(); ++i)
    if (i >= marks.size() || !marks[i]) kept.push_back(std::move(config_.filters[i]));
  config_.filters = std::move(kept);
  FillFilterList();
  config_.selectedIndex = 0;
  ShowSelectedFilter(true);
  Save();
}

void CTrackFilterDlg::OnRemoveCriteria() {
  TrackFilter* f = config_.Selected();
  if (!f) return;
  const std::vector<bool> marks = SelectedRows(criteriaList_);
  std::vector<TrackFilterCriterion> kept;
  for (std::size_t i = 0; i < f->criteria.size(); ++i)
    if (i >= marks.size() || !marks[i]) kept.push_back(f->criteria[i]);
  f->criteria = std::move(kept);
  FillCriteriaList();
  UpdateCriteriaCell();
  GetDlgItem(kRemoveCriteria)->EnableWindow(false);
  Save();
}

void CTrackFilterDlg::OnApply(bool applied) {
  config_.applied = applied ? 1 : 0;
  Save();
  if (applyFilter_) applyFilter_();
}

void CTrackFilterDlg::Save() {
  review::SaveTrackFilterConfig(config_);
}
