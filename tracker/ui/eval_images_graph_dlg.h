#pragma once
// CEvalImagesGraphDlg: the "Image Evaluation Graph" window (template 693, menu 695). It plots
// one property of the per-image evaluation results against the image number for one star
// region, with range controls beside and under the graph, and exports the report window's
// result sets as CSV.

#include <functional>
#include <vector>

#include "charts/ui/axis_range_ctrl.h"
#include "charts/ui/graph_eval_img_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "tracker/eval_graph_series.h"
#include "tracker/eval_graph_settings.h"
#include "tracker/eval_result.h"

class CSkyloomDlg;

constexpr int kEvalImagesGraphTemplate = 693;
constexpr int kEvalImagesGraphPlacementVersion = 0x20001;

// The result sets the report window keeps, in arrival order; null without a report window.
using EvalReportSetsSource = std::function<const std::vector<EvalResultSet>*()>;
// The number of rows of the image manager's list.
using ImageRowCountSource = std::function<int()>;

class CEvalImagesGraphDlg : public CResizingDialog {
 public:
  CEvalImagesGraphDlg(CSkyloomDlg* main, platform::ui::CWnd* parent,
                      EvalReportSetsSource reportSets, ImageRowCountSource imageRows);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // Adds a per-image set to the series (the stacked and summary sets are ignored) and redraws.
  void FillSeries(const EvalResultSet& set);
  // Redraws the graph from the kept series.
  void Refresh();
  void ExportCsv();

  const EvalGraphSettings& Settings() const { return settings_; }
  const EvalGraphSeries& Series() const { return series_; }
  CGraphEvalImgCtrl& Graph() { return graph_; }
  CAxisRangeCtrl& VerticalRange() { return vertical_; }
  CAxisRangeCtrl& HorizontalRange() { return horizontal_; }

 private:
  void Choose(int group, int value);
  void UpdateChecks();
  void ShowAxisRanges(const EvalValueRange& x, const EvalValueRange& y);
  static void OnHorizontalRange(void* owner);
  static void OnVerticalRange(void* owner);

  CSkyloomDlg* main_;
  EvalReportSetsSource reportSets_;
  ImageRowCountSource imageRows_;
  EvalGraphSettings settings_;
  EvalGraphSeries series_;
  CGraphEvalImgCtrl graph_;
  CAxisRangeCtrl vertical_;
  CAxisRangeCtrl horizontal_;
};
