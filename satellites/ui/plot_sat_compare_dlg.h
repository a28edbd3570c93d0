#pragma once
// CPlotSatCompareDlg: the "TLE Comparison" window (template 820). It lists how two viewer
// tracks compare over time with a summary line; selecting a row moves the viewer to that time.

#include <functional>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "satellites/tle_compare_rows.h"

constexpr int kPlotSatCompareTemplate = 820;
constexpr int kPlotSatComparePlacementVersion = 0x20000;

struct PlotSatCompareLinks {
  // Moves the open satellite plot's markers to the time (time64 UTC seconds); unset while no
  // plot is open.
  std::function<void(double time)> moveViewerToTime;
};

class CPlotSatCompareDlg : public CResizingDialog {
 public:
  CPlotSatCompareDlg(PlotSatCompareLinks links, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // Replaces the rows and the summary and shows both.
  void Fill(std::vector<TleCompareRow> rows, const TleCompareSummary& summary);
  void AddRow(const TleCompareRow& row);
  void ShowSummary();

  CMyListCtrlMFC& List() { return list_; }
  std::string SummaryText() const { return summary_.GetWindowText(); }
  void SetLinks(PlotSatCompareLinks links) { links_ = std::move(links); }

 private:
  void OnSelectionChanged();
  // The given widths, widened where a text would be cut.
  void WidenColumnsToContent();

  PlotSatCompareLinks links_;
  std::vector<TleCompareRow> rows_;
  TleCompareSummary values_;
  CMyListCtrlMFC list_;
  CMyRichEditCtrl summary_;
};
