#include "viewer/ui/view_overlay_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr QRgb kGrey = 0xFF404040;

QImage Paint(const ViewOverlayInputs& in, const std::vector<KnownObjectLabel>* labels = nullptr) {
  QImage image(in.view.viewWidth, in.view.viewHeight, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter painter(&image);
  if (labels)
    DrawKnownObjectLabels(painter, in, *labels);
  else
    DrawViewOverlays(painter, in);
  return image;
}

ViewOverlayInputs Inputs() {
  ViewOverlayInputs in;
  in.viewer.crosshair = 1;
  in.view = {32, 50, 50, 200, 200};
  in.frameWidth = in.frameHeight = 100;
  return in;
}

TEST(ViewOverlayPainterUiTest, BufferOverlaysLandOnTheirPixelsOverTheImage) {
  ViewOverlayInputs in = Inputs();
  in.markerSettings.marker1Style = kMarkerSquare;
  in.markerSettings.markerRadius = 5;
  in.markers[0] = {true, 20.0, 30.0, 0, 0};
  const QImage image = Paint(in);
  EXPECT_EQ(image.pixel(100, 3), 0xFFFF0000u);  // crosshair
  EXPECT_EQ(image.pixel(3, 100), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(65, 80), 0xFF80FF00u);  // marker outline, left edge
  EXPECT_EQ(image.pixel(70, 80), kGrey);        // its inside
  EXPECT_EQ(image.pixel(101, 3), kGrey);
}

TEST(ViewOverlayPainterUiTest, ApertureRingsReplaceTheCrosshair) {
  ViewOverlayInputs in = Inputs();
  in.aperture = ApertureShape{10.0, 10.0, 0.0, 5.0, 10.0, kCircularAperture};
  const QImage image = Paint(in);
  EXPECT_EQ(image.pixel(100, 3), kGrey);
  // Rings of radius 10, 15 and 25 around the middle of the centre pixel.
  for (int r : {10, 15, 25}) {
    const QColor c = image.pixelColor(100, 100 - r);
    EXPECT_GT(c.red(), 200) << r;
    EXPECT_LT(c.green(), 60) << r;
  }
  EXPECT_EQ(image.pixel(100, 100 - 20), kGrey);
  EXPECT_EQ(image.pixel(100, 100), kGrey);
}

TEST(ViewOverlayPainterUiTest, LabelsOnlyWithAnOptionOn) {
  ViewOverlayInputs in = Inputs();
  const std::vector<KnownObjectLabel> labels = {{"Ceres", 8.0, 0.1, 1.0, 90.0, 40, 60}};
  const auto whiteNear = [](const QImage& image) {
    for (int y = 55; y < 80; ++y)
      for (int x = 48; x < 120; ++x)
        if (image.pixel(x, y) == 0xFFFFFFFFu) return true;
    return false;
  };
  EXPECT_FALSE(whiteNear(Paint(in, &labels)));
  in.labelOptions = KnownObjectLabelOptions{};
  EXPECT_FALSE(whiteNear(Paint(in, &labels)));
  in.labelOptions->name = true;
  in.labelOptions->offset = 10;
  const QImage image = Paint(in, &labels);
  EXPECT_TRUE(whiteNear(image));
  EXPECT_EQ(image.pixel(45, 58), kGrey);  // left of the offset
}

}  // namespace
