#pragma once
// CIdentifyDuplicatesDlg: the "Identify Duplicates" window (template 298). The observation list
// fills it with the pairs of its observations close in time and on the sky; it keeps the two
// limits of the search and deletes the second observation of each chosen pair from the list.

#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "reports/duplicate_observations.h"

class CObsListADESDlg;

class CIdentifyDuplicatesDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 298;

  // The list window owns this window and outlives it; null leaves the buttons without effect.
  CIdentifyDuplicatesDlg(CObsListADESDlg* list, platform::ui::CWnd* parent);
  ~CIdentifyDuplicatesDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  const DuplicateLimits& Limits() const { return limits_; }
  // Replaces the pairs and rebuilds the rows.
  void ShowPairs(const ObsRecordList& records, std::vector<DuplicatePair> pairs,
                 const ObservationTiming& timing, bool stackedSet);
  const std::vector<DuplicatePair>& Pairs() const { return pairs_; }
  CMyListCtrlReg& List() { return list_; }

 private:
  void OnRefresh();
  void OnDeleteSelected();

  CObsListADESDlg* obsList_;
  DuplicateLimits limits_;
  std::vector<DuplicatePair> pairs_;
  CMyListCtrlReg list_;
};
