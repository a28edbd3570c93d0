#pragma once
// CFastTrackPosDlg: the "Track - Positions" window of fast tracks (template 788). One row per
// hit of the results window's selected track; selecting rows shows their images.

#include <functional>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"

class CSkyloomDlg;
class CFastTrackerResultsDlg;

constexpr int kFastTrackPosTemplate = 788;

class CFastTrackPosDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionFastTrackPos = 0x1FFFF;
  static constexpr int kTimerSelection = 1;

  // results gives the open results window, or null.
  CFastTrackPosDlg(CSkyloomDlg& main, std::function<CFastTrackerResultsDlg*()> results,
                   platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // Rows for the selected track's hits; left as they are without one.
  void FillPositions();
  CMyListCtrlMFC& List() { return list_; }

 private:
  void OnSelectionChanged();

  CSkyloomDlg& main_;
  std::function<CFastTrackerResultsDlg*()> results_;
  CMyListCtrlMFC list_;
};
