// "North up" on a turned plate solution of either parity: two stars put two arcminutes north and
// east of the view centre by astropy land above and left of the centre, and the sky point at the
// centre stays where it was.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "improc/thread_random.h"
#include "shell/skyloom_dlg.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using varnu::test::FitsCardText;

constexpr int kSide = 128;
constexpr double kScaleArcsec = 4.0, kOffsetArcmin = 2.0;
constexpr double kOffsetPixels = kOffsetArcmin * 60.0 / kScaleArcsec;
constexpr int kCentreX = 70, kCentreY = 56;  // off the frame's middle, where turning moves most

struct Plate {
  const char* name;
  double cd[4];  // CD1_1, CD1_2, CD2_1, CD2_2 of 4"/px turned by 35 degrees
};
// East to the left of north as FITS shows it (negative determinant), and the mirror image.
constexpr Plate kPlates[] = {{"usual", {-9.1016e-4, 6.3730e-4, 6.3730e-4, 9.1016e-4}},
                             {"mirrored", {9.1016e-4, 6.3730e-4, -6.3730e-4, 9.1016e-4}}};

std::vector<std::string> PlateCards(const Plate& p) {
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", v);
    return std::string(text);
  };
  return {FitsCardText("CTYPE1", "'RA---TAN'"),   FitsCardText("CTYPE2", "'DEC--TAN'"),
          FitsCardText("CRPIX1", "60.5"),         FitsCardText("CRPIX2", "70.5"),
          FitsCardText("CRVAL1", "150.0"),        FitsCardText("CRVAL2", "30.0"),
          FitsCardText("CD1_1", number(p.cd[0])), FitsCardText("CD1_2", number(p.cd[1])),
          FitsCardText("CD2_1", number(p.cd[2])), FitsCardText("CD2_2", number(p.cd[3]))};
}

std::string HeaderText(const std::vector<std::string>& cards) {
  const std::vector<unsigned char> bytes =
      varnu::test::FitsHeaderBytes(varnu::test::ImageCards(16, kSide, kSide, cards));
  return {bytes.begin(), bytes.end()};
}

struct PixelPoint {
  double x = 0.0, y = 0.0;  // astropy's pixel coordinates: the first pixel's centre at 0
};

// astropy's sky at the centre pixel and the pixels two arcminutes north and east of it.
struct Marks {
  SkyPosition centre;
  PixelPoint north, east;
};

std::optional<Marks> AstropyMarks(const std::string& header) {
  const auto out = varnu::test::PythonOutput(
      "import sys\nimport astropy.units as u\nfrom astropy.io import fits\n"
      "from astropy.wcs import WCS",
      R"(
wcs = WCS(fits.Header.fromstring(sys.argv[1]))
centre = wcs.pixel_to_world(int(sys.argv[2]), int(sys.argv[3]))
print('%.10f %.10f' % (centre.ra.deg, centre.dec.deg))
for angle in (0, 90):
    mark = centre.directional_offset_by(angle * u.deg, float(sys.argv[4]) * u.arcmin)
    x, y = wcs.world_to_pixel(mark)
    print('%.6f %.6f' % (x, y))
)",
      {header, std::to_string(kCentreX), std::to_string(kCentreY), std::to_string(kOffsetArcmin)});
  if (!out) return std::nullopt;
  Marks m;
  std::istringstream in(*out);
  in >> m.centre.ra >> m.centre.dec >> m.north.x >> m.north.y >> m.east.x >> m.east.y;
  return m;
}

// Sky with a little noise and one star at a point.
std::vector<std::int16_t> StarAt(PixelPoint star, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 8.0);
  std::vector<std::int16_t> samples(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double r2 = (x - star.x) * (x - star.x) + (y - star.y) * (y - star.y);
      const double v = 1000.0 + noise(random) + 6000.0 * std::exp(-r2 / (2.0 * 1.4 * 1.4));
      samples[std::size_t(y) * kSide + x] = static_cast<std::int16_t>(std::lround(v) - 32768);
    }
  return samples;
}

// The centre of the white pixels within radius of a view point.
std::optional<QPointF> WhiteCentre(const QImage& image, QPointF at, int radius) {
  int count = 0;
  double sx = 0.0, sy = 0.0;
  for (int y = int(at.y()) - radius; y <= int(at.y()) + radius; ++y)
    for (int x = int(at.x()) - radius; x <= int(at.x()) + radius; ++x) {
      if (!image.rect().contains(x, y)) continue;
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 250 || qGreen(p) < 250 || qBlue(p) < 250) continue;
      ++count;
      sx += x + 0.5;  // a view pixel covers [x, x + 1)
      sy += y + 0.5;
    }
  if (count < 5) return std::nullopt;
  return QPointF(sx / count, sy / count);
}

// Frame 0 carries the north star, frame 1 the east star; the viewer is centred on the centre
// pixel without a crosshair.
struct NorthUpViewer {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};
  std::unique_ptr<CImgViewerDlg> dlg;

  NorthUpViewer(const std::vector<std::string>& cards, const Marks& marks) {
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, true));
    const PixelPoint stars[] = {marks.north, marks.east};
    for (int k = 0; k < 2; ++k) {
      std::vector<std::string> more = {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                                       FitsCardText("DATE-OBS", "'2024-03-01T02:00:00'"),
                                       FitsCardText("EXPTIME", "60.0")};
      more.insert(more.end(), cards.begin(), cards.end());
      std::vector<unsigned char> bytes =
          varnu::test::FitsHeaderBytes(varnu::test::ImageCards(16, kSide, kSide, more));
      varnu::test::Append(bytes, varnu::test::FitsDataBytes(StarAt(stars[k], 5 + k)));
      const std::string path = dir.str() + "/star" + std::to_string(k) + ".fits";
      varnu::test::WriteFileBytes(path, bytes);
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(path, k), ImgFrame::kLoaded);
      EXPECT_TRUE(frame->LoadPlateSolution());
      main.runFrames.push_back(std::move(frame));
    }
    dlg = std::make_unique<CImgViewerDlg>(&main, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
    dlg->settings.crosshair = 0;
    dlg->CenterOnPixel(kCentreX, kCentreY);
  }
  ~NorthUpViewer() {
    dlg.reset();
    main.runFrames.clear();
  }

  // The sky position of the crosshair information box.
  SkyPosition CentreSky() const {
    const std::string text = dlg->GetDlgItemText(kCrosshairInfo);
    int h = 0, m = 0, d = 0, dm = 0;
    double s = 0.0, ds = 0.0;
    char sign = '+';
    const std::size_t ra = text.find("RA= ");
    EXPECT_EQ(std::sscanf(text.c_str() + ra, "RA= %d %d %lf\r\nDE=%c%d %d %lf", &h, &m, &s, &sign,
                          &d, &dm, &ds),
              7)
        << text;
    const double dec = d + dm / 60.0 + ds / 3600.0;
    return {(h + m / 60.0 + s / 3600.0) * 15.0, sign == '-' ? -dec : dec};
  }
  QImage ShotOfFrame(int index) {
    dlg->ShowFrame(index);
    dlg->View().Redraw();
    return dlg->View().GetWidget()->grab().toImage();
  }
  QPointF ViewCentre() const {
    return QPointF(dlg->View().ViewWidth() / 2.0, dlg->View().ViewHeight() / 2.0);
  }
};

TEST(ImgViewerNorthUpUiTest, NorthIsUpEastIsLeftAndTheCentreStays) {
  // The display levels come from random samples: the same draws whatever tests ran before.
  ThreadRandom::Seed(1);
  for (const Plate& plate : kPlates) {
    SCOPED_TRACE(plate.name);
    const std::vector<std::string> cards = PlateCards(plate);
    const std::optional<Marks> marks = AstropyMarks(HeaderText(cards));
    if (!marks) GTEST_SKIP() << "python3-astropy is not installed";
    NorthUpViewer v(cards, *marks);

    const SkyPosition before = v.CentreSky();
    EXPECT_LT(AngularSeparationArcsec(before.ra, before.dec, marks->centre.ra, marks->centre.dec),
              0.3 * kScaleArcsec);
    TransformDisplaySettings northUp;
    northUp.rotate = 1;
    northUp.rotationMode = kRotateNorthUp;
    v.dlg->ApplyTransformSettings(northUp);
    const SkyPosition after = v.CentreSky();
    EXPECT_LT(AngularSeparationArcsec(before.ra, before.dec, after.ra, after.dec),
              1.5 * kScaleArcsec);

    const QPointF centre = v.ViewCentre();
    const auto north = WhiteCentre(v.ShotOfFrame(0), centre, 45);
    const auto east = WhiteCentre(v.ShotOfFrame(1), centre, 45);
    ASSERT_TRUE(north && east);
    EXPECT_NEAR(north->x(), centre.x(), 1.5);
    EXPECT_NEAR(north->y(), centre.y() - kOffsetPixels, 1.5);
    EXPECT_NEAR(east->x(), centre.x() - kOffsetPixels, 1.5);
    EXPECT_NEAR(east->y(), centre.y(), 1.5);
  }
}

}  // namespace
