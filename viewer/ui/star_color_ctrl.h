#pragma once
// CStarColorCtrl: the colour strip of the star information window. It draws the band of star
// colours by (B-V), the Sun's marker below it and, when the star has a colour, the star's marker
// above it, into an off-screen picture of its size.

#include <QImage>
#include <memory>

#include "platform/ui/wnd.h"
#include "viewer/star_color_strip.h"
#include "viewer/star_color_table.h"

class QPaintDevice;
class WidgetEventHook;

class CStarColorCtrl : public platform::ui::CWnd {
 public:
  CStarColorCtrl();
  ~CStarColorCtrl() override;

  StarColorStrip& Strip() { return strip_; }
  const StarColorStrip& Strip() const { return strip_; }
  const StarColorTable& Table() const { return table_; }

  // Draws the strip into the off-screen picture (made at the first call, of the control's size;
  // device gives the font's resolution) and returns it.
  const QImage& Render(const QPaintDevice* device = nullptr);
  bool OnPaint(QPainter& painter) override;
  void PreSubclassWindow() override;

 private:
  struct DrawingObjects;
  void CreateDrawingObjects(const QPaintDevice* device);
  void DrawMarker(QPainter& p, const StripMarker& marker, const char* label, bool above);

  StarColorStrip strip_;
  StarColorTable table_;
  std::unique_ptr<DrawingObjects> objects_;
  std::unique_ptr<WidgetEventHook> hook_;
};
