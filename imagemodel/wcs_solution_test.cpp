#include "imagemodel/wcs_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// One degree per pixel and no rotation: pixel offsets are the standard coordinates.
WCSSolution Linear(double ra0, double dec0) {
  WCSSolution s;
  s.kind = 1;
  s.CRPIX1 = 100.5;
  s.CRPIX2 = 50.5;
  s.CRVAL1 = ra0;
  s.CRVAL2 = dec0;
  s.CD1_1 = s.CD2_2 = 1.0;
  s.ComputeCdInverse();
  return s;
}

// Textbook gnomonic standard coordinates in degrees.
PlaneAngles Standard(double ra0, double dec0, double ra, double dec) {
  const double d0 = dec0 * kDeg, d = dec * kDeg, da = (ra - ra0) * kDeg;
  const double cosC = std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(da);
  return {std::cos(d) * std::sin(da) / cosC / kDeg,
          (std::cos(d0) * std::sin(d) - std::sin(d0) * std::cos(d) * std::cos(da)) / cosC / kDeg};
}

TEST(WcsSolutionTest, LinearConversionsMatchTheTextbookProjection) {
  struct Case {
    double ra0, dec0, ra, dec;
  };
  // Offsets on both sides of the 8.1 degree switch of the latitude formula, and fields
  // beyond 81.9 degrees of declination.
  const Case cases[] = {{10, 20, 10.5, 20.3}, {10, 20, 2, 20},      {10, 20, 10, 28.2},
                        {359.5, 5, 0.5, 4},   {200, -40, 190, -45}, {45, 84, 100, 86},
                        {45, 84, 45, 89.9},   {120, -88, 300, -87}};
  for (const Case& c : cases) {
    const WCSSolution s = Linear(c.ra0, c.dec0);
    const PlaneAngles standard = Standard(c.ra0, c.dec0, c.ra, c.dec);
    const PixelPosition p = s.SkyToPixel(c.ra, c.dec);
    EXPECT_NEAR(p.x - s.CRPIX1, standard.first, 1e-9) << c.ra << " " << c.dec;
    EXPECT_NEAR(p.y - s.CRPIX2, standard.second, 1e-9) << c.ra << " " << c.dec;
    const SkyPosition back = s.PixelToSky(p.x, p.y);
    EXPECT_NEAR(std::remainder(back.ra - c.ra, 360.0), 0, 1e-9) << c.ra << " " << c.dec;
    EXPECT_NEAR(back.dec, c.dec, 1e-9) << c.ra << " " << c.dec;
  }
}

TEST(WcsSolutionTest, ReferencePointAndRightAscensionSign) {
  WCSSolution s = Linear(0, 0);
  s.CD1_1 = -0.001;  // east to the left
  s.CD2_2 = 0.001;
  s.ComputeCdInverse();
  const SkyPosition centre = s.PixelToSky(s.CRPIX1, s.CRPIX2);
  EXPECT_NEAR(centre.ra, 0, 1e-12);
  EXPECT_NEAR(centre.dec, 0, 1e-12);
  // 1000 pixels to the right is one degree of standard coordinate west of RA 0.
  EXPECT_NEAR(s.PixelToSky(s.CRPIX1 + 1000, s.CRPIX2).ra,
              360.0 - std::atan(std::numbers::pi / 180.0) / kDeg, 1e-9);
  const PixelPosition back = s.SkyToPixel(0, 0);
  EXPECT_NEAR(back.x, s.CRPIX1, 1e-9);
  EXPECT_NEAR(back.y, s.CRPIX2, 1e-9);

  WCSSolution negative = Linear(-10, 30);
  EXPECT_NEAR(negative.PixelToSky(negative.CRPIX1, negative.CRPIX2).ra, -10, 1e-12);
  for (double dx : {-15.0, -5.0, 5.0, 15.0}) {
    const double ra = negative.PixelToSky(negative.CRPIX1 + dx, negative.CRPIX2).ra;
    EXPECT_GT(ra, -360);
    EXPECT_LE(ra, 0);
  }
}

TEST(WcsSolutionTest, SipTermsFollowTheirIndexTable) {
  struct Term {
    SipTerm term;
    int p, q;
  };
  const Term terms[] = {{kSip00, 0, 0}, {kSip01, 0, 1}, {kSip10, 1, 0}, {kSip02, 0, 2},
                        {kSip03, 0, 3}, {kSip11, 1, 1}, {kSip12, 1, 2}, {kSip20, 2, 0},
                        {kSip21, 2, 1}, {kSip30, 3, 0}};
  const WCSSolution linear = [] {
    WCSSolution s = Linear(150, 2);
    s.CD1_1 = s.CD2_2 = 0.0003;
    s.CD1_2 = 0.00001;
    s.ComputeCdInverse();
    return s;
  }();
  const double u = 3, v = 5, c = 1e-3;
  for (const Term& t : terms) {
    const double shift = c * std::pow(u, t.p) * std::pow(v, t.q);
    WCSSolution forward = linear;
    forward.A[t.term] = c;
    forward.B[t.term] = 2 * c;
    const SkyPosition distorted = forward.PixelToSky(linear.CRPIX1 + u, linear.CRPIX2 + v);
    const SkyPosition expected =
        linear.PixelToSky(linear.CRPIX1 + u + shift, linear.CRPIX2 + v + 2 * shift);
    EXPECT_NEAR(distorted.ra, expected.ra, 1e-12) << t.p << "_" << t.q;
    EXPECT_NEAR(distorted.dec, expected.dec, 1e-12) << t.p << "_" << t.q;

    WCSSolution inverse = linear;
    inverse.AP[t.term] = c;
    inverse.BP[t.term] = -c;
    const SkyPosition sky = linear.PixelToSky(linear.CRPIX1 + u, linear.CRPIX2 + v);
    const PixelPosition pixel = inverse.SkyToPixel(sky.ra, sky.dec);
    EXPECT_NEAR(pixel.x, linear.CRPIX1 + u + shift, 1e-7) << t.p << "_" << t.q;
    EXPECT_NEAR(pixel.y, linear.CRPIX2 + v - shift, 1e-7) << t.p << "_" << t.q;
  }
}

TEST(WcsSolutionTest, ClearAndCopy) {
  WCSSolution s = Linear(1, 2);
  s.kind = 3;
  s.BP[kSip30] = 4;
  WCSSolution copy;
  copy.CopyFrom(s);
  EXPECT_EQ(copy.kind, 3);
  EXPECT_EQ(copy.BP[kSip30], 4);
  EXPECT_EQ(copy.cdInverse, s.cdInverse);
  copy.Clear();
  EXPECT_EQ(copy.kind, 0);
  EXPECT_EQ(copy.CRVAL2, 0);
  EXPECT_EQ(copy.BP[kSip30], 0);
  EXPECT_EQ(copy.cdInverse[0], 0);
}

}  // namespace
