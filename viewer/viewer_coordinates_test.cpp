/*
 * Checks the coordinate maps, read-outs, captions and plate handling against worked values, and
 * the sky texts against Astropy. Many cases read a synthetic 1000 x 500 ramp whose pixel values
 * follow from their coordinates, so a read-out that names one pixel and samples its neighbour
 * shows a wrong ADU. The two Astropy tests gather their own lines and the script's arguments in
 * step, run one Python script over all of them and compare the whole output, so the order of both
 * lists must match. The tests share constants and helper functions but no mutable state.
 */
#include "viewer/viewer_coordinates.h"

#include <gtest/gtest.h>

#include "tests/simple_plate.h"

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_loader.h"
#include "tests/astropy_sky_text.h"
#include "tests/python_oracle.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::int32_t kWidth = 1000, kHeight = 500;

// One arcsecond per pixel, RA growing to the left, (10, 20) degrees at pixel (500, 250).
WCSSolution LinearPlate() {
  return varnu::test::SimplePlate(500.0, 250.0, 10.0, 20.0);
}

// Pixel (x, y) holds x + 3y.
std::vector<std::uint16_t> Ramp() {
  // The largest value is 999 + 3 * 499 = 2496, well within 16 bits. A step in x changes the value
  // by 1 and a step in y by 3, so an error of one pixel along either axis is visible.
  std::vector<std::uint16_t> pixels(std::size_t(kWidth) * kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x)
      pixels[std::size_t(y) * kWidth + x] = std::uint16_t(x + 3 * y);
  return pixels;
}

// The third setting, which the rotated cases further down set to 1, stays 0 here, so image and
// display differ by the flips alone.
DisplayTransform Flips(bool flipH, bool flipV) {
  return MakeDisplayTransform({std::uint8_t(flipH), std::uint8_t(flipV), 0, 0, 0, 0.0},
                              std::nullopt, kWidth, kHeight);
}

// Horizontally flipped, centre 300 is pixel 1000 - 300 - 1 = 699 with ADU 699 + 3 * 50 = 849.
// Vertically, 50 becomes 500 - 50 - 1 = 449 with ADU 300 + 3 * 449 = 1647. A centre outside the
// frame still prints its coordinates, with ADU 0.
TEST(ViewerCoordinates, CenterReadouts) {
  const std::vector<std::uint16_t> pixels = Ramp();
  struct Case {
    bool flipH, flipV;
    FramePixel centre;
    const char* text;
  } cases[] = {
      {false,
       false,
       {100, 50},
       "Pixel=(100, 50)\r\nRA=[ no wcs ]\r\nDE=[ no wcs ]\r\nADU=[250]\r\n"},
      {true,
       false,
       {300, 50},
       "Pixel=(699, 50)\r\nRA=[ no wcs ]\r\nDE=[ no wcs ]\r\nADU=[849]\r\n"},
      {false,
       true,
       {300, 50},
       "Pixel=(300, 449)\r\nRA=[ no wcs ]\r\nDE=[ no wcs ]\r\nADU=[1647]\r\n"},
      {false, false, {-5, 10}, "Pixel=(-5, 10)\r\nRA=[ no wcs ]\r\nDE=[ no wcs ]\r\nADU=[0]\r\n"},
  };
  for (const Case& c : cases) {
    const ReadoutSource source{Flips(c.flipH, c.flipV), pixels, nullptr};
    EXPECT_EQ(MakeCenterReadout(source, c.centre).text, c.text);
  }
}

// The flipped row mirrors the first: 1000 - 409 = 591. At zoom 64 a view of 200 spans 100 display
// pixels, so the left edge is 450 and cursor 11 adds 5.5. At zoom 16 it spans 400, the edge is 300
// - 500 + 400 = 200 and cursor 10 adds 20.
TEST(ViewerCoordinates, CursorToImage) {
  struct Case {
    bool flipH;
    ViewPlacement view;
    FramePixel cursor;
    PixelPosition image;
  } cases[] = {
      {false, {201, 100, 32, {500, 250}}, {10, 20}, {409.0, 220.0}},
      {true, {201, 100, 32, {500, 250}}, {10, 20}, {591.0, 220.0}},  // 399, not 399.5
      {false, {200, 100, 64, {500, 250}}, {11, 21}, {455.5, 235.5}},
      {false, {200, 100, 16, {400, 250}}, {10, 20}, {220.0, 190.0}},
  };
  for (const Case& c : cases) {
    const PixelPosition p = CursorToImage(Flips(c.flipH, false), c.view, c.cursor.x, c.cursor.y);
    EXPECT_DOUBLE_EQ(p.x, c.image.x) << c.view.zoom;
    EXPECT_DOUBLE_EQ(p.y, c.image.y) << c.view.zoom;
  }
}

// The view's corner is at (400, 200), so the cursor is over (410, 220), whose ramp value is 410 +
// 660 = 1070.
TEST(ViewerCoordinates, CursorReadouts) {
  const std::vector<std::uint16_t> pixels = Ramp();
  const ViewPlacement view{200, 100, 32, {500, 250}};
  EXPECT_EQ(MakeCursorReadout({Flips(false, false), pixels, nullptr}, view, 10, 20),
            "(410, 220) (missing WCS) adu=[1070]");
}

// A turned tangent plane of two arcseconds per pixel, read from FITS cards as a frame's would be.
std::string TurnedPlateCards() {
  using varnu::test::FitsCardText;
  // The CD terms hold scale and turn together: 5.0346e-4 and 2.3477e-4 combine to about 5.555e-4
  // degrees, two arcseconds, and their ratio 0.466 is the tangent of 25 degrees. FITS counts
  // pixels from 1, so CRPIX1 401.0 is the centre of the pixel with index 400.
  const std::vector<std::string> cards = varnu::test::ImageCards(
      16, kWidth, kHeight,
      {FitsCardText("CTYPE1", "'RA---TAN'"), FitsCardText("CTYPE2", "'DEC--TAN'"),
       FitsCardText("CRPIX1", "401.0"), FitsCardText("CRPIX2", "180.0"),
       FitsCardText("CRVAL1", "10.0"), FitsCardText("CRVAL2", "20.0"),
       FitsCardText("CD1_1", "-5.0346e-4"), FitsCardText("CD1_2", "2.3477e-4"),
       FitsCardText("CD2_1", "2.3477e-4"), FitsCardText("CD2_2", "5.0346e-4")});
  const std::vector<unsigned char> bytes = varnu::test::FitsHeaderBytes(cards);
  // Kept as a string so that the loader and the Python script can be given the same header.
  return {bytes.begin(), bytes.end()};
}

WCSSolution LoadedPlate(const std::string& cards) {
  FitsFile header;
  // The span has a fixed extent of one block, so cards must hold at least kFitsBlockSize bytes,
  // and only that first block is parsed.
  EXPECT_FALSE(header.ParseHeaderBlock(std::span<const unsigned char, kFitsBlockSize>(
      reinterpret_cast<const unsigned char*>(cards.data()), kFitsBlockSize)));
  WCSSolution plate;
  EXPECT_TRUE(LoadWCSFromHeader(plate, header));
  return plate;
}

// "(x, y) (RA, Dec)" of a read-out, its ADU checked against the ramp.
std::string PixelAndSky(const std::string& text) {
  // Starting adu at -1 makes a failed parse miss the ramp value below instead of passing as pixel
  // (0, 0) with ADU 0.
  int x = 0, y = 0, adu = -1;
  std::string sky;
  if (text.starts_with("Pixel=")) {
    const std::size_t ra = text.find("RA= "), de = text.find("DE="), end = text.find("\r\nADU");
    std::sscanf(text.c_str(), "Pixel=(%d, %d)", &x, &y);
    std::sscanf(text.c_str() + end, "\r\nADU=[%d]", &adu);
    // The 6 is the four characters of "RA= " plus the line break before "DE=". The search includes
    // the space, which is written only when there is a sky position, so this helper needs a
    // read-out made with a plate.
    sky = text.substr(ra + 4, de - ra - 6) + ", " + text.substr(de + 3, end - de - 3);
  } else {
    const std::size_t open = text.find(") (") + 3, close = text.find(") adu=");
    std::sscanf(text.c_str(), "(%d, %d)", &x, &y);
    std::sscanf(text.c_str() + close, ") adu=[%d]", &adu);
    sky = text.substr(open, close - open);
  }
  EXPECT_EQ(adu, x + 3 * y) << text;
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ") (" + sky + ")";
}

TEST(ViewerCoordinates, ReadoutsGiveTheSkyOfThePixelTheyShow) {
  const std::string cards = TurnedPlateCards();
  const WCSSolution plate = LoadedPlate(cards);
  const std::vector<std::uint16_t> pixels = Ramp();
  // A turn of 33 degrees generally gives fractional image positions. The sky of the position would
  // then differ visibly from the sky of the truncated pixel, which is what the read-out has to
  // show.
  const DisplayTransform turned =
      MakeDisplayTransform({0, 0, 1, 0, kRotateCustomAngle, 33.0}, std::nullopt, kWidth, kHeight);
  struct CentreCase {
    DisplayTransform transform;
    FramePixel centre;
  } centres[] = {{Flips(false, false), {500, 250}},
                 {Flips(true, false), {123, 77}},
                 {Flips(false, true), {640, 301}},
                 {Flips(true, true), {2, 498}},
                 {turned, {410, 260}}};
  struct CursorCase {
    DisplayTransform transform;
    ViewPlacement view;
    FramePixel cursor;
  } cursors[] = {{Flips(false, false), {200, 100, 32, {500, 250}}, {100, 50}},
                 {Flips(true, false), {201, 100, 64, {300, 120}}, {17, 93}},
                 {turned, {300, 200, 128, {520, 240}}, {151, 37}}};
  // The header is the first argument and pairs of x and y follow; the script steps through them by
  // two.
  std::vector<std::string> args = {cards};
  std::ostringstream ours;
  const auto add = [&](const std::string& text) {
    const std::string line = PixelAndSky(text);
    ours << line << "\n";
    // Astropy is asked about the pixel our text names, not the position it came from, so the
    // comparison ties the printed sky to the printed pixel.
    int x = 0, y = 0;
    std::sscanf(line.c_str(), "(%d, %d)", &x, &y);
    args.insert(args.end(), {std::to_string(x), std::to_string(y)});
  };
  for (const CentreCase& c : centres)
    add(MakeCenterReadout({c.transform, pixels, &plate}, c.centre).text);
  for (const CursorCase& c : cursors)
    add(MakeCursorReadout({c.transform, pixels, &plate}, c.view, c.cursor.x, c.cursor.y));

  // pixel_to_world counts from 0 with whole numbers at pixel centres, so integer arguments ask for
  // the same point as SkyOfPixel.
  const auto theirs = varnu::test::PythonOutput(
      varnu::test::kSkyTextImports + "\nfrom astropy.io import fits\nfrom astropy.wcs import WCS",
      varnu::test::kSkyTextScript + R"(
wcs = WCS(fits.Header.fromstring(sys.argv[1]))
v = sys.argv[2:]
for i in range(0, len(v), 2):
    sky = wcs.pixel_to_world(int(v[i]), int(v[i + 1]))
    print('(%s, %s) (%s)' % (v[i], v[i + 1], sexagesimal(sky.ra.deg, sky.dec.deg)))
)",
      args);
  if (!theirs) GTEST_SKIP() << "python3-astropy is not installed";
  EXPECT_EQ(ours.str(), *theirs);
}

// Rounding has to carry through every field: 359.99999 degrees is 23h 59m 59.9976s, which rounds
// up to 24h and wraps to zero. RA -10 is read as 350 degrees, or 23h 20m, and -0.5 keeps its minus
// sign although its degrees field is 00.
TEST(ViewerCoordinates, SexagesimalFields) {
  struct Case {
    double ra, dec;
    const char* text;
  } cases[] = {
      {359.99999, 0.0, "(0, 0) (00 00 00.00, +00 00 00.0) adu=[0]"},
      {-10.0, -0.5, "(0, 0) (23 20 00.00, -00 30 00.0) adu=[0]"},
      {10.0, 89.999999, "(0, 0) (00 40 00.00, +90 00 00.0) adu=[0]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorReadoutText({0, 0}, SkyPosition{c.ra, c.dec}, 0), c.text);
}

TEST(ViewerCoordinates, SexagesimalFieldsAgreeWithAstropy) {
  // The fixed seed repeats the same positions on each run of a build. RA deliberately runs past
  // both ends of 0 to 360 to exercise the wrap.
  std::mt19937 random(18);
  std::uniform_real_distribution<double> ra(-30.0, 390.0), dec(-90.0, 90.0);
  std::vector<std::string> args;
  std::ostringstream ours;
  for (int i = 0; i < 40; ++i) {
    const SkyPosition sky{ra(random), dec(random)};
    ours << CursorReadoutText({0, 0}, sky, 0) << "\n";
    char a[32], d[32];
    // Twelve decimals keep the script's input far closer to ours than the last digit shown in
    // either field.
    std::snprintf(a, sizeof a, "%.12f", sky.ra);
    std::snprintf(d, sizeof d, "%.12f", sky.dec);
    args.insert(args.end(), {a, d});
  }
  const auto theirs =
      varnu::test::PythonOutput(varnu::test::kSkyTextImports, varnu::test::kSkyTextScript + R"(
v = sys.argv[1:]
for i in range(0, len(v), 2):
    print('(0, 0) (%s) adu=[0]' % sexagesimal(float(v[i]), float(v[i + 1])))
)",
                                args);
  if (!theirs) GTEST_SKIP() << "python3-astropy is not installed";
  EXPECT_EQ(ours.str(), *theirs);
}

// Covers both ends of the table, then a value that is no power of two, zero, and the first power
// beyond the table.
TEST(ViewerCoordinates, ZoomCaptions) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "Zoom Factor (0.03125x)"}, {16, "Zoom Factor (0.5x)"}, {32, "Zoom Factor (1x)"},
      {1024, "Zoom Factor (32x)"},   {3, "Zoom Factor (?x)"},    {0, "Zoom Factor (?x)"},
      {2048, "Zoom Factor (?x)"}};
  for (auto [zoom, text] : cases) EXPECT_EQ(ZoomCaption(zoom), text) << zoom;
}

// 700.7 is cut to 700 before the flip, giving 1000 - 700 = 300; flipping first would give 299.3.
TEST(ViewerCoordinates, CentringTargets) {
  const WCSSolution plate = LinearPlate();
  const DisplayTransform flipped = Flips(true, false);
  const FramePixel onPixel = CenterOnPixelTarget(flipped, 700.7, 40.9);
  EXPECT_EQ(onPixel.x, 300);
  EXPECT_EQ(onPixel.y, 40);

  // The fractions .7 and .2 keep the round trip through the sky clear of a whole number, where a
  // tiny error could change the truncated pixel. 123.7 comes back as 123 and flips to 877.
  const SkyPosition sky = plate.PixelToSky(123.7, 45.2);
  const auto onSky = CenterOnSkyTarget(flipped, &plate, sky.ra, sky.dec);
  ASSERT_TRUE(onSky);
  EXPECT_EQ(onSky->x, 877);
  EXPECT_EQ(onSky->y, 45);
  EXPECT_FALSE(CenterOnSkyTarget(flipped, nullptr, sky.ra, sky.dec));
}

TEST(ViewerCoordinates, FrameValuesGrid) {
  std::vector<std::uint16_t> pixels(12);  // 4 x 3, (x, y) holds x + 10y + 1
  for (int i = 0; i < 12; ++i) pixels[i] = std::uint16_t(i % 4 + 10 * (i / 4) + 1);
  // Three columns about 0 start at -1, so the first row and the first column lie outside and read
  // 0. In the next check, two columns about x = 3 start at 2 and a single row stays on y = 2.
  EXPECT_EQ(FrameValuesGrid(pixels, 4, 3, {0, 0}, 3, 3),
            (std::vector<std::int32_t>{0, 0, 0, 0, 1, 2, 0, 11, 12}));
  EXPECT_EQ(FrameValuesGrid(pixels, 4, 3, {3, 2}, 2, 1), (std::vector<std::int32_t>{23, 24}));
}

// Requested flips vanish without a plate. The unrotated plain plate has north at -150 degrees; a
// custom angle of 40 moves it to -110, and rotating north up cancels it to 0.
TEST(ViewerCoordinates, DisplayOrientation) {
  const PlateOrientation plain{30.0, false}, mirrored{30.0, true};
  struct Case {
    TransformDisplaySettings settings;
    std::optional<PlateOrientation> plate;
    DisplayOrientation expected;
  } cases[] = {
      {{1, 1, 0, 0, 0, 0.0}, std::nullopt, {}},
      {{1, 0, 0, 0, 0, 0.0}, plain, {1, 0, 0, 1, 30.0, -150.0 * kDegree}},
      {{0, 1, 0, 0, 0, 0.0}, mirrored, {0, 1, 1, 1, 30.0, 150.0 * kDegree}},
      {{0, 0, 1, 0, kRotateNorthUp, 0.0}, plain, {0, 0, 0, 1, 30.0, 0.0}},
      {{0, 0, 1, 0, kRotateCustomAngle, 40.0}, plain, {0, 0, 0, 1, 30.0, -110.0 * kDegree}},
  };
  for (const Case& c : cases) {
    const DisplayOrientation o = GetDisplayOrientation(c.settings, c.plate);
    EXPECT_EQ(o.flipH, c.expected.flipH);
    EXPECT_EQ(o.flipV, c.expected.flipV);
    EXPECT_EQ(o.parity, c.expected.parity);
    EXPECT_EQ(o.hasWcs, c.expected.hasWcs);
    EXPECT_DOUBLE_EQ(o.rotation, c.expected.rotation);
    // The north-up case adds two angles that cancel, which may leave a rounding residue, hence the
    // tolerance.
    EXPECT_NEAR(o.north, c.expected.north, 1e-12) << c.expected.rotation;
  }
}

TEST(ViewerCoordinates, FirstFrameNeedsAPlateSolution) {
  EXPECT_FALSE(FirstFrameOrientation(nullptr));
  ImgFrame frame;
  frame.plateSolution() = LinearPlate();
  // The frame already holds a solution here, but it does not count until it is marked valid.
  EXPECT_FALSE(FirstFrameOrientation(&frame));
  EXPECT_EQ(FirstFramePlate(&frame), nullptr);
  frame.SetPlateSolutionValid(true);
  frame.UpdatePlateGeometry();
  const auto orientation = FirstFrameOrientation(&frame);
  ASSERT_TRUE(orientation);
  EXPECT_DOUBLE_EQ(orientation->rotation, frame.orientation());
  EXPECT_EQ(orientation->mirrored, frame.flipped());
  // Compares addresses: the caller gets the frame's own solution, not a copy.
  EXPECT_EQ(FirstFramePlate(&frame), &frame.plateSolution());
}

}  // namespace
