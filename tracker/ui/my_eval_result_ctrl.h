#pragma once
// CMyEvalResultCtrl: the painted detection map of the "Detection Results" window. It shows the
// steps of one target size over sensitivity and granularity, coloured by detection percent
// (mode 0) or time factor (mode 1), with the hovered cell outlined and described below.

#include <QImage>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/ui/wnd.h"
#include "tracker/eval_result_map.h"

class QPaintDevice;
class WidgetEventHook;

class CMyEvalResultCtrl : public platform::ui::CWnd {
 public:
  CMyEvalResultCtrl();
  ~CMyEvalResultCtrl() override;

  // The steps of a target size; none empties the map.
  void SetSteps(std::span<const ThresholdStepResult> steps);
  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetMode(int mode) { mode_ = mode; }

  const EvalResultMap& Map() const { return map_; }
  const std::string& Title() const { return title_; }
  int Mode() const { return mode_; }
  const std::optional<EvalMapCellIndex>& Hovered() const { return hovered_; }
  // The text at the bottom: the hovered cell's, nothing without one.
  std::string FooterText() const;

  // Draws the map into the off-screen picture (made at the first call, of the control's size;
  // device gives the fonts' resolution) and returns it.
  const QImage& Render(const QPaintDevice* device = nullptr);
  bool OnPaint(QPainter& painter) override;
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  void PreSubclassWindow() override;

 private:
  struct DrawingObjects;
  void CreateDrawingObjects(const QPaintDevice* device);
  void DrawAxes(QPainter& p);
  void DrawCells(QPainter& p);

  EvalResultMap map_;
  int mode_ = 0;
  std::optional<EvalMapCellIndex> hovered_;
  std::string title_ = "Detection of FWHM=0.00, SNR=0.00";
  std::unique_ptr<DrawingObjects> objects_;
  std::unique_ptr<WidgetEventHook> hook_;
};
