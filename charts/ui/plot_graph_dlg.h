#pragma once
// CPlotGraphDlg: the modeless "Plot" window (template 437). A feeder fills its points, names the
// axes, sets the ranges, scales and threshold parameters through Plot(), then runs the search;
// the user narrows the ranges with four sliders and reads values under a cross-hair.

#include <QImage>
#include <span>
#include <string_view>
#include <vector>

#include "charts/plot_graph.h"
#include "foundation/ui/my_dialog.h"
#include "platform/ui/controls.h"

// Draws the whole plot into image, which has the plot's width and height.
void DrawPlot(const PlotGraph& plot, QImage& image);

class CPlotGraphDlg : public CMyDialog {
 public:
  explicit CPlotGraphDlg(platform::ui::CWnd* owner);
  ~CPlotGraphDlg() override;

  // The fields a feeder sets: ranges, scales, threshold parameters; the results are read-only.
  PlotGraph& Plot() { return plot_; }
  const PlotGraph& Plot() const { return plot_; }
  const std::vector<PlotPoint>& Points() const { return plot_.points; }

  void ClearPoints();
  void AddPoint(double x, double y);
  // Stores both names and captions the window "Plot: <y> vs <x>".
  void SetAxisNames(std::string_view x, std::string_view y);
  static void ComputeRanges(std::span<const PlotPoint> points, double& xMin, double& yMin,
                            double& xMax, double& yMax);
  // Sliders from the ranges and scales.
  void UpdateScrollBars();
  void ComputeThreshold();
  // The threshold parameters into the edits and radio buttons; does not redraw.
  void ShowThreshold();
  void Redraw();

  void DoDataExchange() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  bool OnPaint(QPainter& painter) override;

 private:
  void OnUpdate();
  void SetBelow(bool below);
  void SetSearchDirection(int direction);
  void CheckRadios();

  PlotGraph plot_;
  QImage drawing_;  // made at the first paint
  platform::ui::CSliderCtrl minY_, maxY_, minX_, maxX_;
};
