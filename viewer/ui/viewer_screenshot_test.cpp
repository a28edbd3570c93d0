// Pictures of the image viewer on a plate-solved star field in its display modes. Each picture
// is written to viewer_shots/ under the current folder and read back at the stars.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kSide = 128;
constexpr double kSky = 1000.0, kNoise = 8.0, kPeak = 6000.0, kStarSigma = 1.4;
struct Star {
  int x, y;
};
// The first star is the one measured: off the crosshair lines at every zoom and rotation here.
constexpr Star kStars[] = {{88, 40}, {36, 90}, {100, 104}};

std::vector<std::uint16_t> StarField() {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, kNoise);
  std::vector<std::uint16_t> pixels(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      double v = kSky + noise(random);
      for (const Star& s : kStars) {
        const double r2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
        v += kPeak * std::exp(-r2 / (2.0 * kStarSigma * kStarSigma));
      }
      pixels[std::size_t(y) * kSide + x] = static_cast<std::uint16_t>(std::lround(v));
    }
  return pixels;
}

// The white pixels of a picture near a point: how many, and where their centre lies.
struct Blob {
  int count = 0;
  double x = 0.0, y = 0.0;
};

Blob WhiteNear(const QImage& image, double cx, double cy, int radius) {
  Blob b;
  for (int y = int(cy) - radius; y <= int(cy) + radius; ++y)
    for (int x = int(cx) - radius; x <= int(cx) + radius; ++x) {
      if (!image.rect().contains(x, y)) continue;
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 250 || qGreen(p) < 250 || qBlue(p) < 250) continue;
      ++b.count;
      b.x += x;
      b.y += y;
    }
  if (b.count > 0) b.x /= b.count, b.y /= b.count;
  return b;
}

bool Grey(QRgb p) {
  return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
}

// The field written as a FITS file with its plate solution, loaded as the run's one frame, and
// the viewer opened on it.
struct ShotViewer {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};
  std::unique_ptr<CImgViewerDlg> dlg;

  ShotViewer() {
    const auto paths = WriteFitsFrames(dir.str(), StarField(), {1, kSide}, true);
    EXPECT_TRUE(device.Init(std::uint64_t(kSide) * kSide * 2, 1, kSide, kSide, true));
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    EXPECT_EQ(frame->LoadFits(paths[0], 0), ImgFrame::kLoaded);
    EXPECT_TRUE(frame->LoadPlateSolution());
    main.runFrames.push_back(std::move(frame));
    dlg = std::make_unique<CImgViewerDlg>(&main, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
  }
  ~ShotViewer() {
    dlg.reset();
    main.runFrames.clear();
  }

  // The view as its widget paints it, saved as viewer_shots/<name>.png.
  QImage Shot(const std::string& name) {
    dlg->View().Redraw();
    const QImage image = dlg->View().GetWidget()->grab().toImage();
    std::filesystem::create_directories("viewer_shots");
    EXPECT_TRUE(image.save(QString::fromStdString("viewer_shots/" + name + ".png")));
    return image;
  }
  // Where a display pixel lands in the view at zoom factor s about the frame's centre.
  QPointF ViewPoint(double x, double y, double s) const {
    const CImgViewCtrl& v = dlg->View();
    return {v.ViewWidth() / 2 + (x - kSide / 2) * s, v.ViewHeight() / 2 + (y - kSide / 2) * s};
  }
};

TEST(ViewerScreenshotUiTest, NormalViewShowsTheStarWhiteOnADarkerSky) {
  ShotViewer v;
  const QImage shot = v.Shot("normal");
  EXPECT_TRUE(v.dlg->GetWidget()->grab().save("viewer_shots/window.png"));  // to look at
  ASSERT_EQ(shot.width(), v.dlg->View().ViewWidth());
  const QPointF star = v.ViewPoint(kStars[0].x, kStars[0].y, 1.0);
  const Blob blob = WhiteNear(shot, star.x(), star.y(), 8);
  EXPECT_GE(blob.count, 9);
  EXPECT_NEAR(blob.x, star.x(), 1.0);
  EXPECT_NEAR(blob.y, star.y(), 1.0);
  // A patch of sky between the stars.
  const QPointF sky = v.ViewPoint(44, 76, 1.0);
  double sum = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QRgb p = shot.pixel(int(sky.x()) + dx, int(sky.y()) + dy);
      EXPECT_TRUE(Grey(p));
      sum += qGray(p);
    }
  EXPECT_LT(sum / 25, 170.0);
  EXPECT_GT(sum / 25, 30.0);  // the sky is mapped, not cut to black
}

TEST(ViewerScreenshotUiTest, FalseColourPaintsSkyAndStarInColours) {
  ShotViewer v;
  v.dlg->settings.falseColor = 1;
  const QImage shot = v.Shot("false_colour");
  const QPointF star = v.ViewPoint(kStars[0].x, kStars[0].y, 1.0);
  const QPointF sky = v.ViewPoint(44, 76, 1.0);
  const QRgb starPixel = shot.pixel(star.toPoint()), skyPixel = shot.pixel(sky.toPoint());
  EXPECT_FALSE(Grey(starPixel)) << std::hex << starPixel;
  EXPECT_FALSE(Grey(skyPixel)) << std::hex << skyPixel;
  EXPECT_NE(starPixel, skyPixel);
}

TEST(ViewerScreenshotUiTest, ZoomedViewSpreadsTheStarOverMorePixels) {
  ShotViewer v;
  const Blob plain = WhiteNear(v.Shot("normal"), v.ViewPoint(kStars[0].x, kStars[0].y, 1).x(),
                               v.ViewPoint(kStars[0].x, kStars[0].y, 1).y(), 8);
  v.dlg->SetZoomPosition(7);
  ASSERT_EQ(v.dlg->settings.zoom, 128);
  const QImage shot = v.Shot("zoomed");
  const QPointF star = v.ViewPoint(kStars[0].x + 0.5, kStars[0].y + 0.5, 4.0);
  const Blob zoomed = WhiteNear(shot, star.x(), star.y(), 40);
  EXPECT_GT(zoomed.count, 10 * plain.count);
  EXPECT_NEAR(zoomed.x, star.x(), 5.0);
  EXPECT_NEAR(zoomed.y, star.y(), 5.0);
}

TEST(ViewerScreenshotUiTest, RotatedViewTurnsTheStarAboutTheFrameCentre) {
  ShotViewer v;
  TransformDisplaySettings turn;
  turn.rotate = 1;
  turn.rotationMode = kRotateCustomAngle;
  turn.customAngle = 30.0;
  v.dlg->transformSettings = turn;
  const QImage shot = v.Shot("rotated");
  // A turn by 30 degrees clockwise on the screen: (24, 24 up) goes to (32.8, 8.8 up).
  const double a = 30.0 * std::numbers::pi / 180.0;
  const double dx = kStars[0].x - kSide / 2, dy = kSide / 2 - kStars[0].y;
  const QPointF star = v.ViewPoint(kSide / 2 + dx * std::cos(a) + dy * std::sin(a),
                                   kSide / 2 - (dy * std::cos(a) - dx * std::sin(a)), 1.0);
  const Blob blob = WhiteNear(shot, star.x(), star.y(), 8);
  EXPECT_GE(blob.count, 9);
  EXPECT_NEAR(blob.x, star.x(), 1.5);
  EXPECT_NEAR(blob.y, star.y(), 1.5);
  const QPointF unturned = v.ViewPoint(kStars[0].x, kStars[0].y, 1.0);
  EXPECT_EQ(WhiteNear(shot, unturned.x(), unturned.y(), 1).count, 0);
}

}  // namespace
