#include "viewer/ui/viewer_info_panels_painter.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

TEST(InfoPanelsPainterUiTest, BoxesHaveAWhiteBorderOnBlackAndLinesTheirColour) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(qRgb(40, 40, 40));
  PanelDrawing d;
  d.items.push_back(PanelBox{{10, 10, 60, 40}, 17, 17, "Hi\r\nyo"});
  d.items.push_back(PanelSegment{100, 50, 180, 50, 0xDC9E00, 2, false});
  {
    QPainter painter(&image);
    PaintPanelDrawing(painter, d);
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(59, 39), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(60, 40), qRgb(40, 40, 40));  // right and bottom are outside
  EXPECT_EQ(image.pixel(12, 12), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(140, 50), qRgb(0, 158, 220));

  const PanelTextMeasure measure = PanelMeasureFor(QFont("Consolas", 10));
  const PanelTextSize one = measure("Obs: x"), two = measure("Obs: x\r\nFOV: -----");
  EXPECT_EQ(two.height, 2 * one.height);
  EXPECT_GT(two.width, one.width);
}

}  // namespace
