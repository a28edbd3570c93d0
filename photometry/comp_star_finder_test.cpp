/*
 * Checks the finder on synthetic frames and on candidates filled in by hand. Field draws Gaussian
 * stars on a flat level of 100 and makes catalog stars through the same plate, so pixel and sky
 * positions agree by construction. The fence, limit, fit and order tests need no image and set
 * just the members their function reads. The settings test saves and loads inside a ScopedDataDir.
 */
#include "photometry/comp_star_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/test_support.h"
#include "viewer/star_color_table.h"

namespace {

constexpr int kSide = 40;

// A linear plate of 1"/px with its reference pixel at the frame's centre.
WCSSolution Plate() {
  WCSSolution w;
  w.kind = 1;
  w.CRPIX1 = w.CRPIX2 = kSide / 2.0;
  w.CRVAL1 = 150.0;
  w.CRVAL2 = 20.0;
  // The CD terms are in degrees per pixel, hence the 3600. The negative first term makes RA grow
  // towards smaller x. The inverse is derived from these terms, so it is computed after them.
  w.CD1_1 = -1.0 / 3600.0;
  w.CD2_2 = 1.0 / 3600.0;
  w.ComputeCdInverse();
  return w;
}

// The three frames have to view the pixels member, not hold copies, because Star draws after the
// constructor has set them up. A copied Field would therefore still look at the first one's
// pixels.
struct Field {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kSide * kSide, 100);
  CompStarFinderFrames in;

  Field() {
    in.solution = Plate();
    in.frames.assign(3, PixelFrame{pixels, kSide, kSide});
  }
  void Star(double x, double y, double peak) {
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        // The 0.5 takes the distance from the pixel's middle. The profile exp(-r2 / 4) has a sigma
        // of about 1.4 pixels.
        const double r2 = (i + 0.5 - x) * (i + 0.5 - x) + (j + 0.5 - y) * (j + 0.5 - y);
        pixels[j * kSide + i] += static_cast<std::uint16_t>(peak * std::exp(-r2 / 4.0));
      }
  }
  // Only B and V are set, so every star made here lacks a V-R index.
  CatalogStar At(double x, double y) const {
    const SkyPosition sky = in.solution.PixelToSky(x, y);
    CatalogStar s;
    s.ra = sky.ra;
    s.dec = sky.dec;
    s.SetBand(kSlotB, 12.6);
    s.SetBand(kSlotV, 12.0);
    return s;
  }
};

TEST(CompStarFinderTest, StarMeasuredOnTheFirstFrameVisibleOnEveryFrame) {
  Field f;
  f.Star(20.3, 19.6, 5000);
  CatalogStar star = f.At(20.3, 19.6);
  // Set beforehand so that the clearing can be seen.
  star.flags = kStarComparisonCandidate;
  StarColorTable colours;
  colours.Build();
  const auto c = EvaluateCompStarCandidate(f.in, star, 12.0, colours);
  ASSERT_TRUE(c);
  EXPECT_EQ(star.flags & kStarComparisonCandidate, 0) << "each load clears the finder's mark";
  EXPECT_DOUBLE_EQ(c->visibility, 100.0);
  // The brightest pixel is (20, 19), whose middle lies at r2 = 0.05 from the star: about 4937 on
  // top of the level of 100.
  EXPECT_GT(c->medianPeak, 4000);
  EXPECT_NEAR(c->bMinusV, 0.6, 1e-9);
  EXPECT_EQ(c->vMinusR, 1000.0) << "no R magnitude";
  EXPECT_GT(c->snr, 10.0);
  EXPECT_NEAR(c->offset, 12.0 - c->instMag, 1e-12);
  // The table's 0xRRGGBB as a 0x00BBGGRR cell colour.
  const std::uint32_t rgb = colours.ColorOf(0.6);
  EXPECT_EQ(c->colour, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
}

TEST(CompStarFinderTest, EdgesOfTheFrame) {
  Field f;
  StarColorTable colours;
  // An x of -3 fails the bounds test before any pixel is read.
  CatalogStar off = f.At(-3.0, 10.0);
  EXPECT_FALSE(EvaluateCompStarCandidate(f.in, off, 12.0, colours)) << "off the first frame";
  // At y = 0.4 the star is on the frame and can be measured, but its row rounds to 0 and the block
  // would start at row -1. The candidate exists with no visible frame.
  f.Star(10.0, 0.4, 3000);
  CatalogStar edge = f.At(10.0, 0.4);
  const auto c = EvaluateCompStarCandidate(f.in, edge, 12.0, colours);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->visibility, 0.0) << "the 3x3 block leaves the outermost row";
  EXPECT_EQ(c->medianPeak, 0);
  EXPECT_EQ(c->colour, 0u) << "empty colour table";
}

// Keeps catalogMag - instMag equal to the offset, as in a measured candidate. Every catalog
// magnitude comes out as -8, so tests of the fit put in their own.
std::vector<CompStarCandidate> WithOffsets(std::initializer_list<double> offsets) {
  std::vector<CompStarCandidate> v;
  for (double o : offsets) {
    CompStarCandidate c;
    c.offset = o;
    c.instMag = -8.0 - o;
    c.catalogMag = c.instMag + o;
    v.push_back(c);
  }
  return v;
}

TEST(CompStarFinderTest, InterquartileFenceOnTheSortedOffsets) {
  // Sorted: 0, 20, 20.1, 20.2, 20.3, 20.4, 20.5, 40; Q1 = [2] 20.1, Q3 = [6] 20.5, k = 0.6.
  std::vector<CompStarCandidate> v = WithOffsets({20.3, 40, 20.1, 0, 20.5, 20.2, 20.4, 20.0});
  // The fence runs from 19.5 to 21.1, so 20.0 stays in although it lies below Q1. The shuffled
  // input shows that the function sorts for itself.
  FlagCompStarOutliers(v);
  std::vector<double> outliers;
  for (const CompStarCandidate& c : v)
    if (c.outlier) outliers.push_back(c.offset);
  EXPECT_EQ(outliers, (std::vector<double>{0, 40}));
  EXPECT_EQ(v.front().offset, 0) << "sorted ascending";
}

TEST(CompStarFinderTest, SelectionLimits) {
  const CompStarFinderSettings defaults;
  // medianPeak and V-R keep their initial values, which is harmless because the default limits on
  // them are switched off.
  CompStarCandidate good;
  good.catalogMag = 12.0;
  good.bMinusV = 0.7;
  good.visibility = 100.0;
  good.snr = 50.0;
  CompStarCandidate noColour = good;
  noColour.bMinusV = 1000.0;
  CompStarCandidate faint = good;
  faint.snr = 5.0;
  CompStarFinderSettings off = defaults;
  off.applyFilter = 0;
  CompStarFinderSettings radius = defaults;
  radius.useRadius = 1;
  radius.radiusArcmin = 10.0;
  CompStarCandidate far = good;
  far.ra = 150.0;
  far.dec = 20.2;  // 12' north of the centre
  const SkyPosition centre{150.0, 20.0};
  // The cases hold references, so the settings and candidates above must live as long as the
  // table.
  struct Case {
    const char* what;
    const CompStarFinderSettings& s;
    const CompStarCandidate& c;
    std::optional<SkyPosition> centre;
    bool rejected;
  } cases[] = {
      {"passes every default limit", defaults, good, centre, false},
      {"no (B-V)", defaults, noColour, centre, true},
      {"SNR below 10", defaults, faint, centre, true},
      {"filter off", off, noColour, centre, false},
      {"beyond the radius", radius, far, centre, true},
      {"no marker set", radius, far, std::nullopt, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(IsCompStarFilteredOut(k.s, k.c, k.centre), k.rejected) << k.what;
}

TEST(CompStarFinderTest, LineFitAndScatter) {
  std::vector<CompStarCandidate> v = WithOffsets({20.0, 20.2});
  // Two equal values of -8 make the divisor 2 * 128 - 16 * 16 = 0. The offsets still hold 20.0 and
  // 20.2, and the deviation comes from those.
  v[0].instMag = v[1].instMag = -8.0;
  v[0].catalogMag = 12.0;
  v[1].catalogMag = 12.2;
  CompStarFit fit = FitCompStarCandidates(v);
  EXPECT_EQ(fit.slope, 0.0) << "equal instrumental magnitudes";
  EXPECT_DOUBLE_EQ(fit.intercept, 12.1);
  EXPECT_NEAR(fit.deviation, 0.1, 1e-12);
  v = WithOffsets({20.0, 20.0, 20.5});
  for (int i = 0; i < 3; ++i) {
    v[i].instMag = -10.0 + i;
    v[i].catalogMag = v[i].instMag + v[i].offset;
  }
  // The first two stars lie on catalog = instrumental + 20. With the third included the slope
  // would be 1.25.
  v[2].outlier = true;
  fit = FitCompStarCandidates(v);
  EXPECT_NEAR(fit.slope, 1.0, 1e-12) << "the outlier stays out";
  EXPECT_NEAR(fit.intercept, 20.0, 1e-9);
  EXPECT_EQ(FitCompStarCandidates({}).slope, 0.0);
}

TEST(CompStarFinderTest, SettingsRecord) {
  varnu::test::ScopedDataDir data;
  CompStarFinderSettings s;
  const std::vector<unsigned char> bytes = EncodeCompStarFinderFile(s);
  // Four bytes of version and the record of 144. The version is stored low byte first, as 03 00 02
  // 00.
  ASSERT_EQ(bytes.size(), 148u);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[2], 0x02);
  double minMag = 0;
  std::memcpy(&minMag, bytes.data() + 4, 8);
  EXPECT_EQ(minMag, 9.0);
  // The radius is at 128 in the record and its switch at 136, which puts applyFilter at 137.
  EXPECT_EQ(bytes[4 + 137], 1) << "applyFilter";
  // Both values differ from the defaults, so a load that fell back to them would show.
  s.maxSnr = 123.0;
  s.useRadius = 1;
  ASSERT_TRUE(SaveCompStarFinderSettings(s));
  const CompStarFinderSettings back = LoadCompStarFinderSettings();
  EXPECT_EQ(back.maxSnr, 123.0);
  EXPECT_EQ(back.useRadius, 1);
  std::vector<unsigned char> other = EncodeCompStarFinderFile(s);
  other[0] = 0x02;  // 0x20002
  EXPECT_EQ(DecodeCompStarFinderFile(other).maxSnr, 300.0) << "another version keeps the defaults";
  // Leaves 96 bytes after the version. The right version byte goes back in, so the length alone
  // decides.
  other.resize(100);
  other[0] = 0x03;
  EXPECT_EQ(DecodeCompStarFinderFile(other).maxSnr, 300.0) << "a cut record";
  CompStarFinderSettings wild;
  wild.minMag = -4;
  wild.maxAdu = 5000000;
  wild.minBV = -500;
  wild.maxVisibility = 150;
  ClampCompStarFinderSettings(wild);
  EXPECT_EQ(wild.minMag, 0.0);
  EXPECT_EQ(wild.maxAdu, 1000000);
  EXPECT_EQ(wild.minBV, -99.0);
  EXPECT_EQ(wild.maxVisibility, 100.0);
}

}  // namespace

TEST(CompStarFinderTest, ListOrderByColumn) {
  CompStarCandidate a, b;
  a.row = 1, b.row = 2;
  a.ra = 10.0, b.ra = 9.0;
  a.dec = -5.0, b.dec = -5.0;
  a.catalogMag = 12.0, b.catalogMag = 13.0;
  a.bMinusV = 0.6, b.bMinusV = 1000.0;
  a.vMinusR = 0.4, b.vMinusR = 0.3;
  a.visibility = 100.0, b.visibility = 80.0;
  a.snr = 50.0, b.snr = 90.0;
  // Declination is equal on purpose and column 8 does not exist, so both give 0. The missing B-V
  // of b, held as 1000, sorts after 0.6. The second check in the loop confirms that swapped
  // arguments give the opposite sign.
  const int expected[] = {-1, 1, 0, -1, -1, 1, 1, -1, 0};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(CompareCompStarCandidates(a, b, column), expected[column]) << column;
    EXPECT_EQ(CompareCompStarCandidates(b, a, column), -expected[column]) << column;
  }
}
