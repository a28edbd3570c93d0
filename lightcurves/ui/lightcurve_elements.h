#pragma once
// The movable parts of the lightcurve plot: title, notes, plot area and legend. Each can be
// selected by a click, moved by dragging it and resized by its grips or edges.

#include <QColor>
#include <QFont>
#include <QSize>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "lightcurves/legend_labels.h"
#include "lightcurves/lightcurve_settings.h"
#include "lightcurves/plot_geometry.h"
#include "platform/ui/win_types.h"

class QPainter;
class CLightcurveCtrl;

enum LightcurveCursor {
  kCursorArrow,
  kCursorSizeNwse,
  kCursorSizeNs,
  kCursorSizeNesw,
  kCursorSizeWe,
  kCursorSizeAll
};

// The drawing state the control shares with its elements.
struct LightcurvePlotContext {
  int cursorId = kCursorArrow;
  bool buttonDown = false;
  platform::ui::Point mousePoint{-1, -1};
  platform::ui::Point buttonDownPoint{-1, -1};
  int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
  int width = 10, height = 10;
  std::int32_t plotMode = kPlotRaw;
  bool splitColouring = true;
  std::int32_t plotStyle = kPlotClassic;
  int firstHalfSymbol = 9, secondHalfSymbol = 7;
  int dpi = 96;
  QColor curveColour = Qt::black;
  ElementRect PlotRect() const { return {plotLeft, plotTop, plotRight, plotBottom}; }
};

// The cursor of a grip (8 the whole element).
int GripCursor(int grip);
QFont LightcurveFont(int points, int dpi);
// Text size with the program's "\r\n" line breaks.
QSize LightcurveTextSize(const QFont& font, const std::string& text);

class CLightcurveElement {
 public:
  explicit CLightcurveElement(LightcurvePlotContext& context) : context_(context) {}
  virtual ~CLightcurveElement() = default;
  CLightcurveElement(const CLightcurveElement&) = delete;
  CLightcurveElement& operator=(const CLightcurveElement&) = delete;

  virtual void DrawGrips(QPainter& p, const ElementRect& r);
  virtual void Draw(QPainter&, const LightcurveGraphSettings&) {}
  // The rectangle with the live drag deltas while the button is down.
  virtual ElementRect GetRect() const;
  virtual bool OnMouseMove(platform::ui::Point p, const LightcurveGraphSettings& g, bool claimed);
  virtual bool OnLButtonDown(platform::ui::Point p, const LightcurveGraphSettings& g, bool claimed);
  virtual bool OnLButtonUp(platform::ui::Point p, const LightcurveGraphSettings& g);
  virtual void DeleteGdiObjects() {}
  virtual void CreateGdiObjects(const LightcurveGraphSettings&) {}
  bool HitTest(int x, int y) const;

  bool selected = false;
  bool moved = false;
  ElementRect rect;
  int activeGrip = -1;

 protected:
  virtual bool Shown(const LightcurveGraphSettings&) const { return true; }
  // Frames the rectangle red while it is dragged, else selects black; then the grips.
  void FrameWhileDragged(QPainter& p, const ElementRect& r) const;
  // The text in the rectangle, top-aligned, framed while dragged, grips when selected.
  void DrawText(QPainter& p, const QFont& font, const std::string& text, int alignment);
  LightcurvePlotContext& context_;
};

class CLightcurveTitle : public CLightcurveElement {
 public:
  using CLightcurveElement::CLightcurveElement;
  std::string plotType = "<MAIN TITLE>";
  static constexpr int kTopMargin = 10;
  // Set by the owner: the object text of the plotted sets, none when there is none.
  std::string objectText;
  std::string ComposeText(const LightcurveGraphSettings& g) const;
  void Draw(QPainter& p, const LightcurveGraphSettings& g) override;
  void CreateGdiObjects(const LightcurveGraphSettings& g) override;
  const QFont& Font() const { return font_; }

 protected:
  bool Shown(const LightcurveGraphSettings& g) const override { return g.showTitle; }

 private:
  QFont font_;
};

class CLightcurveNotes : public CLightcurveElement {
 public:
  using CLightcurveElement::CLightcurveElement;
  std::string text;
  // 0 x 0 when there is no text or the notes are hidden.
  QSize Measure(const LightcurveGraphSettings& g) const;
  void Paint(QPainter& p, const LightcurveGraphSettings& g);
  void CreateGdiObjects(const LightcurveGraphSettings& g) override;

 protected:
  bool Shown(const LightcurveGraphSettings& g) const override { return g.showNotes; }

 private:
  QFont font_;
};

class CLightcurvePlotArea : public CLightcurveElement {
 public:
  using CLightcurveElement::CLightcurveElement;
  void Draw(QPainter& p, const LightcurveGraphSettings& g) override;
  bool OnMouseMove(platform::ui::Point p, const LightcurveGraphSettings& g, bool claimed) override;
  bool OnLButtonDown(platform::ui::Point p, const LightcurveGraphSettings& g,
                     bool claimed) override;
  bool OnLButtonUp(platform::ui::Point p, const LightcurveGraphSettings& g) override;
};

// Draws the symbol of a key at a point in a size (the control's symbol drawing).
using LegendSymbolPainter =
    std::function<void(QPainter&, int x, int y, std::int32_t key, int size, bool secondHalf)>;

class CLightcurveLegend : public CLightcurveElement {
 public:
  using CLightcurveElement::CLightcurveElement;
  static constexpr int kSymbolColumn = 32;
  static constexpr int kRightMargin = 20;
  static constexpr int kGap = 20;
  std::int32_t fitOrder = 0;
  int measuredWidth = 0, measuredHeight = 0;
  std::vector<LegendEntry> entries;

  void Clear() { entries.clear(); }
  void AddSet(const PhotoSet& set, std::int32_t key, std::int32_t setNumber, double firstJd,
              double lastJd);
  // The box size; lineHeight out.
  QSize Measure(const LightcurveGraphSettings& g, const LightcurveLegendOptions& o, int plotHeight,
                int* lineHeight = nullptr);
  void Paint(QPainter& p, const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
             const LegendSymbolPainter& symbol);
  void CreateGdiObjects(const LightcurveGraphSettings& g) override;
  int EarliestYear() const;
  int LatestYear() const;

 protected:
  bool Shown(const LightcurveGraphSettings& g) const override { return g.showLegend; }

 private:
  void PaintEntries(QPainter& p, const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
                    int symbolSize, int y, const LegendSymbolPainter& symbol);
  void PaintSplitKey(QPainter& p, int symbolSize, int y, const LegendSymbolPainter& symbol);
  QFont font_;
};
