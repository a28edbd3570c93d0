/*
 * Checks the layout by drawing into a list and reading back texts, rectangles and segment ends. A
 * fixed-width text measure and an 800 x 600 surface turn the expected pixels into plain
 * arithmetic. Helpers filter the drawing by kind of item but keep its order, so the tests find a
 * box or an arrow by its index. Several tests fill the record directly; the fixture writes a small
 * FITS file with a plate solution for those that need a frame's centre and time.
 */
#include "viewer/viewer_info_panels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "reports/observatory.h"
#include "tests/test_support.h"
#include "viewer/overlay_settings.h"

namespace {

using varnu::test::FitsCardText;

// 8 pixels a character, 16 a line.
PanelTextSize Measure(std::string_view text) {
  // Starts at one line, so an empty text still measures 16 pixels high and 0 wide.
  int lines = 1, widest = 0, current = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At the last character substr returns a single character, which cannot equal the pair, so the
    // scan needs no bounds test. The extra increment steps over the second character of the line
    // end.
    if (text.substr(i, 2) == "\r\n") {
      ++lines;
      current = 0;
      ++i;
      continue;
    }
    widest = std::max(widest, ++current);
  }
  return {widest * 8, lines * 16};
}

constexpr int kWidth = 800, kHeight = 600;

// Copies the boxes in drawing order: observer, compass, Sun vector, object, track, observation,
// with those switched off left out. The tests index the result by that order.
std::vector<PanelBox> Boxes(const PanelDrawing& d) {
  std::vector<PanelBox> boxes;
  for (const PanelItem& item : d.items)
    if (const auto* b = std::get_if<PanelBox>(&item)) boxes.push_back(*b);
  return boxes;
}

// For a compass the order is north, east, then the two vector arrows if drawn; a Sun vector adds
// its shaft and two head strokes after them.
std::vector<PanelSegment> Segments(const PanelDrawing& d) {
  std::vector<PanelSegment> segments;
  for (const PanelItem& item : d.items)
    if (const auto* s = std::get_if<PanelSegment>(&item)) segments.push_back(*s);
  return segments;
}

std::vector<PanelLabel> Labels(const PanelDrawing& d) {
  std::vector<PanelLabel> labels;
  for (const PanelItem& item : d.items)
    if (const auto* l = std::get_if<PanelLabel>(&item)) labels.push_back(*l);
  return labels;
}

// Only the boxes named by the test are drawn.
OverlaySettings NoBoxes() {
  OverlaySettings o;
  o.showTrackBox = o.showObservationBox = o.showObserverBox = o.showCompass = 0;
  o.showSunVector = 0;
  // Every bit of the low byte except bit 1 is set, so the line choices are on while the object box
  // itself stays off. The flag values in ObjectInfoBoxLinesByFlags all have bit 1 set to bring it
  // back.
  o.objectInfoFlags = 0xFD;
  o.magnifier = kMagnifierNone;
  return o;
}

// The defaults stand for no blink, no loaded frame and no viewer window. The record is passed by
// reference because Draw stores results in it.
PanelDrawing DrawWith(ViewerInfoPanels& panels, const OverlaySettings& o, int blinkCount = -1,
                      int blinkIndex = -1, const PanelContext& context = {}) {
  return panels.Draw(Measure, kWidth, kHeight, blinkCount, blinkIndex, o, context);
}

// First both boxes with some lines off, then the choice of label for several blink states, and
// last the flag that hides both boxes.
TEST(ViewerInfoPanelsTest, TrackAndObservationBoxesFollowTogglesAndTheBlinkedStack) {
  ViewerInfoPanels panels;
  panels.stackInfoValid = 1;
  panels.permId = "433";
  panels.provId = "A898 PA";
  panels.speedText = "1.25\"/min";
  panels.stackLabels = {{"2024-01-01", "01 00 00", "+10 00 00", "15.2 R", "60 s"},
                        {"2024-01-02", "02 00 00", "+20 00 00", "15.4 R", "90 s"}};
  OverlaySettings o = NoBoxes();
  o.showTrackBox = o.showObservationBox = 1;
  o.trackTrkSub = 0;
  o.obsRa = o.obsDec = o.obsMagnitude = 0;
  std::vector<PanelBox> boxes = Boxes(DrawWith(panels, o));
  ASSERT_EQ(boxes.size(), 2u);
  // paText was left empty, yet its line is there: the switch decides, not the value. The TrkSub
  // line is missing because its switch is off.
  EXPECT_EQ(boxes[0].text, "PermID: 433\r\nProvID: A898 PA\r\n Speed: 1.25\"/min\r\n    PA: ");
  // The speed line is the widest with 17 characters, and there are 4 lines; 14 is the inset of 7
  // on both sides.
  EXPECT_EQ(boxes[0].frame, (PanelRect{0, 0, 17 * 8 + 14, 4 * 16 + 14}));
  EXPECT_EQ(boxes[0].textLeft, 7);
  EXPECT_EQ(boxes[1].text, "Date: 2024-01-02\r\n Exp: 90 s");  // the last stack's
  EXPECT_EQ(boxes[1].frame.right, kWidth);
  EXPECT_EQ(boxes[1].frame.top, 0);

  // Pairs a blink state with a number of labels. The last two rows have an index past the end, and
  // an index without a blink count.
  struct Case {
    int blinkCount, blinkIndex;
    std::size_t labels;
    const char* date;  // null: no observation box
  } cases[] = {
      {-1, -1, 0, nullptr},  // no labels, no blink
      {3, 1, 2, nullptr},    // three blinked frames, two labels
      {2, 0, 2, "Date: 2024-01-01"},
      {2, 2, 2, nullptr},
      {-1, 0, 2, nullptr},
  };
  // With the track box off, any box that remains must be the observation box; with the exposure
  // off too, its text is the date line alone.
  o.showTrackBox = 0;
  o.obsExposure = 0;
  for (const Case& c : cases) {
    ViewerInfoPanels p = panels;
    // Works on a copy, since a row may cut the labels to none while later rows need both again.
    p.stackLabels.resize(c.labels);
    boxes = Boxes(DrawWith(p, o, c.blinkCount, c.blinkIndex));
    ASSERT_EQ(boxes.size(), c.date ? 1u : 0u) << c.blinkCount << " " << c.blinkIndex;
    if (c.date) {
      EXPECT_EQ(boxes[0].text, c.date);
    }
  }
  panels.stackInfoValid = 0;
  EXPECT_TRUE(DrawWith(panels, o).items.empty());
}

// The people lines come from the report persons, the station and telescope lines from the
// active observatory; nothing of the site without one.
TEST(ViewerInfoPanelsTest, ObserverBoxShowsThePersonsAndTheActiveObservatory) {
  Observatory site;
  site.mpcCode = "K26";
  site.aperture = 0.4;
  site.focalRatio = "f/5.0";
  site.telescopeDesign = "0.35-m f/7.0 Ritchey-Chretien";
  // Without an aperture the expected telescope text is the design string as it stands; with one,
  // the aperture and focal ratio take the place of the figures in it.
  Observatory bare = site;
  bare.aperture = 0.0;
  // The two lengths on either side of the limit: 30 characters stay whole, 31 get the dots.
  const std::string thirty(30, 'n'), thirtyOne(31, 'n');
  struct Case {
    std::string observers, measurers;
    const Observatory* observatory;
    std::string text;
  };
  // The rows also cover both kinds of line end, "\r\n" and a bare "\n", and a null observatory,
  // which leaves the Stn and Tel labels with nothing after them.
  const Case cases[] = {
      {"A. Obs, B. Obs", "C. Mea", &site,
       "Obs: A. Obs, B. Obs\r\nMsr: C. Mea\r\nStn: K26\r\n"
       "Tel: 0.40-m f/5.0 Ritchey-Chretien"},
      {"A. Obs\r\nsecond line", "C. Mea\nmore", &bare,
       "Obs: A. Obs\r\nMsr: C. Mea\r\nStn: K26\r\nTel: 0.35-m f/7.0 Ritchey-Chretien"},
      {thirty, thirtyOne, nullptr,
       "Obs: " + thirty + "\r\nMsr: " + thirtyOne + "...\r\nStn: \r\nTel: "},
  };
  OverlaySettings o = NoBoxes();
  o.showObserverBox = 1;
  // Turns off the four lines that SetObserverTexts does not fill.
  o.observerPlateScale = o.observerFovCurrent = o.observerFovCamera = o.observerOrientation = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ViewerInfoPanels panels;
    panels.SetObserverTexts(c.observers, c.measurers, c.observatory);
    const std::vector<PanelBox> boxes = Boxes(DrawWith(panels, o));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

TEST(ViewerInfoPanelsTest, ObjectInfoBoxLinesByFlags) {
  ViewerInfoPanels panels;
  OverlaySettings o = NoBoxes();
  o.objectInfoFlags = 0x03;
  std::vector<PanelBox> boxes = Boxes(DrawWith(panels, o));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "---");
  // Three characters make 24 + 14 = 38 pixels across, and one line makes 16 + 14 = 30 down, half
  // of it on either side of the middle height 300.
  EXPECT_EQ(boxes[0].frame, (PanelRect{kWidth - 38, 300 - 15, kWidth, 300 + 15}));

  panels.ephemerisValid = 1;
  panels.speed = 2.5;
  panels.positionAngle = 271.26;
  panels.earthDistance = 0.5;
  panels.sunDistance = 1.4;
  struct Case {
    std::uint32_t flags;
    double psAng;
    std::optional<double> afrho;
    const char* text;  // null: no box
  } cases[] = {
      {0x02, 0, std::nullopt, nullptr},
      {0x42, 0, std::nullopt, "Speed: 2.50\"/min\r\n   PA: 271.3 deg"},
      {0x82, 0, std::nullopt, nullptr},  // PsAng lines only for a non-zero vector
      {0x82, 12.5, std::nullopt, "PsAng: 12.5 deg\r\nPsAMV: 0.0 deg"},
      {0x12, 0, 1234.4, "Earth: 0.500 AU\r\n  Sun: 1.400 AU\r\nAfrho: 1234 cm\r\n  (at 10,000 km)"},
  };
  // psAng is set anew for each row, while psAmv stays 0; the row with 12.5 therefore shows that
  // one vector that is not 0 brings both lines.
  for (const Case& c : cases) {
    o.objectInfoFlags = c.flags;
    panels.psAng = c.psAng;
    PanelContext context;
    context.afrho = c.afrho;
    boxes = Boxes(DrawWith(panels, o, -1, -1, context));
    ASSERT_EQ(boxes.size(), c.text ? 1u : 0u) << c.flags;
    if (c.text) {
      EXPECT_EQ(boxes[0].text, c.text);
    }
  }
}

TEST(ViewerInfoPanelsTest, KeyHelpOfThe3dViewAtTheBottomRight) {
  ViewerInfoPanels panels;
  panels.level3d = 2.3;
  panels.fps3d = 60;
  PanelDrawing d;
  // DrawKeyHelp3d is called directly, so the layout is filled here by hand; margin, insets and
  // nextTop keep their defaults.
  PanelLayout layout{Measure, &d};
  layout.width = kWidth;
  layout.height = kHeight;
  panels.DrawKeyHelp3d(layout, OverlaySettings{});
  const std::vector<PanelBox> boxes = Boxes(d);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            " Pan: WASD\r\n  Up: Space\r\nDown: Shift\r\nFast: RMouse\r\nSize: T\r\nLvls: QE\r\n"
            " Lvl: 2.3\r\n FPS: 60");
  // "Fast: RMouse" is the widest line with 12 characters, and there are 8 lines, so the box is 110
  // x 142 and ends at the surface's corner.
  EXPECT_EQ(boxes[0].frame,
            (PanelRect{kWidth - 12 * 8 - 14, kHeight - 8 * 16 - 14, kWidth, kHeight}));
}

TEST(ViewerInfoPanelsTest, ElongationFromTheThreeDistances) {
  // Distances 1, 1 and the root of 2 form a right angle at the Earth.
  EXPECT_NEAR(ElongationDegrees(1, 1, 1.414214), 90.0, 1e-4);
  EXPECT_EQ(ElongationDegrees(1, 1, 0), 0.0);     // cosine exactly 1
  // The quotient here is about 1 / 2e-9 = 5e8, far above 1, so this passes only through the early
  // return and not through acos.
  EXPECT_EQ(ElongationDegrees(1, 1e-9, 0), 0.0);  // rounded beyond 1
  EXPECT_EQ(ElongationDegrees(1, 0.5, 1.5), 180.0);
}

// Three parts: the direction of the two main arrows under mirroring and flips, the extra arrows
// with their pens, and the dashes shown without a plate solution.
TEST(ViewerInfoPanelsTest, CompassArrowsFollowParityFlipsAndTheVectors) {
  ViewerInfoPanels panels;
  panels.wcsAvailable = 1;
  OverlaySettings o = NoBoxes();
  o.showCompass = 1;
  o.compassPosition = 1;
  struct Case {
    bool mirrored, flipX, flipY;
    // Mirroring and a horizontal flip both move east to the other side, so in the last row they
    // cancel for east, while the vertical flip turns north down.
    int eastSide, northSide;  // sign of the east end's x and the north end's y from the centre
  } cases[] = {{false, false, false, -1, -1},
               {true, false, false, 1, -1},
               {false, true, false, 1, -1},
               {true, true, true, -1, 1}};
  for (const Case& c : cases) {
    panels.compassMirrored = c.mirrored;
    panels.compassFlipX = c.flipX;
    panels.compassFlipY = c.flipY;
    const PanelDrawing d = DrawWith(panels, o);
    const std::vector<PanelSegment> s = Segments(d);
    ASSERT_EQ(s.size(), 2u);
    // Exact comparison works because the ends are rounded to whole pixels before the flips and the
    // figure is moved by whole pixels: an upright north arrow differs by exactly -42.
    EXPECT_EQ((s[0].y2 - s[0].y1) / 42, c.northSide);
    EXPECT_EQ((s[1].x2 - s[1].x1) / 42, c.eastSide);
    const std::vector<PanelBox> boxes = Boxes(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].frame.bottom, kHeight);
    // Left plus right equals the width when the margins on both sides are the same; here the first
    // case gives 369 + 431 = 800.
    EXPECT_EQ(boxes[0].frame.left + boxes[0].frame.right, kWidth);  // centred
    const std::vector<PanelLabel> labels = Labels(d);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "N");
    // The label moves with its arrow, so its middle must still be the arrow's end after the box is
    // placed.
    EXPECT_EQ((labels[0].rect.left + labels[0].rect.right) / 2, s[0].x2);
  }

  // In order: no vectors, vectors turned off by compassArrows, one angle that is not 0 giving both
  // arrows, and both arrows without anti-aliasing, where white one-pixel lines are expected.
  struct Vectors {
    double psAng, psAmv;
    int arrows;
    bool antiAliased;
    std::size_t segments;
  } vectors[] = {
      {0, 0, 0, true, 2}, {30, 0, 1, true, 2}, {30, 0, 0, true, 4}, {30, 10, 0, false, 4}};
  // A new record drops the mirroring and flips left by the loop above, which would change the
  // direction tested below.
  panels = ViewerInfoPanels{};
  panels.wcsAvailable = 1;
  for (const Vectors& v : vectors) {
    panels.psAng = v.psAng;
    panels.psAmv = v.psAmv;
    panels.antiAliased = v.antiAliased;
    o.compassArrows = v.arrows;
    const std::vector<PanelSegment> s = Segments(DrawWith(panels, o));
    ASSERT_EQ(s.size(), v.segments);
    if (v.segments < 4) continue;
    EXPECT_EQ(s[2].colour, v.antiAliased ? 0xDC9E00u : 0xFFFFFFu);
    EXPECT_EQ(s[3].colour, v.antiAliased ? 0x3CEAFFu : 0xFFFFFFu);
    EXPECT_EQ(s[2].penWidth, v.antiAliased ? 2 : 1);
    // At 30 degrees from north, counter-clockwise without mirroring.
    EXPECT_NEAR(s[2].x2 - s[2].x1, std::round(-37.8 * std::sin(30 * std::numbers::pi / 180)), 1e-9);
  }

  panels.wcsAvailable = 0;
  for (int position : {0, 1}) {
    o.compassPosition = position;
    const PanelDrawing d = DrawWith(panels, o);
    const std::vector<PanelBox> boxes = Boxes(d);
    // A single item means that neither arrows nor letters accompany the dashes.
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(boxes[0].text, "---");
    // Position 0 touches the left edge, the other one the bottom edge.
    EXPECT_EQ(position == 0 ? boxes[0].frame.left : boxes[0].frame.bottom,
              position == 0 ? 0 : kHeight);
  }
}

// A 200 x 150 frame, north up and east left, 2 arcseconds a pixel, centred on RA 90, Dec 0,
// taken at the March equinox of 2023: the Sun at RA 0, Dec 0 lies due west of the centre, so
// the direction away from it is east.
class PlateSolvedFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reference pixel (100.5, 75.5) is the middle of a 200 x 150 frame because FITS counts
    // pixels from 1. The CD terms are degrees per pixel: 0.000555555556 x 3600 = 2 arcseconds, and
    // the negative first term makes right ascension grow to the left.
    std::vector<unsigned char> bytes = varnu::test::FitsHeaderBytes(varnu::test::ImageCards(
        16, kW, kH,
        {FitsCardText("BZERO", "32768"), FitsCardText("DATE-OBS", "'2023-03-20T21:24:00'"),
         FitsCardText("CRPIX1", "100.5"), FitsCardText("CRPIX2", "75.5"),
         FitsCardText("CRVAL1", "90.0"), FitsCardText("CRVAL2", "0.0"),
         FitsCardText("CD1_1", "-0.000555555556"), FitsCardText("CD1_2", "0.0"),
         FitsCardText("CD2_1", "0.0"), FitsCardText("CD2_2", "0.000555555556")}));
    varnu::test::Append(bytes, varnu::test::FitsDataBytes(std::vector<std::int16_t>(kW * kH)));
    path_ = (dir_.path() / "solved.fits").string();
    varnu::test::WriteFileBytes(path_, bytes);
    ASSERT_TRUE(device_.Init(std::uint64_t(kW) * kH * 2, 1, kW, kH, true));
    // The device is initialised and attached before the load. The assertions stop the set-up at
    // the first failure, so a test does not run on a frame without a solution.
    frame_.AttachDevice(&device_);
    ASSERT_EQ(frame_.LoadFits(path_, 0), ImgFrame::kLoaded);
    ASSERT_TRUE(frame_.LoadPlateSolution());
    // The display orientation of an unrotated, unflipped view of this frame: north up.
    panels_.wcsAvailable = 1;
    panels_.compassMirrored = 0;
    panels_.northAngle = 0;
    // If no scale is found, 0 makes the observer box print dashes, and the field-of-view check
    // would then fail.
    panels_.plateScale = GetPixelScale(frame_).value_or(0);
  }

  static constexpr int kW = 200, kH = 150;
  varnu::test::TempDir dir_;
  std::string path_;
  // Members are destroyed in reverse order, so frame_ goes before the device_ whose address it
  // holds.
  ComputeDevice device_;
  ImgFrame frame_;
  ViewerInfoPanels panels_;
};

TEST_F(PlateSolvedFrame, ObserverCompassAndSunVectorLayout) {
  panels_.observer = "A. Observer";
  OverlaySettings o = NoBoxes();
  o.showObserverBox = o.showCompass = o.showSunVector = 1;
  o.compassPosition = 0;
  o.observerMeasurer = o.observerStationCode = o.observerTelescope = 0;
  o.observerPlateScale = o.observerFovCamera = 0;
  o.magnifier = 1;
  PanelContext context;
  context.firstFrame = &frame_;
  // 300 image pixels at 2 arcseconds are 10 arcminutes across, and 150 are 5 down.
  context.viewer = PanelViewerSize{600, 300, 64};  // 2x: 300 x 150 image pixels in view
  const PanelDrawing d = DrawWith(panels_, o, -1, -1, context);
  EXPECT_EQ(d.magnifierEdge, (PanelRect{kWidth - 128, kHeight - 128, kWidth, kHeight}));
  const std::vector<PanelBox> boxes = Boxes(d);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Obs: A. Observer\r\nFOV: 10.0 x 5.0 arcmin");
  EXPECT_EQ(boxes[0].frame.bottom, kHeight);
  EXPECT_NEAR(panels_.fovWidth, 10.0, 1e-4);

  // Compass at the left edge, centred on the middle height; the Sun box 5 pixels below it.
  const PanelRect compass = boxes[1].frame;
  EXPECT_EQ(compass.left, 0);
  // One pixel of slack allows for a box of odd height: 265 + 336 = 601.
  EXPECT_LE(std::abs(compass.top + compass.bottom - kHeight), 1);
  const PanelBox& sun = boxes[2];
  EXPECT_EQ(sun.text, "Sol: 90 deg");
  // The text has 11 characters, 88 pixels, which exceeds the minimum of 50; its 16 pixels of
  // height do not, so the height is 50 + 14 = 64.
  EXPECT_EQ(sun.frame, (PanelRect{0, compass.bottom + 5, 11 * 8 + 14, compass.bottom + 5 + 64}));
  EXPECT_NEAR(panels_.centreRa, 90.0, 1e-3);
  EXPECT_NEAR(panels_.sunRa, 0.0, 0.1);

  // Arrow under the text: the shaft through the box's middle pointing at screen angle
  // -90 = 270 (left), the head strokes back from the tip.
  const std::vector<PanelSegment> segments = Segments(d);
  // Two compass arrows come first, as no vectors are set, then the shaft at index 2 and the head
  // strokes at 3 and 4.
  ASSERT_EQ(segments.size(), 5u);
  const PanelSegment& shaft = segments[2];
  EXPECT_NEAR(shaft.y1, shaft.y2, 0.05);
  EXPECT_GT(shaft.y1, sun.frame.top + 30);
  EXPECT_LT(shaft.x2, shaft.x1);
  // The box is 102 pixels wide from the left edge, so its middle is 51.
  EXPECT_NEAR((shaft.x1 + shaft.x2) / 2, 51, 1e-6);
  EXPECT_GT(segments[3].x2, shaft.x2);
  EXPECT_GT(segments[4].x2, shaft.x2);

  // With an ephemeris the centre is the object's position, west of the Sun.
  panels_.ephemerisValid = 1;
  panels_.objectRa = 270.0;
  // The Sun's position was stored by the first draw; only the centre differs in this one, which
  // turns the angle from 90 to 270.
  EXPECT_EQ(Boxes(DrawWith(panels_, o, -1, -1, context))[2].text, "Sol: 270 deg");
  EXPECT_NEAR(panels_.centreRa, 270.0, 1e-9);
}

TEST_F(PlateSolvedFrame, EphemerisValuesNeedAFrameAndUseTheEarthSunDistanceAtItsTime) {
  EphemerisValues v;
  v.objectRa = 10;
  v.earthDistance = 1.0;
  v.sunDistance = 1.0;
  v.speed = 3.5;
  panels_.SetEphemerisValues(v, nullptr);
  // The call without a frame must leave the record untouched, flag included, not just skip the
  // elongation.
  EXPECT_EQ(panels_.ephemerisValid, 0);
  EXPECT_EQ(panels_.speed, 0.0);

  // At the equinox the Earth is 0.99589 AU from the Sun; the object at 1 AU from both
  // stands about 60.14 degrees from it, not the 60.0 of a unit distance.
  panels_.SetEphemerisValues(v, &frame_);
  EXPECT_EQ(panels_.ephemerisValid, 1);
  EXPECT_EQ(panels_.speed, 3.5);
  EXPECT_EQ(panels_.objectRa, 10.0);
  // With both object distances 1 the law of cosines shrinks to half the Earth-Sun distance, hence
  // acos(0.99589 / 2). The tolerance of 0.005 degrees is far smaller than the 0.14 that separates
  // it from 60.
  EXPECT_NEAR(panels_.elongation, std::acos(0.99589 / 2) * 180 / std::numbers::pi, 0.005);
}

}  // namespace
