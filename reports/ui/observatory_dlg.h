#pragma once
// CObservatoryDlg: the modeless "Observatory Configuration" window (template 507). It edits its
// own copy of the observatory list: adding and editing through the observatory information and
// camera details windows, the active entry, removal and the order. Every change but a move is
// saved at once and announced to the main dialog.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "reports/observatory_list.h"
#include "reports/observatory_list_edits.h"
#include "reports/ui/observatory_list_ctrl.h"

class CSkyloomDlg;

class CObservatoryDlg : public CBaseDialog {
 public:
  static constexpr int kTimerSelection = 45;
  static constexpr int kTimerSave = 50;

  // notify receives MSG_OBSERVATORY_CHANGED after every change.
  CObservatoryDlg(CSkyloomDlg* main, platform::ui::CWnd* parent, platform::WindowHandle notify);
  ~CObservatoryDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

  void OnAdd();
  void OnEditSelected();
  void OnMakeSelectedActive();
  void OnRemoveSelected();
  void MoveSelected(MoveDirection direction);

  const ObservatoryList& List() const { return list_; }
  // The entry a row's item data names, or null.
  const Observatory* EntryAt(std::intptr_t data) const;
  CMyObservatoryListCtrl& ListCtrl() { return listCtrl_; }

 private:
  void FillList();
  void ShowActiveLabel();
  // Edit, Make Active and Remove of the menu bar want a selected row.
  void EnableSelectionCommands();
  // The selected marks of all entries from the control's selection.
  void TakeSelection();
  // List positions of the selected rows, in row order.
  std::vector<std::size_t> SelectedPositions() const;
  void SaveAndAnnounce();
  // A move made just before the window goes is not lost.
  void SavePendingMove();

  CSkyloomDlg* main_;
  platform::WindowHandle notify_;
  ObservatoryList list_;
  CMyObservatoryListCtrl listCtrl_;
  bool savePending_ = false;
};

// Opens the window, replacing an open one; the main dialog hears of every change.
CObservatoryDlg* OpenObservatory(std::unique_ptr<CObservatoryDlg>& slot, CSkyloomDlg* main);
