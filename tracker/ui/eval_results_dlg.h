#pragma once
// CEvalResultsDlg: the "Detection Results" window (template 562, menu 564). It lists the
// threshold evaluation's target sizes, maps the detection rate of the selected one, and saves,
// loads, exports and compares results files.

#include <span>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "tracker/eval_thresholds_records.h"
#include "tracker/target_size_groups.h"
#include "tracker/ui/my_eval_result_ctrl.h"

class CSkyloomDlg;

class CEvalResultsDlg : public CMyDialog {
 public:
  static constexpr int kTimerSelection = 51;

  // The evaluation's step results and summary; none when no evaluation ran.
  CEvalResultsDlg(CSkyloomDlg* main, std::span<const ThresholdStepResult> steps,
                  const EvalThresholdsSummary& summary);

  const std::vector<TargetSizeGroup>& Groups() const { return groups_; }
  const EvalThresholdsSummary& Summary() const { return summary_; }
  int Mode() const { return mode_; }
  CMyListCtrlReg& GroupList() { return groupList_; }
  CMyListCtrlReg& KeyValueList() { return keyValueList_; }
  CMyEvalResultCtrl& ResultMap() { return map_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

 private:
  void FillGroupList();
  void FillKeyValueList();
  void ClearMap();
  void ShowSelectedGroup();
  void SetMode(int mode);
  void OnSaveResults();
  void OnLoadResults();
  void OnExportCsv();
  void OnCompare();
  // The chosen file read, or nothing after its box.
  bool ReadChosenFile(std::vector<TargetSizeGroup>& groups, EvalThresholdsSummary& summary);

  CSkyloomDlg* main_;
  std::vector<ThresholdStepResult> steps_;
  std::vector<TargetSizeGroup> groups_;
  EvalThresholdsSummary summary_;
  int mode_ = 0;
  CMyListCtrlReg groupList_;
  CMyListCtrlReg keyValueList_;
  CMyEvalResultCtrl map_;
};
