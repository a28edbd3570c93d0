#pragma once
// CTrackFilterDlg: the modeless "Track Filter" window (template 541). It edits the named track
// filters and their criteria, saves every change at once and asks the navigator to apply the
// saved state; it never marks tracks itself.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "review/track_filter.h"

constexpr int kTrackFilterTemplate = 541;

class CTrackFilterDlg : public CMyDialog {
 public:
  // applyFilter is the navigator's apply step, run after either apply button saved the state;
  // empty when no navigator is open.
  CTrackFilterDlg(platform::ui::CWnd* parent, std::function<void()> applyFilter);

  void DoDataExchange() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  bool OnInitDialog() override;

  const review::TrackFilterConfig& config() const { return config_; }

 private:
  void OnAddFilter();          // 1599
  void OnRemoveFilters();      // 1604 and Delete in 1600
  void OnAddCriterion();       // 1595
  void OnRemoveCriteria();     // 1050 and Delete in 1544
  void OnApply(bool applied);  // 1607, 1608
  void OnFilterSelection();
  void OnCriteriaSelection();
  void OnComboChanged(int id);

  void InitColumns();
  void FillFilterList();
  void ShowSelectedFilter(bool selectRow);
  void FillCriteriaList();
  void UpdateCriteriaCell();
  void ApplyEditorSwitch();
  void EnableEditor(bool enable);
  bool ReadBounds();
  void Save();
  void RefuseRange();

  std::function<void()> applyFilter_;
  review::TrackFilterConfig config_;
  CMyListCtrlMFC filterList_;
  CMyListCtrlMFC criteriaList_;
  platform::ui::CComboBox kindCombo_, attributeCombo_, confidenceMinCombo_, confidenceMaxCombo_;
  bool updatingLists_ = false;  // the window's own row changes are no user selection
};
