#pragma once
// CGraphCtrlBase: the chart skeleton the owner-drawn graphs share. Owners write the public
// settings, then redraw (release and re-create the drawing objects, invalidate without erase).
// Everything is drawn into a picture of the window's size, which a paint copies in one piece:
// background, then either the message or the graph a derived control draws with the helpers
// below (title, frame, ticks, labels, axis texts, legend).

#include <QColor>
#include <QFont>
#include <QImage>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charts/graph_layout.h"
#include "charts/ui/plot_symbol_cache.h"
#include "platform/ui/wnd.h"

class QEvent;
class QPainter;
class WidgetEventHook;

class CGraphCtrlBase : public platform::ui::CWnd {
 public:
  CGraphCtrlBase();
  ~CGraphCtrlBase() override;

  GraphSettings settings;
  PlotSymbolCache symbols;

  // Once, while released: the picture of the window's size, the fonts, the layout, and the
  // symbols when the cache is empty.
  void CreateDrawingObjects();
  void ReleaseDrawingObjects();
  bool DrawingObjectsCreated() const { return objects_ != nullptr; }
  // The owner's redraw: release, create, invalidate without erase.
  void Redraw();

  // Draws the whole control into its picture (creating the drawing objects when missing) and
  // returns it.
  const QImage& Render();
  const GraphLayout& Layout() const { return layout_; }

  bool OnPaint(QPainter& painter) override;
  void OnSize(int type, int cx, int cy) override;
  void PreSubclassWindow() override;

 protected:
  struct DrawingObjects {
    QImage picture;
    QFont legendFont, messageFont, titleFont, tickFont, axisFont;
  };

  // The derived control's part.
  virtual void LoadSymbols() {}
  // Fills the cache from the strip; a failure shows its box the first time only, while every
  // creation of the drawing objects tries again.
  void LoadSymbolStrip(std::string_view path, int count, std::string_view failure);
  virtual bool HasPoints() const = 0;
  virtual std::string_view EmptyGraphText() const = 0;
  virtual void DrawGraph(QPainter& p) = 0;
  virtual QColor BackgroundColor() const { return Qt::white; }
  // Tick-label sizes are at least this wide and high.
  virtual int MinLabelExtent() const { return 0; }
  virtual int LegendOutlineSize() const { return 5; }
  // Mouse events of the window; true when handled.
  virtual bool OnMouseEvent(QEvent&) { return false; }

  const DrawingObjects& Objects() const { return *objects_; }
  GraphLayout& MutableLayout() { return layout_; }
  TextSize Measure(const QFont& font, std::string_view text) const;
  // The larger of the two labels of an axis's range, in the tick font.
  TextSize XLabelSize() const;
  TextSize YLabelSize() const;

  // Released drawing objects, the x and y ranges 0 to 1, no fitted line.
  void ResetPlot();
  // Title, frame, the ticks of the comparison-star graph with their labels, and the axis texts.
  void DrawAxes(QPainter& p);
  void DrawMessage(QPainter& p);
  void DrawTitle(QPainter& p);
  // The plot rectangle's four sides in the 2-pixel frame pen.
  void DrawFrame(QPainter& p);
  void DrawTicks(QPainter& p, const std::vector<GraphTick>& xTicks,
                 const std::vector<GraphTick>& yTicks);
  void DrawTickLabels(QPainter& p, const std::vector<GraphTick>& xTicks,
                      const std::vector<GraphTick>& yTicks);
  void DrawAxisTexts(QPainter& p);
  void DrawLegend(QPainter& p);
  void DrawText(QPainter& p, const QFont& font, int x, int y, std::string_view text);

 private:
  GraphMeasures MeasureLayout() const;

  std::unique_ptr<DrawingObjects> objects_;
  GraphLayout layout_;
  std::unique_ptr<WidgetEventHook> hook_;
  bool symbolFailureShown_ = false;
};
