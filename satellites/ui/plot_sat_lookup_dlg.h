#pragma once
// CPlotSatLookupDlg: the "Satellite Lookup" window (template 813). The user builds a filter of
// conditions joined by AND, OR and parentheses, keeps it in one of five slot files, and asks
// the satellite plot to look satellites up with the chosen slot.

#include <functional>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "satellites/lookup_filters.h"

constexpr int kPlotSatLookupTemplate = 813;
constexpr int kPlotSatLookupPlacementVersion = 0x20000;

struct PlotSatLookupLinks {
  // "Perform Query...": the satellite plot, opened when closed, starts a lookup of the slot
  // (0 to 4).
  std::function<void(int slot)> startListQuery;
};

class CPlotSatLookupDlg : public CMyDialog {
 public:
  CPlotSatLookupDlg(PlotSatLookupLinks links, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void SaveSlot();
  void LoadSlot();

  const std::vector<LookupFilterItem>& Items() const { return slot_.items; }
  const LookupSettings& Settings() const { return settings_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  void FillCombos();
  void AddFilterRow(const LookupFilterItem& item, int row);
  void RedrawList();
  void Append(LookupFilterItem item);
  void OnAddBasic();
  void OnAddAdvanced();
  void CopySelection();
  void MoveSelected(bool up);
  void OnDelete();
  void OnReset();
  void ToggleFlag(bool& flag);
  void ShowFlags();
  int ChosenSlot() const;

  PlotSatLookupLinks links_;
  LookupSlot slot_;
  LookupSettings settings_;
  CMyListCtrlMFC list_;
};
