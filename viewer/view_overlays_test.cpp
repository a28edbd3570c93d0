#include "viewer/view_overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr std::uint32_t kRed = 0xFF0000;

using PixelSet = std::set<std::pair<int, int>>;

// A view buffer of its own; lists the pixels that got a colour.
struct Canvas {
  int width, height;
  std::vector<std::uint32_t> pixels;
  OverlayBuffer buffer;

  Canvas(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, 0) {
    buffer = {pixels, w, h, 0xFF000000};
  }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x] & 0xFFFFFF; }
  PixelSet Drawn() const {
    PixelSet set;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixels[std::size_t(y) * width + x]) set.insert({x, y});
    return set;
  }
};

PixelSet SquareOutline(int x, int y, int r) {
  PixelSet set;
  for (int i = -r; i <= r; ++i) {
    set.insert({x + i, y - r});
    set.insert({x + i, y + r});
    set.insert({x - r, y + i});
    set.insert({x + r, y + i});
  }
  return set;
}

// A 100 x 100 frame centred in a 200 x 200 view at the given zoom, nothing else drawn.
ViewOverlayInputs Inputs(std::int32_t zoom = 32) {
  ViewOverlayInputs in;
  in.viewer.crosshair = 0;
  in.view = {zoom, 50, 50, 200, 200};
  in.frameWidth = 100;
  in.frameHeight = 100;
  return in;
}

TEST(ViewOverlayPrimitives, ClipToTheBuffer) {
  Canvas c(20, 10);
  DrawSquare(c.buffer, kRed, 3, 5, 3);  // touches the left edge: whole outline fits
  EXPECT_EQ(c.Drawn(), SquareOutline(3, 5, 3));

  for (auto [x, y] : {std::pair{2, 5}, {17, 5}, {10, 2}, {10, 7}}) {
    Canvas edge(20, 10);
    DrawSquare(edge.buffer, kRed, x, y, 3);
    EXPECT_TRUE(edge.Drawn().empty()) << x << "," << y;
  }

  Canvas corner(20, 10);
  FillSquare7(corner.buffer, kRed, 0, 0);
  EXPECT_EQ(corner.Drawn().size(), 16u);

  struct Line {
    int x1, y1, x2, y2;
    std::size_t pixels;
  } lines[] = {{4, 8, 4, -5, 9},   {4, 3, 4, 3, 0},   {25, 0, 25, 9, 0},
               {-5, 2, 30, 2, 20}, {3, 12, 8, 12, 0}, {8, 1, 3, 1, 6}};
  for (const Line& l : lines) {
    Canvas line(20, 10);
    DrawHVLine(line.buffer, kRed, l.x1, l.y1, l.x2, l.y2);
    EXPECT_EQ(line.Drawn().size(), l.pixels) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

TEST(ViewOverlayPrimitives, LinesCirclesAndDiamonds) {
  Canvas c(20, 20);
  DrawLine(c.buffer, kRed, 2.0, 2.0, 2.9, 2.0);  // shorter than a pixel
  EXPECT_TRUE(c.Drawn().empty());
  DrawLine(c.buffer, kRed, 2.0, 4.0, 5.0, 4.0);
  EXPECT_EQ(c.Drawn(), (PixelSet{{2, 4}, {3, 4}, {4, 4}}));

  Canvas circle(40, 40);
  DrawCircle(circle.buffer, kRed, 64, 20.0, 20.0, 5.0, 1);  // radius 2 x 5 + 1
  const PixelSet drawn = circle.Drawn();
  for (auto p : {std::pair{31, 20}, {9, 20}, {20, 31}, {20, 9}}) EXPECT_TRUE(drawn.count(p));
  for (const auto& [x, y] : drawn) {
    const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
    EXPECT_NEAR(std::sqrt(double(d2)), 11.0, 0.75) << x << "," << y;
  }

  Canvas diamond(20, 20);
  DrawDiamond(diamond.buffer, kRed, 32, 10.0, 10.0, 3.0, 1);  // half diagonal 4
  const PixelSet d = diamond.Drawn();
  EXPECT_EQ(d.size(), 16u);
  for (const auto& [x, y] : d) EXPECT_EQ(std::abs(x - 10) + std::abs(y - 10), 4) << x << "," << y;
}

TEST(ViewOverlayCrosshair, ChoicesSizesAndZoom) {
  {  // 1x1 at zoom 128: two lines each way, 4 pixels apart, framing the centre pixel
    ViewOverlayInputs in = Inputs(128);
    in.viewer.crosshair = 1;
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    PixelSet expected;
    for (int i = 0; i < 200; ++i)
      for (int line : {100, 104}) {
        expected.insert({line, i});
        expected.insert({i, line});
      }
    EXPECT_EQ(c.Drawn(), expected);
    EXPECT_EQ(c.At(104, 7), kRed);
  }
  {  // 3x3 at zoom 32: a 3 x 3 box around the centre with the four arms
    ViewOverlayInputs in = Inputs();
    in.viewer.crosshair = 2;
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    const PixelSet drawn = c.Drawn();
    for (const auto& p : SquareOutline(100, 100, 1)) EXPECT_TRUE(drawn.count(p));
    EXPECT_FALSE(drawn.count({100, 100}));
    EXPECT_TRUE(drawn.count({100, 0}) && drawn.count({100, 199}));
    EXPECT_TRUE(drawn.count({0, 100}) && drawn.count({199, 100}));
    EXPECT_EQ(drawn.size(), 8u + 2 * (99 + 98));  // the arms end on the box
  }
  {  // 13x13 at zoom 64: box half size 12, gap 2
    ViewOverlayInputs in = Inputs(64);
    in.viewer.crosshair = 7;
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    const PixelSet drawn = c.Drawn();
    EXPECT_TRUE(drawn.count({88, 88}) && drawn.count({114, 114}));
    EXPECT_TRUE(drawn.count({102, 0}) && drawn.count({0, 102}));
    EXPECT_FALSE(drawn.count({87, 88}) || drawn.count({115, 114}));
  }
  for (int choice : {0, 8, -1}) {
    ViewOverlayInputs in = Inputs();
    in.viewer.crosshair = choice;
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    EXPECT_TRUE(c.Drawn().empty()) << choice;
  }
  {  // the aperture window hides it
    ViewOverlayInputs in = Inputs();
    in.viewer.crosshair = 1;
    in.aperture = ApertureShape{};
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    EXPECT_TRUE(c.Drawn().empty());
  }
}

TEST(ViewOverlayMarkers, StylesAtZoomAndTransform) {
  {  // square at zoom 64, radius 7: half size 14 around the mapped position
    ViewOverlayInputs in = Inputs(64);
    in.markerSettings.marker1Style = kMarkerSquare;
    in.markers[0] = {true, 52.0, 49.0, 0, 0};
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    EXPECT_EQ(c.Drawn(), SquareOutline(104, 98, 14));
    EXPECT_EQ(c.At(90, 98), 0x80FF00u);  // the stored green, as a buffer colour
  }
  {  // the display transform places it: a flip of x
    ViewOverlayInputs in = Inputs();
    in.markerSettings.marker2Style = kMarkerSquare;
    in.markerSettings.markerRadius = 2;
    in.markerSettings.markerThickness = 1;
    in.markers[1] = {true, 10.0, 50.0, 0, 0};
    in.transform = [](ViewPoint p) { return ViewPoint{99 - p.x, p.y}; };
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    PixelSet expected = SquareOutline(139, 100, 2);
    expected.merge(SquareOutline(139, 100, 3));
    EXPECT_EQ(c.Drawn(), expected);
  }
  {  // ticks above and right of the marker
    ViewOverlayInputs in = Inputs();
    in.markerSettings.marker1Style = kMarkerTicks;
    in.markerSettings.markerRadius = 4;
    in.markers[0] = {true, 50.0, 50.0, 0, 0};
    Canvas c(200, 200);
    DrawBufferOverlays(c.buffer, in);
    const PixelSet drawn = c.Drawn();
    EXPECT_EQ(drawn.size(), 2u * 11);
    EXPECT_TRUE(drawn.count({100, 96}) && drawn.count({100, 86}));
    EXPECT_TRUE(drawn.count({104, 100}) && drawn.count({114, 100}));
  }
}

TEST(ViewOverlayMarkers, VisibilityRules) {
  struct Case {
    std::int32_t visibility;
    OverlayMarker marker;
    bool drawn;
  } cases[] = {
      {1, {true, 50, 50, 2, 5}, true},   {1, {true, 50, 50, 2, 6}, false},
      {1, {true, 50, 50, 3, 5}, false},  {0, {true, 50, 50, 3, 6}, true},
      {2, {true, 50, 50, 2, 5}, false},  {0, {false, 50, 50, 2, 5}, false},
      {0, {true, 100, 50, 2, 5}, false}, {0, {true, 50, -0.5, 2, 5}, false},
  };
  for (const Case& c : cases) {
    ViewOverlayInputs in = Inputs();
    in.firstIndex = 2;
    in.lastIndex = 5;
    in.markerSettings.markerVisibility = c.visibility;
    in.markers[0] = c.marker;
    Canvas canvas(200, 200);
    DrawBufferOverlays(canvas.buffer, in);
    EXPECT_EQ(!canvas.Drawn().empty(), c.drawn) << c.visibility << " " << c.marker.x;
  }
}

TEST(ViewOverlayMarkers, RulerFollowsTheLineModeAndThePrediction) {
  struct Case {
    std::int32_t lineMode;
    int secondLast;  // last frame of marker 2; marker 1 is on 0..3
    std::optional<double> prediction;
    int endX;  // -1: no line
  } cases[] = {{1, 4, std::nullopt, -1}, {1, 4, 0.5, 140},         {1, 3, std::nullopt, 120},
               {1, 4, 1e-7, -1},         {2, 3, std::nullopt, -1}, {2, 3, 2.0, 140},
               {0, 4, std::nullopt, 120}};
  for (const Case& c : cases) {
    ViewOverlayInputs in = Inputs();
    in.markerSettings.markerVisibility = 2;
    in.markerSettings.lineMode = c.lineMode;
    in.markers[0] = {true, 40.0, 50.0, 0, 3};
    in.markers[1] = {true, 70.0, 50.0, 0, c.secondLast};
    in.predictionHours = c.prediction;
    in.predictedPosition = {90.0, 50.0};
    Canvas canvas(200, 200);
    DrawBufferOverlays(canvas.buffer, in);
    const PixelSet drawn = canvas.Drawn();
    if (c.endX < 0) {
      EXPECT_TRUE(drawn.empty()) << c.lineMode << " " << c.secondLast;
      continue;
    }
    EXPECT_EQ(drawn.size(), std::size_t(c.endX - 90)) << c.lineMode;
    EXPECT_TRUE(drawn.count({90, 100}) && drawn.count({c.endX - 1, 100})) << c.lineMode;
    EXPECT_EQ(canvas.At(90, 100), 0xB5E61Du);
  }
}

TEST(ViewOverlayMarks, StarListSourcesAndKnownObjects) {
  const OverlayStar stars[] = {
      {10, 10, kStarCatalog, 0},                             // square
      {30, 10, kStarPhotometry | kStarOwnColour, 0x123456},  // filled in its colour
      {50, 10, kStarPhotometry | kStarNotPhotometry, 0},     // not a photometry star
      {70, 10, kStarActiveComp | kStarFirstChoiceComp, 0},
      {120, 10, kStarCatalog, 0},  // outside the frame
  };
  ViewOverlayInputs in = Inputs();
  in.view.centreX = 100;  // frame x 0..99 at view 0..99
  in.view.centreY = 100;
  in.viewer.catalogStars = in.viewer.photometryStars = in.viewer.activeCompStars = 1;
  in.stars = stars;
  Canvas c(200, 200);
  DrawBufferOverlays(c.buffer, in);
  EXPECT_EQ(c.At(13, 10), 0x0000FFu);
  EXPECT_EQ(c.At(10, 10), 0u);
  EXPECT_EQ(c.At(30, 10), 0x123456u);
  EXPECT_EQ(c.At(50, 10), 0u);
  EXPECT_EQ(c.At(70, 10), 0xFFC90Eu);
  EXPECT_EQ(c.At(123, 10), 0u);

  Canvas share(200, 200);  // thread 1 of 2 takes entries 1 and 3
  DrawStarMarks(share.buffer, in, 1, 2);
  EXPECT_EQ(share.At(13, 10), 0u);
  EXPECT_EQ(share.At(30, 10), 0x123456u);
  EXPECT_EQ(share.At(70, 10), 0xFFC90Eu);

  // Moving 60 pixels along +x between the first (t = 0) and the last frame (t = 600 s):
  // 6 arcsec per minute at 1 arcsec per pixel, position angle 90 degrees.
  const KnownObjectMark objects[] = {
      {0, 70.0, 40.0, 6.0, 90.0, 15.3, 0.25, "(2024 AB1)", "Name"},
      {0x02, 30.0, 60.0, 6.0, 90.0, 15.3, 0.25, "", "Excluded"},
      {0, 200.0, 60.0, 6.0, 90.0, 15.3, 0.25, "", "Far away"},
  };
  ViewOverlayInputs k = Inputs();
  k.view.centreX = 100;
  k.view.centreY = 100;
  k.knownObjects = KnownObjectPass{objects, 600.0, 0.0, 600.0, 1.0, 0.0, false};
  Canvas known(200, 200);
  const std::vector<KnownObjectLabel> labels = DrawBufferOverlays(known.buffer, k);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "2024AB1");
  EXPECT_EQ(labels[0].x, 100);
  EXPECT_EQ(labels[0].y, 40);
  EXPECT_EQ(known.At(43, 40), 0xC80000u);  // square at the first position
  EXPECT_EQ(known.At(70, 40), 0xC80000u);  // on the motion line
  EXPECT_EQ(known.At(103, 40), 0u);        // last position: outside the frame, no square
  EXPECT_EQ(known.At(30, 60), 0u);         // excluded
}

TEST(ViewOverlayLabels, TextsFromDesignationNameAndOptions) {
  struct Case {
    const char* designation;
    const char* name;
    const char* text;
  } cases[] = {{" K24A01B\t(x)", "Ceres", "K24A01Bx"},
               {"  ", "Apophis (99942)  ", "Apophis"},
               {"", "Comet name  ", "Comet name"},
               {"~", "Other", "~"},
               {"", "A123456789012345678901234567890123456789", "A123456789012345678901234567890"}};
  for (const Case& c : cases) {
    KnownObjectMark o;
    o.designation = c.designation;
    o.name = c.name;
    EXPECT_EQ(KnownObjectLabelText(o), c.text) << c.name;
  }

  const KnownObjectLabel label{"Ceres", 8.04, 0.12345, 1.234, 271.6, 0, 0};
  EXPECT_EQ(ComposeLabelText(label, {true, true, true, true, true}),
            "Ceres (MG=8.0) (DI=0.123) (SP=1.23) (PA=272)");
  EXPECT_EQ(ComposeLabelText(label, {false, false, false, true, false}), "(SP=1.23)");
  KnownObjectLabel faint = label;
  faint.magnitude = 99.0;
  EXPECT_EQ(ComposeLabelText(faint, {true, true, false, false, false}), "Ceres");
}

TEST(ViewOverlayRings, ApertureShapesAndPictureScale) {
  ViewOverlayInputs in = Inputs(64);
  in.aperture = ApertureShape{3.0, 5.0, 30.0, 2.0, 4.0, 100};
  const std::vector<ApertureRing> circle = ApertureRings(in, 200, 200);
  ASSERT_EQ(circle.size(), 3u);
  const int halves[] = {6, 10, 18};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(circle[i].centreX, 101.0);
    EXPECT_EQ(circle[i].right - circle[i].left, 2 * halves[i]) << i;
    EXPECT_EQ(circle[i].bottom - circle[i].top, 2 * halves[i]) << i;
    EXPECT_EQ(circle[i].angle, 0.0);
    EXPECT_FALSE(circle[i].rectangle);
  }

  in.aperture->shape = 102;
  const std::vector<ApertureRing> rect = ApertureRings(in, 400, 100);
  ASSERT_EQ(rect.size(), 3u);
  EXPECT_DOUBLE_EQ(rect[0].centreX, 202.0);
  EXPECT_DOUBLE_EQ(rect[0].centreY, 50.5);
  EXPECT_EQ(rect[0].right - rect[0].left, 24);  // 3 x 2 x 2 each side
  EXPECT_EQ(rect[0].bottom - rect[0].top, 10);  // 5 x 2 x 0.5 each side
  EXPECT_TRUE(rect[0].rectangle);
  EXPECT_EQ(rect[0].angle, 30.0);

  in.aperture->shape = 103;
  EXPECT_TRUE(ApertureRings(in, 200, 200).empty());

  in.aperture.reset();
  in.cometRings = CometRings{4.0, 1.0, 2.0, 1.5, false, true, "coma 10\""};
  const std::vector<ApertureRing> comet = ApertureRings(in, 200, 200);
  ASSERT_EQ(comet.size(), 1u);  // only the labelled one has anything to draw
  EXPECT_FALSE(comet[0].outline);
  EXPECT_EQ(comet[0].label, "coma 10\"");
  EXPECT_EQ(comet[0].right - comet[0].left, 24);
  EXPECT_EQ(comet[0].colorRef, 0x00FF00u);
}

TEST(ViewOverlays, NothingWithoutAFrame) {
  ViewOverlayInputs in = Inputs();
  in.viewer.crosshair = 1;
  in.frameWidth = 0;
  Canvas c(200, 200);
  DrawBufferOverlays(c.buffer, in);
  EXPECT_TRUE(c.Drawn().empty());
}

}  // namespace

namespace {

TEST(ViewOverlays, CentroidCrossPoint) {
  const ViewPoint held{5, 6}, last{7, 8};
  struct Case {
    CentroidCrossState state;
    std::optional<ViewPoint> point;
  } cases[] = {
      {{false, held, last, false, false, false}, held},
      {{true, held, last, true, true, true}, std::nullopt},
      {{false, std::nullopt, last, true, true, true}, last},
      {{false, std::nullopt, last, true, false, true}, std::nullopt},
      {{false, std::nullopt, last, false, true, true}, std::nullopt},
      {{false, std::nullopt, last, true, true, false}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CentroidCrossPoint(c.state), c.point);

  ViewOverlayInputs in = Inputs(64);
  in.centroidCross = ViewPoint{50.0, 50.0};
  Canvas canvas(200, 200);
  DrawBufferOverlays(canvas.buffer, in);
  PixelSet expected;
  for (int i = 88; i < 112; ++i) {  // 6 image pixels each way at zoom 2
    expected.insert({100, i});
    expected.insert({i, 100});
  }
  EXPECT_EQ(canvas.Drawn(), expected);
  EXPECT_EQ(canvas.At(100, 88), 0x00FF00u);
}

}  // namespace
