#include "viewer/poss_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "imagemodel/img_frame.h"

namespace {

// A tangent-plane plate of scale arcseconds per pixel whose +y axis points at position angle
// pa (degrees, north through east), centred on (ra, dec) at pixel (x, y); mirrored swaps the
// x axis.
std::unique_ptr<ImgFrame> Plate(double scale, double pa, bool mirrored, double x, double y,
                                double ra = 150.0, double dec = 20.0) {
  auto frame = std::make_unique<ImgFrame>();
  frame->SetSize(200, 200);
  WCSSolution& s = frame->plateSolution();
  const double d = scale / 3600.0, a = pa * std::numbers::pi / 180.0;
  s.kind = 1;
  s.CRPIX1 = x;
  s.CRPIX2 = y;
  s.CRVAL1 = ra;
  s.CRVAL2 = dec;
  s.CD1_2 = d * std::sin(a);
  s.CD2_2 = d * std::cos(a);
  s.CD1_1 = (mirrored ? 1.0 : -1.0) * d * std::cos(a);
  s.CD2_1 = (mirrored ? -1.0 : 1.0) * d * std::sin(a);
  s.ComputeCdInverse();
  frame->SetPlateSolutionValid(true);
  return frame;
}

TEST(PossRegistrationTest, ScaleRotationAndParityComeFromBothPlates) {
  struct Case {
    const char* name;
    double refPa, possPa, possScale;
    bool mirrored;
    double scale, rotation;
    bool flipped;
  };
  const Case cases[] = {
      {"same plate", 0.0, 0.0, 1.0, false, 1.0, 0.0, false},
      {"coarser survey", 0.0, 0.0, 2.0, false, 0.5, 0.0, false},
      {"350 degrees apart", 5.0, 355.0, 1.0, false, 1.0, -10.0, false},
      {"20 degrees apart", 30.0, 50.0, 1.0, false, 1.0, 20.0, false},
      {"mirrored survey", 0.0, 0.0, 1.0, true, 1.0, 0.0, true},
  };
  for (const Case& c : cases) {
    const auto ref = Plate(1.0, c.refPa, false, 100.0, 100.0);
    const auto poss = Plate(c.possScale, c.possPa, c.mirrored, 80.0, 60.0);
    const auto r = RegisterPossImage(*ref, *poss, 150.0, 20.0);
    ASSERT_TRUE(r) << c.name;
    EXPECT_NEAR(r->scale, c.scale, 1e-6) << c.name;
    // Meridians converge between the points each plate's angle is taken at.
    EXPECT_NEAR(r->rotation, c.rotation, 0.01) << c.name;
    EXPECT_EQ(r->flipped, c.flipped) << c.name;
    // The request centre sits on each plate's reference pixel.
    EXPECT_NEAR(r->refX, 100.0, 1e-6) << c.name;
    EXPECT_NEAR(r->refY, 100.0, 1e-6) << c.name;
    EXPECT_NEAR(r->possX, 80.0, 1e-6) << c.name;
    EXPECT_NEAR(r->possY, 60.0, 1e-6) << c.name;
  }
}

TEST(PossRegistrationTest, NeedsBothPlateSolutions) {
  const auto ref = Plate(1.0, 0.0, false, 100.0, 100.0);
  auto poss = Plate(1.0, 0.0, false, 100.0, 100.0);
  poss->SetPlateSolutionValid(false);
  EXPECT_FALSE(RegisterPossImage(*ref, *poss, 150.0, 20.0));
  EXPECT_FALSE(RegisterPossImage(*poss, *ref, 150.0, 20.0));
}

TEST(PossRegistrationTest, RotationIsWrappedOnce) {
  for (auto [in, out] : {std::pair{350.0, -10.0}, {-350.0, 10.0}, {180.0, 180.0}, {-90.0, -90.0}})
    EXPECT_DOUBLE_EQ(WrapPossRotation(in), out) << in;
}

}  // namespace
