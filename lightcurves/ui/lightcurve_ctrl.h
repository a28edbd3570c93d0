#pragma once
// CLightcurveCtrl: the owner-drawn lightcurve plot. Points as symbols with error bars, the model
// curve, the magnitude and time/phase axes with their ticks and titles, and the movable title,
// notes, plot area and legend, all drawn into a picture of the control's size that a paint
// copies in one piece. Owners set the points, ranges and labels, then recreate and repaint.

#include <QFont>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "charts/ui/plot_symbol_cache.h"
#include "lightcurves/lightcurve_points.h"
#include "lightcurves/ui/lightcurve_elements.h"
#include "platform/ui/wnd.h"

class QEvent;
class WidgetEventHook;
namespace platform::ui {
class CMenu;
}

// The owner's settings records the control reads at each layout and paint.
struct LightcurveSettingsRefs {
  const LightcurveGraphSettings* graph = nullptr;
  const LightcurveLegendOptions* legend = nullptr;
  const LightcurveDisplaySettings* display = nullptr;
  // The owner shows the raw plot (for the JD axis) and the phased or split plot (for the
  // phase interval).
  std::int32_t ownerPlotMode = kPlotRaw;
  // Time of the earliest point, -1 without one.
  double referenceTime = -1;
};

// A target time (JD) of the session planner, drawn on the plot.
struct LightcurveMarker {
  bool highlighted = false;
  double time = 0.0;
};

class CLightcurveCtrl : public platform::ui::CWnd {
 public:
  CLightcurveCtrl();
  ~CLightcurveCtrl() override;

  std::function<LightcurveSettingsRefs()> settingsSource;

  LightcurvePointList points;
  LightcurvePointList curve;
  std::vector<LightcurveMarker> markers;
  double epoch = 0, period = 0, timeOffset = 0, phaseShift = 0;
  double xMin = 0, xMax = 1.0, yMin = 0, yMax = 1.0;
  double xLabelOffset = 0, xLabelFactor = 1.0;
  std::string xTitle = "HORIZONTAL", yTitle = "VERTICAL";
  std::string xFormat = "%.2f", yFormat = "% 4.2f";
  bool jdAxis = false, magnitudesDown = true, showErrors = true, centreLabels = false;
  bool alternateMode = false, logX = false;
  static constexpr int kTickLength = 10;
  // The symbol strips below the program folder.
  std::string classicStrip = "/img/symbols1.png", outlineStrip = "/img/symbols2.png";

  LightcurvePlotContext& Context() { return context_; }
  CLightcurveTitle& Title() { return title_; }
  CLightcurveNotes& Notes() { return notes_; }
  CLightcurvePlotArea& PlotArea() { return plotArea_; }
  CLightcurveLegend& Legend() { return legend_; }

  void CreateGdiObjects();
  void DeleteGdiObjects();
  bool GdiCreated() const { return gdiCreated_; }
  // Delete, create, invalidate without erase.
  void Recreate();
  void SetCurvePoints(const LightcurvePointList* list);
  double GetPhase(double x, bool* secondHalf = nullptr) const;
  void ValueToPixel(double x, double y, double& px, double& py) const;
  void PixelToValue(double px, double py, double& x, double& y) const;
  // Draws the whole frame into the picture (creating the drawing objects when missing).
  const QImage& Render();
  // 0 when the picture was written, else 1; the format follows the extension.
  int SaveImage(const std::string& path);

  // The last paint's state.
  int LabelHeight() const { return labelHeight_; }
  int XPixelMin() const { return xPixelMin_; }
  int XPixelMax() const { return xPixelMax_; }
  const MagnitudeTicks& Ticks() const { return ticks_; }
  const QFont& TickFont() const { return tickFont_; }
  const QFont& AxisTitleFont() const { return titleFont_; }
  bool layoutPending = true;
  // The selection rectangle being dragged (client pixels).
  bool bandActive = false;
  platform::ui::Point bandStart, bandEnd;
  // Marks the points inside the rectangle, clearing the others unless adding; the count inside.
  int SelectInBand(bool add);

  // The owner's redraw (rebuild, new horizontal range, new vertical range) after an offset
  // change, and the owner's part of the menu commands: legend ones, "Delete", the planner.
  std::function<void(bool, bool, bool)> ownerRedraw;
  std::function<void(int command)> ownerCommand;
  // The first selected point after a selection, shown in the photometry windows.
  std::function<void(const LightcurvePoint&)> showPoint;
  bool menuOpen = false;
  platform::ui::Point menuPoint;
  // The legend's menu over the legend, the plot menu over the plot area, none elsewhere.
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // Up and Down shift the selected points' magnitudes, Left and Right their times: 0.1, with
  // Shift 0.01, each divided by 100 with Ctrl.
  void OnArrowKey(int key);
  // Each entry of every selected point by these (magnitude, days), marked changed.
  void ShiftSelected(double magnitude, double days);
  void ResetSelectedOffsets(bool magnitude);
  int SelectedCount() const;
  platform::ui::CMenu* LegendPopup();
  platform::ui::CMenu* PlotPopup();
  void UpdateLegendMenuChecks();

  bool OnPaint(QPainter& painter) override;
  void OnSize(int type, int cx, int cy) override;
  void PreSubclassWindow() override;
  void OnLButtonDown(unsigned flags, platform::ui::Point p) override;
  void OnMouseMove(unsigned flags, platform::ui::Point p) override;
  void OnLButtonUp(platform::ui::Point p);

 private:
  struct XTicks {
    std::string format;
    int labelWidth = 0;
    int count = 0;
    double first = 0, step = 0, factor = 1;
  };
  LightcurveSettingsRefs Settings() const;
  void Layout(const LightcurveSettingsRefs& s);
  int MagnitudeLabelWidth(const LightcurveSettingsRefs& s) const;
  XTicks ComputeXTicks(const LightcurveSettingsRefs& s) const;
  bool JdMode(const LightcurveSettingsRefs& s) const;
  double ShownLow() const;
  double ShownHigh() const;
  void DrawXTicks(QPainter& p, const LightcurveSettingsRefs& s, bool labels);
  void DrawMagnitudeTicks(QPainter& p, const LightcurveSettingsRefs& s);
  void DrawMagnitudeLabels(QPainter& p, const LightcurveSettingsRefs& s);
  void DrawAxisTitles(QPainter& p, const LightcurveSettingsRefs& s);
  void DrawPoints(QPainter& p, const LightcurveSettingsRefs& s, bool errorBars);
  void DrawCurve(QPainter& p, const LightcurveSettingsRefs& s);
  void DrawMarkers(QPainter& p);
  ElementRect ClampedBand() const;
  void DrawBandReadout(QPainter& p, const LightcurveSettingsRefs& s);
  void DrawSymbol(QPainter& p, int x, int y, bool secondHalf, std::int32_t setIndex, int size,
                  std::int32_t code, const LightcurveSettingsRefs& s);
  std::int32_t PointCode(const LightcurvePoint& point, const LightcurveGraphSettings& g) const;
  QColor ErrorBarColour(std::int32_t setIndex, std::int32_t code,
                        const LightcurveSettingsRefs& s) const;
  bool Drawable(int x, int y) const;
  // The elements in the order they are offered the mouse.
  std::array<CLightcurveElement*, 4> MouseOrder();
  void LoadSymbols();

  LightcurvePlotContext context_;
  CLightcurveTitle title_{context_};
  CLightcurveNotes notes_{context_};
  CLightcurvePlotArea plotArea_{context_};
  CLightcurveLegend legend_{context_};
  LightcurveGraphSettings defaultGraph_;
  LightcurveLegendOptions defaultLegend_;
  LightcurveDisplaySettings defaultDisplay_;
  PlotSymbolCache classicSymbols_, outlineSymbols_;
  QImage picture_;
  QFont tickFont_, titleFont_;
  bool symbolFailureShown_ = false;
  bool gdiCreated_ = false;
  int labelHeight_ = 0;
  int xPixelMin_ = 0, xPixelMax_ = 100;
  MagnitudeTicks ticks_;
  std::unique_ptr<WidgetEventHook> hook_;
  std::unique_ptr<platform::ui::CMenu> legendMenu_, plotMenu_;
};
