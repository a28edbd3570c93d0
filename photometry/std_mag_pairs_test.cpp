// Standard-star pairs and the transform fit: coefficients from synthetic B, V and R frames of
// stars with known colour terms, checked against numpy's least squares and R squared, and the
// pairing and filter rules that decide which pairs enter the fit.

#include "photometry/std_mag_pairs.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "photometry/transform_coefficients_file.h"
#include "tests/python_oracle.h"

namespace {

constexpr double kRadius = 5.0;  // arc seconds
constexpr double kTbBv = 0.07, kTvBv = -0.052, kTvVr = 0.031, kTrVr = -0.04;

struct Star {
  double ra, dec, b, v, r;
};

// 12 stars with B-V from 0.1 to 1.5, each measured once per band, with a small fixed scatter.
std::vector<Star> Stars() {
  std::vector<Star> stars;
  for (int k = 0; k < 12; ++k) {
    // The colours are chosen first and B and R derived from them: B-V runs from 0.1 to 1.497 and
    // V-R from 0.05 to 0.71.
    const double v = 11.0 + 0.3 * k, bv = 0.1 + 0.127 * k, vr = 0.05 + 0.06 * k;
    // Neighbours are 0.01 degrees apart in RA, over 30 arc seconds at this declination. With a
    // radius of 5 no star can pair with another.
    stars.push_back({150.0 + 0.01 * k, 20.0 + 0.005 * (k % 4), v + bv, v, v - vr});
  }
  return stars;
}

// Builds the instrumental magnitude backwards from the colour term: b = B - 2.0 - 0.07 * (B-V), so
// B-b plotted against B-V has slope 0.07. Bands other than 1 to 3 keep a true magnitude of -99 and
// have to be filled in by the caller.
TransformMeasurement Measure(const Star& s, int band, double time, double scatter) {
  TransformMeasurement m;
  m.ra = s.ra, m.dec = s.dec, m.time = time, m.band = band;
  // These pass the default filter: 0.005 lies between 1/900 and 1/50, and 20000 is below 45000.
  m.errTrue = 0.01, m.errInst = 0.005, m.peak = 20000, m.snr = 200;
  const double bv = s.b - s.v, vr = s.v - s.r;
  if (band == 1) m.trueMag = s.b, m.instMag = s.b - 2.0 - kTbBv * bv + scatter;
  if (band == 2) m.trueMag = s.v, m.instMag = s.v - 1.5 - kTvBv * bv + scatter;
  if (band == 3) m.trueMag = s.r, m.instMag = s.r - 1.2 - kTrVr * vr + scatter;
  return m;
}

std::vector<TransformMeasurement> Night(bool withR) {
  std::vector<TransformMeasurement> m;
  const auto stars = Stars();
  for (std::size_t k = 0; k < stars.size(); ++k) {
    // The factor runs through -2, 0, 2, -1, 1 and repeats, so the scatter is at most 0.0008 and
    // the same on every run. V gets the opposite sign, so that it doubles in b-v instead of
    // cancelling.
    const double scatter = 0.0004 * ((k * 7) % 5 - 2.0);
    m.push_back(Measure(stars[k], 1, 1000.0, scatter));
    m.push_back(Measure(stars[k], 2, 1060.0, -scatter));
    if (withR) m.push_back(Measure(stars[k], 3, 1120.0, scatter));
  }
  return m;
}

// Reads blocks of 24 numbers, 12 x and then 12 y, and prints slope and R squared for each. The
// block size is tied to the 12 stars.
constexpr const char* kNumpyFit = R"(
vals = [float(a) for a in sys.argv[1:]]
for k in range(0, len(vals), 24):
    x = np.array(vals[k:k+12]); y = np.array(vals[k+12:k+24])
    slope, intercept = np.polyfit(x, y, 1)
    r2 = np.corrcoef(x, y)[0, 1] ** 2
    print("%.12f %.12f" % (slope, r2))
)";

TEST(StdMagPairs, CoefficientsMatchNumpyAndTheColourTerms) {
  auto pairs = BuildStdMagPairs(Night(false), kRadius);
  ASSERT_EQ(pairs.size(), 12u);
  StdMagPairSettings settings;
  // numpy fits the same points for each vertical entry of "B-V".
  std::vector<std::string> args;
  for (int kind = 0; kind < 3; ++kind) {
    ComputePairValues(pairs, FindPairType("B-V"), kind, settings);
    // Six decimals are enough for x, whose colours have at most three. The y values carry the
    // scatter and are written with 15 digits below.
    for (auto& p : pairs) args.push_back(std::to_string(p.x));
    for (auto& p : pairs) {
      std::ostringstream t;
      t.precision(15);
      t << p.y;
      args.push_back(t.str());
    }
  }
  const auto coefficients = GenerateCoefficients(pairs, settings);
  ASSERT_EQ(coefficients.size(), 3u);
  EXPECT_EQ(coefficients[0].name, "Tbv");
  EXPECT_EQ(coefficients[1].name, "Tb_bv");
  EXPECT_EQ(coefficients[2].name, "Tv_bv");
  // b-v has slope 1 - 0.07 - 0.052 = 0.878 against B-V, and Tbv is its inverse, about 1.139.
  EXPECT_NEAR(coefficients[0].value, 1.0 / (1.0 - kTbBv + kTvBv), 0.001);
  EXPECT_NEAR(coefficients[1].value, kTbBv, 0.001);
  EXPECT_NEAR(coefficients[2].value, kTvBv, 0.001);

  const auto out = varnu::test::PythonOutput("import sys\nimport numpy as np", kNumpyFit, args);
  // The checks against the known colour terms stand above this line, so they run even where numpy
  // is missing.
  if (!out) GTEST_SKIP() << "python3 with numpy is missing";
  std::istringstream read(*out);
  for (int kind = 0; kind < 3; ++kind) {
    double slope = 0, r2 = 0;
    ASSERT_TRUE(read >> slope >> r2) << *out;
    // Only the first entry is inverted, as in GenerateCoefficients.
    const double value = kind == 0 ? 1.0 / slope : slope;
    EXPECT_NEAR(coefficients[kind].value, value, 1e-6) << kind;
    EXPECT_NEAR(coefficients[kind].rSquared, r2, 1e-6) << kind;
  }
  EXPECT_LT(coefficients[1].rSquared, 0.9999) << "the scatter is seen";
}

TEST(StdMagPairs, BuildingPairsLeavesTheMeasurementsAsTheyWere) {
  const auto night = Night(true);
  auto copy = night;
  // The first result is dropped on purpose. The builder shifts times in its own copy, and the loop
  // below shows that the caller's times have not moved.
  BuildStdMagPairs(copy, kRadius);
  const auto again = BuildStdMagPairs(copy, kRadius);
  for (std::size_t k = 0; k < night.size(); ++k) EXPECT_EQ(copy[k].time, night[k].time) << k;
  EXPECT_EQ(again.size(), 24u);  // 12 B-V and 12 V-R
}

TEST(StdMagPairs, PairingRules) {
  const Star s{10.0, 10.0, 12.5, 12.0, 11.7};
  struct Case {
    const char* name;
    std::vector<TransformMeasurement> m;
    std::size_t pairs;
  };
  auto far = Measure(s, 2, 5000.0, 0);
  // 6 arc seconds in RA shrink to about 5.9 on the sky at declination 10, still outside the radius
  // of 5.
  far.ra += 6.0 / 3600.0;
  auto noMag = Measure(s, 2, 5000.0, 0);
  noMag.trueMag = -99.0;
  auto badBand = Measure(s, 2, 5000.0, 0);
  // A negative band would index outside the maps, so it must be dropped before grouping.
  badBand.band = -1;
  const Case cases[] = {
      {"nearest V however far in time", {Measure(s, 1, 0, 0), Measure(s, 2, 90000.0, 0)}, 1},
      {"beyond five pixel scales", {Measure(s, 1, 0, 0), far}, 0},
      {"no standard magnitude", {Measure(s, 1, 0, 0), noMag}, 0},
      {"band outside the table", {Measure(s, 1, 0, 0), badBand}, 0},
      {"same band only", {Measure(s, 1, 0, 0), Measure(s, 1, 60, 0)}, 0},
  };
  for (const Case& c : cases) {
    const auto pairs = BuildStdMagPairs(c.m, kRadius);
    EXPECT_EQ(pairs.size(), c.pairs) << c.name;
    if (!pairs.empty()) {
      EXPECT_EQ(pairs[0].typeName, "B-V") << c.name;
    }
  }
}

// The B measurement at 400 s is 300 s from the early V and 600 s from the late one. The input is
// out of time order, so the result depends on the sort, and the instrumental magnitudes 1.0 and
// 2.0 tell which V was taken.
TEST(StdMagPairs, NearestVGroupInTimeIsTheOnePaired) {
  const Star s{10.0, 10.0, 12.5, 12.0, 11.7};
  auto early = Measure(s, 2, 100.0, 0), late = Measure(s, 2, 1000.0, 0);
  early.instMag = 1.0, late.instMag = 2.0;
  const std::vector<TransformMeasurement> m = {late, Measure(s, 1, 400.0, 0), early};
  const auto pairs = BuildStdMagPairs(m, kRadius);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].instMag2, 1.0);
}

TEST(StdMagPairs, VIPairsTakeTheirRFromTheThirdMeasurementOrStayOutOfTheRFit) {
  const Star s{10.0, 10.0, 12.5, 12.0, 11.7};
  // Measure has no formula for band 4, so a V measurement is taken and its band and magnitudes
  // replaced.
  auto i = Measure(s, 2, 60, 0);
  i.band = 4, i.trueMag = 11.4, i.instMag = 10.0;
  const std::vector<TransformMeasurement> withR = {Measure(s, 2, 0, 0), i, Measure(s, 3, 30, 0)};
  auto pairs = BuildStdMagPairs(withR, kRadius);
  const PairType* vi = FindPairType("V-I");
  std::vector<StdMagPair> viPairs;
  // The three bands also give a V-R and an R-I pair, so the V-I pair is picked out by name.
  for (auto& p : pairs) {
    if (p.typeName == "V-I") viPairs.push_back(p);
  }
  ASSERT_EQ(viPairs.size(), 1u);
  ComputePairValues(viPairs, vi, 3, {});
  EXPECT_FALSE(viPairs[0].excluded);
  // R-r is 1.2 - 0.04 * 0.3 = 1.188, which shows that the R values were taken from the third
  // measurement.
  EXPECT_NEAR(viPairs[0].y, 11.7 - (11.7 - 1.2 - kTrVr * 0.3), 1e-9);

  auto lonely = BuildStdMagPairs(std::vector{Measure(s, 2, 0, 0), i}, kRadius);
  ASSERT_EQ(lonely.size(), 1u);
  ComputePairValues(lonely, vi, 3, {});
  EXPECT_TRUE(lonely[0].excluded) << "no R value: not a point at y = 0";
  // The missing R only affects kind 3; the same pair is a valid point for v-i.
  ComputePairValues(lonely, vi, 0, {});
  EXPECT_FALSE(lonely[0].excluded);
}

TEST(StdMagPairs, SignalToNoiseAndPeakFilter) {
  const Star s{10.0, 10.0, 12.5, 12.0, 11.7};
  auto pairs = BuildStdMagPairs(std::vector{Measure(s, 1, 0, 0), Measure(s, 2, 60, 0)}, kRadius);
  ASSERT_EQ(pairs.size(), 1u);
  struct Case {
    double errInst1, peak2, minSnr, maxSnr;
    bool excluded;
  };
  const Case cases[] = {
      {0.03, 20000, 50, 900, true},    // above 1 / 50
      {0.03, 20000, 0, 900, false},    // no lower SNR limit
      {0.0005, 20000, 50, 900, true},  // below 1 / 900
      {0.0005, 20000, 50, 0, false},   // no upper SNR limit
      {0.005, 46000, 50, 900, true},   // above Max ADU
  };
  for (const Case& c : cases) {
    // One pair is reused for all cases. That works because ComputePairValues sets the excluded
    // flag anew each time, and each case sets both values it varies.
    pairs[0].errInst1 = c.errInst1, pairs[0].peak2 = c.peak2;
    StdMagPairSettings settings;
    settings.minSnr = c.minSnr, settings.maxSnr = c.maxSnr;
    ComputePairValues(pairs, FindPairType("B-V"), 0, settings);
    EXPECT_EQ(pairs[0].excluded, c.excluded) << c.errInst1 << " " << c.minSnr << " " << c.maxSnr;
  }
  ComputePairValues(pairs, FindPairType("V-R"), 0, {});
  EXPECT_TRUE(pairs[0].excluded) << "another pair type";
}

TEST(StdMagPairs, FitLineEdges) {
  std::vector<StdMagPair> pairs(3);
  // With all x at 0.5 the divisor is 3 * 0.75 - 1.5 * 1.5 = 0, so the slope is 0 and the intercept
  // is the mean of 1, 2 and 3. Deactivating all pairs afterwards leaves nothing to fit, and the
  // result is all zeros.
  for (int k = 0; k < 3; ++k) pairs[k].x = 0.5, pairs[k].y = 1.0 + k, pairs[k].yErr = 0.1;
  LineFit fit = FitLine(pairs);
  EXPECT_EQ(fit.slope, 0.0);
  EXPECT_DOUBLE_EQ(fit.intercept, 2.0);
  EXPECT_DOUBLE_EQ(fit.meanError, 0.1);
  for (auto& p : pairs) p.deactivated = true;
  fit = FitLine(pairs);
  EXPECT_EQ(fit.slope, 0.0);
  EXPECT_EQ(fit.intercept, 0.0);
  EXPECT_EQ(fit.rSquared, 0.0);
}

TEST(StdMagPairs, CoefficientNamesInTableOrder) {
  auto pairs = BuildStdMagPairs(Night(true), kRadius);
  std::vector<std::string> names;
  for (auto& c : GenerateCoefficients(pairs, {})) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Tbv", "Tb_bv", "Tv_bv", "Tvr", "Tv_vr", "Tr_vr"}));
  EXPECT_EQ(CoefficientName("V-I", "R-r"), "Tr_vi");
  // Lookup is by exact text within one pair type: "r-i" belongs to R-I and is not found under V-I.
  EXPECT_EQ(CoefficientName("V-I", "r-i"), std::nullopt);
}

TEST(TransformCoefficientsFile, SectionsAndThreeDecimals) {
  // -0.0004 rounds to zero at three decimals but keeps its sign in the text, as -0.000.
  const std::vector<GeneratedCoefficient> c = {
      {"Tbv", 1.1, 0.02, 0.99}, {"Tb_bv", 0.05, 0.01, 0.4}, {"Tv_bv", -0.0004, 0.0, 1.0}};
  const std::string text = CoefficientsFileText(c, {"1.0.0", "Unspecified", 2026, 3, 4, 5, 6, 7});
  EXPECT_EQ(text,
            "[Setup]\r\n"
            "description= Varnu - Version 1.0.0, Telescope= Unspecified, Time created (UT) = "
            "2026_03_04_05:06:07\r\n"
            "[Coefficients]\r\nTbv= 1.100\r\nTb_bv= 0.050\r\nTv_bv= -0.000\r\n"
            "[Error]\r\nTbv= 0.020\r\nTb_bv= 0.010\r\nTv_bv= 0.000\r\n"
            "[R Squared Values]\r\nTbv= 0.990\r\nTb_bv= 0.400\r\nTv_bv= 1.000\r\n");
  // Without coefficients the four section headings are still written. Only the length is compared
  // here.
  EXPECT_EQ(CoefficientsFileText({}, {"1.0.0", "Site", 2026, 1, 1, 0, 0, 0}).size(),
            std::string("[Setup]\r\ndescription= Varnu - Version 1.0.0, Telescope= Site, Time "
                        "created (UT) = 2026_01_01_00:00:00\r\n[Coefficients]\r\n[Error]\r\n[R "
                        "Squared Values]\r\n")
                .size());
}

}  // namespace
