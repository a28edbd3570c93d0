#include "imagemodel/frame_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kRadian = 180.0 / std::numbers::pi;

// CD matrix in degrees per pixel.
struct Cd {
  double m11, m12, m21, m22;
};

// A pure tangent-plane solution about centre at refPixel.
void Solve(ImgFrame& frame, std::int32_t w, std::int32_t h, SkyPosition centre,
           PixelPosition refPixel, Cd cd) {
  frame.SetSize(w, h);
  WCSSolution& s = frame.plateSolution();
  s.kind = 1;
  s.CRPIX1 = refPixel.x;
  s.CRPIX2 = refPixel.y;
  s.CRVAL1 = centre.ra;
  s.CRVAL2 = centre.dec;
  s.CD1_1 = cd.m11;
  s.CD1_2 = cd.m12;
  s.CD2_1 = cd.m21;
  s.CD2_2 = cd.m22;
  s.ComputeCdInverse();
  frame.SetPlateSolutionValid(true);
}

// scale in arcseconds per pixel; the +y axis turned to position angle degrees; flipped gives
// the negative determinant of the usual east-left view.
Cd Rotated(double scale, double angle, bool flipped) {
  const double s = scale / 3600.0, c = std::cos(angle * kDegree), n = std::sin(angle * kDegree);
  return flipped ? Cd{-s * c, s * n, s * n, s * c} : Cd{s * c, s * n, -s * n, s * c};
}

TEST(FrameGeometryTest, CentreUsesIntegerHalves) {
  struct Case {
    double ra, expectedRa;
  };
  for (const Case c : {Case{150, 150}, Case{-30, 330}}) {
    ImgFrame frame;
    // Odd width: the centre pixel is x = 2000, where the reference point sits.
    Solve(frame, 4001, 3001, {c.ra, 20}, {2000, 1500}, Rotated(1, 0, true));
    const std::optional<SkyPosition> centre = GetImageCenterRADec(frame);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->ra, c.expectedRa, 1e-9);
    EXPECT_NEAR(centre->dec, 20, 1e-9);
  }
}

TEST(FrameGeometryTest, PixelScaleAlongTheDiagonal) {
  struct Case {
    Cd cd;
    double expected;
  };
  const Case cases[] = {
      {Rotated(2.5, 0, true), 2.5},
      {Rotated(1.7, 30, false), 1.7},
      {{-1 / 3600.0, 0, 0, 2 / 3600.0}, std::sqrt(2.5)},  // unequal axes
  };
  for (const Case& c : cases) {
    ImgFrame frame;
    Solve(frame, 1000, 800, {80, -10}, {500, 400}, c.cd);
    const std::optional<double> scale = GetPixelScale(frame);
    ASSERT_TRUE(scale);
    EXPECT_NEAR(*scale, c.expected, 1e-5);
  }
}

TEST(FrameGeometryTest, OrientationAndFlags) {
  struct Case {
    double angle;
    bool flipped;
    double dec;
    bool north;
  };
  const Case cases[] = {
      {0, true, 30, true},  // north up, east left
      {30, false, -30, false},
      {180, true, 0, true},
      {250, false, 45, true},
  };
  for (const Case& c : cases) {
    ImgFrame frame;
    Solve(frame, 1001, 800, {10, c.dec}, {500, 400}, Rotated(1.5, c.angle, c.flipped));
    const std::optional<ImageOrientation> o = GetImageOrientation(frame);
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->positionAngle, c.angle, 1e-6) << c.angle;
    EXPECT_EQ(o->flipped, c.flipped) << c.angle;
    EXPECT_EQ(o->north, c.north) << c.angle;
  }
}

TEST(FrameGeometryTest, FieldSizeSpansTheFullWidthAndHeight) {
  ImgFrame frame;
  Solve(frame, 4001, 3000, {150, 20}, {2000, 1500}, Rotated(0.5, 0, true));
  const std::optional<ImageFieldSize> field = GetImageFieldSize(frame);
  ASSERT_TRUE(field);
  // One pixel is 0.0083 arcminutes.
  EXPECT_NEAR(field->width, 4001 * 0.5 / 60, 0.003);
  EXPECT_NEAR(field->height, 3000 * 0.5 / 60, 0.003);
  EXPECT_NEAR(field->diagonal, std::hypot(4001, 3000) * 0.5 / 60, 0.003);
}

TEST(FrameGeometryTest, RaDecBounds) {
  struct Case {
    double ra, half, raMin, raMax;
  };
  const Case cases[] = {
      {0, 0.4, 359.6, 0.4},  // across right ascension 0: minimum above maximum
      {180, 10, 170, 190},   // on both sides of 180
      {200, 5, 195, 205},    // at 180 and above only
      {100, 5, 95, 105},     // below 180 only
  };
  for (const Case& c : cases) {
    // On the equator the tangent plane's edges x = 0 and x = w fall exactly at ra -+ half.
    const double scale = std::tan(c.half * kDegree) * kRadian / 160 * 3600;
    ImgFrame frame;
    Solve(frame, 320, 320, {c.ra, 0}, {160, 160}, Rotated(scale, 0, true));
    const std::optional<RADecBounds> b = GetImageRADecBounds(frame);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->raMin, c.raMin, 1e-9) << c.ra;
    EXPECT_NEAR(b->raMax, c.raMax, 1e-9) << c.ra;
    EXPECT_NEAR(b->decMin, -c.half, 1e-9) << c.ra;
    EXPECT_NEAR(b->decMax, c.half, 1e-9) << c.ra;
  }
}

TEST(FrameGeometryTest, CornersAndLargestDistance) {
  ImgFrame frame;
  Solve(frame, 640, 480, {0, 0}, {320, 240}, Rotated(1, 0, true));
  const std::optional<std::array<SkyPosition, 4>> corners = GetImageCornerRADec(frame);
  ASSERT_TRUE(corners);
  // East is left: the first corner lies east of ra 0, the second west of it, reduced.
  EXPECT_NEAR((*corners)[0].ra, 310 / 3600.0, 1e-6);
  EXPECT_NEAR((*corners)[1].ra, 360 - 310 / 3600.0, 1e-6);
  EXPECT_NEAR((*corners)[2].dec, 230 / 3600.0, 1e-6);
  EXPECT_NEAR((*corners)[3].ra, 310 / 3600.0, 1e-6);
  // From the centre the farthest grid point is pixel (0, 0).
  const std::optional<double> largest = GetMaxDistanceFromPoint(frame, 0, 0);
  ASSERT_TRUE(largest);
  EXPECT_NEAR(*largest, 400, 0.01);
}

TEST(FrameGeometryTest, SkyPositionOnTheFrameEdges) {
  const double s = 1 / 3600.0;
  const Cd eastRight{s, 0, 0, s};
  const Cd swapped{0, s, s, 0};  // the edge coordinate is y
  struct Case {
    Cd cd;
    PixelPosition ref;
    bool on;
    std::int32_t x, y;
  };
  const Case cases[] = {
      {eastRight, {640, 240}, false, 0, 0},  // x = w
      {eastRight, {0, 240}, true, 0, 240},    {eastRight, {639.75, 240}, true, 639, 240},
      {eastRight, {-0.25, 240}, false, 0, 0}, {swapped, {320, 480}, false, 0, 0},  // y = h
      {swapped, {320, 0}, true, 320, 0},
  };
  for (const Case& c : cases) {
    ImgFrame frame;
    Solve(frame, 640, 480, {150, 20}, c.ref, c.cd);
    // The reference point projects a rounding error away from CRPIX; move CRPIX so that it
    // lands exactly on the edge.
    WCSSolution& solution = frame.plateSolution();
    const bool edgeOnY = c.cd.m11 == 0;
    const PixelPosition raw = solution.SkyToPixel(150, 20);
    double& crpix = edgeOnY ? solution.CRPIX2 : solution.CRPIX1;
    crpix -= (edgeOnY ? raw.y - c.ref.y : raw.x - c.ref.x);
    const PixelPosition exact = solution.SkyToPixel(150, 20);
    ASSERT_EQ(edgeOnY ? exact.y : exact.x, edgeOnY ? c.ref.y : c.ref.x);

    const std::optional<FramePixel> p = IsSkyPositionInImage(frame, 150, 20);
    ASSERT_EQ(p.has_value(), c.on) << c.ref.x << " " << c.ref.y;
    if (p) {
      EXPECT_EQ(p->x, c.x);
      EXPECT_EQ(p->y, c.y);
    }
  }
}

TEST(FrameGeometryTest, FarSideOfTheSkyIsOffTheFrame) {
  ImgFrame frame;
  Solve(frame, 640, 480, {150, 20}, {320, 240}, Rotated(1, 0, true));
  // The tangent plane puts the antipode on the centre pixel.
  const PixelPosition mirrored = frame.plateSolution().SkyToPixel(330, -20);
  ASSERT_NEAR(mirrored.x, 320, 1);
  ASSERT_NEAR(mirrored.y, 240, 1);
  EXPECT_FALSE(IsSkyPositionInImage(frame, 330, -20));
  EXPECT_TRUE(IsSkyPositionInImage(frame, 150, 20));

  // Sides of 84 degrees: twice that reaches 167 degrees around the sky, and a point 150
  // degrees away projects 33 degrees from the centre.
  ImgFrame wide;
  Solve(wide, 400, 400, {150, 0}, {200, 200}, Rotated(kRadian / 100 * 3600, 0, true));
  const PixelPosition behind = wide.plateSolution().SkyToPixel(300, 0);
  ASSERT_TRUE(behind.x >= 0 && behind.x < 400 && behind.y >= 0 && behind.y < 400);
  EXPECT_FALSE(IsSkyPositionInImage(wide, 300, 0));
  const std::optional<FramePixel> near = IsSkyPositionInImage(wide, 190, 0);
  ASSERT_TRUE(near);
  EXPECT_LT(near->x, 200);  // east is left
}

TEST(FrameGeometryTest, NothingWithoutPlateSolution) {
  ImgFrame frame;
  Solve(frame, 640, 480, {150, 20}, {320, 240}, Rotated(1, 0, true));
  frame.SetPlateSolutionValid(false);
  EXPECT_FALSE(GetImageCenterRADec(frame));
  EXPECT_FALSE(GetPixelScale(frame));
  EXPECT_FALSE(GetImageOrientation(frame));
  EXPECT_FALSE(GetImageFieldSize(frame));
  EXPECT_FALSE(GetImageCornerRADec(frame));
  EXPECT_FALSE(GetImageRADecBounds(frame));
  EXPECT_FALSE(GetMaxDistanceFromPoint(frame, 150, 20));
  EXPECT_FALSE(IsSkyPositionInImage(frame, 150, 20));
}

}  // namespace
