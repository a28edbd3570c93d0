#pragma once
// CImgSkyCoverage: the all-sky plot of the Sky Coverage Plot window. It draws the grid, the
// labels, the ecliptic and galactic plane when on and a marker per footprint into an
// off-screen picture of its size, and turns a left-button release inside the plot into a sky
// position for its owner.

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/wnd.h"
#include "viewer/sky_coverage_plot.h"
#include "viewer/sky_coverage_settings.h"

class QPaintDevice;
class WidgetEventHook;

class CImgSkyCoverage : public platform::ui::CWnd {
 public:
  CImgSkyCoverage();
  ~CImgSkyCoverage() override;

  // Called with the clicked position (degrees); unset, a click does nothing.
  std::function<void(double ra, double dec)> onSelectAt;

  void SetFootprints(std::vector<SkyFootprint> footprints) { footprints_ = std::move(footprints); }
  const std::vector<SkyFootprint>& Footprints() const { return footprints_; }
  void SetOptions(const SkyCoverageSettings& settings) { options_ = settings; }

  // Makes the picture again at the control's size and repaints without erasing.
  void RecreateSurface();
  // Draws into the picture (made at the first call) and returns it; device gives the fonts'
  // resolution.
  const QImage& Render(const QPaintDevice* device = nullptr);
  // The plot area at the picture's size (512 x 512 before it exists).
  SkyPlotArea Area() const;
  void OnLButtonUp(platform::ui::Point p);

  bool OnPaint(QPainter& painter) override;
  void OnSize(int type, int cx, int cy) override;
  void PreSubclassWindow() override;

 private:
  struct DrawingObjects;
  void CreateDrawingObjects(const QPaintDevice* device);
  void DrawGrid(QPainter& p, const SkyPlotArea& a);
  void DrawOverlays(QPainter& p, const SkyPlotArea& a);
  void DrawLabels(QPainter& p, const SkyPlotArea& a);
  void DrawFootprints(QPainter& p, const SkyPlotArea& a);

  std::vector<SkyFootprint> footprints_;
  SkyCoverageSettings options_;
  SkyPlotMargins margins_;
  int width_ = 512, height_ = 512;
  const char* verticalTitle_ = "Dec (degrees)";
  const char* horizontalTitle_ = "RA (hours)";
  int titlePoints_ = 12, labelPoints_ = 10;
  std::unique_ptr<DrawingObjects> objects_;
  std::unique_ptr<WidgetEventHook> hook_;
};
