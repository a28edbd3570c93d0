#include "astrometry/internal_star_extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>
#include <vector>

#include "astrometry/test_star_field.h"
#include "compute/opencl_test_support.h"
#include "compute/test_image_set.h"
#include "improc/thread_random.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

using varnu::test::StarField;
using varnu::test::TestFrame;
using varnu::test::TestStar;

// One frame on a device set (the CPU without an owner), extracted from the set's own pixels.
struct ExtractorSet {
  ExtractorSet(const TestFrame& frame, int width, int height,
               const ComputeChoicePort* owner = nullptr)
      : width(width),
        height(height),
        set(
            1, width, height, [&frame](int, int x, int y) { return frame.view().At(x, y); }, 2,
            owner) {}

  std::vector<StarMeasurement> Extract(InternalExtractorOptions options) {
    std::vector<std::uint16_t> downsampled(static_cast<std::size_t>(width) * height);
    return ExtractStarsInternal(set.engine, set.device.Frame(0), width, height, downsampled,
                                options);
  }

  int width, height;
  TestImageSet set;
};

InternalExtractorOptions FullResolutionPeaks() {
  InternalExtractorOptions options;
  options.frameIndex = 0;
  options.fullResolutionOptions = true;
  options.peakDetector = true;
  return options;
}

// The output star nearest (x, y) (pixel-index + 0.5 convention) within reach, or null.
const StarMeasurement* Nearest(const std::vector<StarMeasurement>& stars, double x, double y,
                               double reach) {
  const StarMeasurement* best = nullptr;
  double bestDistance = reach;
  for (const StarMeasurement& s : stars) {
    const double d = std::hypot(s.x - x, s.y - y);
    if (d <= bestDistance) best = &s, bestDistance = d;
  }
  return best;
}

// Stars on a grid from (30, 30), amplitudes falling with the index.
std::vector<TestStar> GridStars(int count, int perRow, int spacing = 30) {
  std::vector<TestStar> stars;
  for (int i = 0; i < count; ++i)
    stars.push_back({30.0 + spacing * (i % perRow) + 0.3, 30.0 + spacing * (i / perRow) - 0.2,
                     4000.0 - 15.0 * i});
  return stars;
}

}  // namespace

TEST(InternalStarExtractorTest, FindsStarsAndRejectsALoneHotPixel) {
  const std::vector<TestStar> stars = {{60.2, 50.7, 3000}, {140.6, 90.1, 1500}};
  TestFrame frame = StarField(200, 160, stars, 21);
  frame.at(100, 120) = 9000;
  for (const bool peakDetector : {true, false}) {
    ExtractorSet set(frame, 200, 160);
    InternalExtractorOptions options = FullResolutionPeaks();
    options.peakDetector = peakDetector;
    const auto found = set.Extract(options);
    EXPECT_EQ(Nearest(found, 100.5, 120.5, 3.0), nullptr) << peakDetector;
    if (!peakDetector) continue;  // the saturated-star detector marks plateaus only
    ASSERT_EQ(found.size(), 2u);
    for (std::size_t i = 0; i < stars.size(); ++i) {
      EXPECT_NEAR(found[i].x, stars[i].x + 0.5, 0.1);
      EXPECT_NEAR(found[i].y, stars[i].y + 0.5, 0.1);
      EXPECT_EQ(found[i].seedX, static_cast<int>(found[i].x + 0.5));
      EXPECT_GT(found[i].snr, 10.0);
      EXPECT_NEAR(found[i].sky, 1000.0, 5.0);
      EXPECT_NEAR(found[i].skyLimit, 1060.0, 15.0);
    }
  }
}

TEST(InternalStarExtractorTest, LimitLetsOneMoreStarThrough) {
  const std::vector<TestStar> stars = GridStars(200, 20);
  const TestFrame frame = StarField(640, 340, stars, 22);
  ExtractorSet set(frame, 640, 340);
  for (const auto& [limit, expected] : {std::pair{105, 106u}, {50000, 200u}}) {
    InternalExtractorOptions options = FullResolutionPeaks();
    options.limit = limit;
    const auto found = set.Extract(options);
    ASSERT_EQ(found.size(), expected) << limit;
    for (std::size_t i = 0; i < found.size(); ++i) {
      ASSERT_NE(Nearest(found, stars[i].x + 0.5, stars[i].y + 0.5, 0.2), nullptr) << i;
      if (i > 0) {
        EXPECT_GE(found[i - 1].sum, found[i].sum);
      }
    }
  }
}

TEST(InternalStarExtractorTest, DownsampledPositionsAreInFullFramePixels) {
  const std::vector<TestStar> stars = {{200.0, 160.0, 3000}, {420.0, 300.0, 3000}};
  const TestFrame frame = StarField(640, 480, stars, 23, 4.0);
  for (const int frameIndex : {0, -1}) {
    ExtractorSet set(frame, 640, 480);
    InternalExtractorOptions options;
    options.frameIndex = frameIndex;
    options.factor = 4;
    options.peakDetector = true;
    const auto found = set.Extract(options);
    ASSERT_EQ(found.size(), 2u) << frameIndex;
    for (const TestStar& s : stars) {
      const StarMeasurement* m = Nearest(found, s.x + 0.5, s.y + 0.5, 1.0);
      ASSERT_NE(m, nullptr) << frameIndex;
      EXPECT_EQ(m->seedX, static_cast<int>(m->x + 0.5));
      EXPECT_EQ(m->seedY, static_cast<int>(m->y + 0.5));
    }
  }
}

TEST(InternalStarExtractorTest, DeviceAndCpuFindTheSameStars) {
  DeviceTestContext context;
  VARNU_SKIP_WITHOUT_OPENCL(context);
  const TestFrame frame = StarField(640, 400, GridStars(60, 10, 60), 27);
  struct Case {
    const char* name;
    int factor, frameIndex;
    bool peakDetector;
  };
  const Case cases[] = {
      {"full resolution", 1, 0, true},
      {"factor 4 from the set", 4, 0, true},
      {"factor 2 from the pixels", 2, -1, true},
      {"saturated-star detector", 1, 0, false},
  };
  for (const Case& c : cases) {
    InternalExtractorOptions options = FullResolutionPeaks();
    options.factor = c.factor;
    options.frameIndex = c.frameIndex;
    options.peakDetector = c.peakDetector;
    options.fullResolutionOptions = c.factor == 1;
    ExtractorSet cpu(frame, 640, 400);
    ExtractorSet device(frame, 640, 400, &context.owner());
    ASSERT_TRUE(device.set.OnDevice());
    const auto onCpu = cpu.Extract(options);
    const auto onDevice = device.Extract(options);
    ASSERT_EQ(onDevice.size(), onCpu.size()) << c.name;
    if (c.peakDetector) {
      EXPECT_GT(onCpu.size(), 10u) << c.name;
    }
    for (std::size_t i = 0; i < onCpu.size(); ++i) {
      EXPECT_EQ(onDevice[i].x, onCpu[i].x) << c.name << " " << i;
      EXPECT_EQ(onDevice[i].y, onCpu[i].y) << c.name << " " << i;
      EXPECT_EQ(onDevice[i].sum, onCpu[i].sum) << c.name << " " << i;
    }
  }
}

TEST(InternalStarExtractorTest, OneThreadAndEightGiveTheSameStarsInTheSameOrder) {
  // One 40 x 40 tile of a star and its noise repeated: every star measures the same, so only the
  // order of the work decides the order of the output.
  const TestFrame tile = StarField(40, 40, {{20.3, 19.8, 3000}}, 28);
  const TestFrame frame(640, 480, [&tile](int x, int y) { return tile.view().At(x % 40, y % 40); });
  const auto fields = [](const std::vector<StarMeasurement>& stars) {
    std::vector<std::tuple<double, double, int, int, int, int, double, double, double, float>> f;
    for (const StarMeasurement& s : stars)
      f.emplace_back(s.x, s.y, s.sum, s.seedX, s.seedY, s.peakX, s.sky, s.snr, s.peakSignificance,
                     s.skyLimit);
    return f;
  };
  for (const int factor : {1, 2}) {
    ExtractorSet set(frame, 640, 480);
    InternalExtractorOptions options = FullResolutionPeaks();
    options.factor = factor;
    options.threads = 1;
    ThreadRandom::Seed(1);
    const auto serial = set.Extract(options);
    options.threads = 8;
    ThreadRandom::Seed(1);
    const auto parallel = set.Extract(options);
    EXPECT_GT(serial.size(), 100u) << factor;
    EXPECT_EQ(fields(parallel), fields(serial)) << factor;
  }
}

TEST(InternalStarExtractorTest, BorrowedWorkingPixelsAreLeftAlone) {
  const TestFrame frame = StarField(200, 160, {{60.2, 50.7, 3000}}, 29);
  ExtractorSet set(frame, 200, 160);
  std::vector<std::uint16_t> mine(200 * 160, 7);
  set.set.engine.BorrowBuffer(24, mine);
  EXPECT_EQ(set.Extract(FullResolutionPeaks()).size(), 1u);
  EXPECT_EQ(std::count(mine.begin(), mine.end(), 7), 200 * 160);
}

TEST(InternalStarExtractorTest, DuplicatesWithinTwoPixelsInBothAxesGo) {
  auto star = [](double x, double y, int sum) {
    StarMeasurement m;
    m.x = x, m.y = y, m.sum = sum;
    return m;
  };
  struct Case {
    const char* name;
    std::vector<StarMeasurement> stars;
    std::vector<int> keptSums;
  };
  const std::vector<Case> cases = {
      {"2 apart in both axes: the brighter", {star(10, 10, 5), star(12, 12, 9)}, {9}},
      {"3 apart in x", {star(10, 10, 5), star(13, 12, 9)}, {9, 5}},
      {"3 apart in y", {star(10, 10, 9), star(12, 13, 5)}, {9, 5}},
      {"compared with the last kept only",
       {star(10, 10, 9), star(11.5, 10, 8), star(13, 10, 7)},
       {9, 7}},
      {"a star at (-1, -1) is taken for the start", {star(-1, -1, 3)}, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> sums;
    for (const StarMeasurement& m : RemoveDuplicateStars(c.stars)) sums.push_back(m.sum);
    EXPECT_EQ(sums, c.keptSums) << c.name;
  }
}

TEST(InternalStarExtractorTest, RunRefusesAFactorBelowOne) {
  const TestFrame frame = StarField(100, 100, {{50, 50, 3000}}, 24);
  ExtractorSet set(frame, 100, 100);
  EXPECT_FALSE(
      RunInternalExtractor(set.set.engine, set.set.device.Frame(0), 100, 100, 0, 0, true, true));
  const auto found =
      RunInternalExtractor(set.set.engine, set.set.device.Frame(0), 100, 100, 0, 1, true, true);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->size(), 1u);
}

// 150 stars of sigma 1.5 on a sky of 1000 with noise 10: at least 95 % of the stars that SEP
// finds above SNR 10 at the same threshold are found, within 0.1 pixel of SEP's position.
TEST(InternalStarExtractorTest, AgreesWithSepOnAGeneratedField) {
  constexpr int kSize = 1024;
  std::mt19937 random(25);
  std::uniform_real_distribution<double> place(40.0, kSize - 40.0);
  std::uniform_real_distribution<double> brightness(0.0, 1.0);
  std::vector<TestStar> stars;
  while (stars.size() < 150) {
    const TestStar s{place(random), place(random), 60.0 * std::pow(100.0, brightness(random))};
    bool apart = true;
    for (const TestStar& o : stars) apart = apart && std::hypot(s.x - o.x, s.y - o.y) > 20.0;
    if (apart) stars.push_back(s);
  }
  const TestFrame frame = StarField(kSize, kSize, stars, 26);

  varnu::test::TempDir dir;
  const std::string raw = (dir.path() / "field.u16").string();
  {
    std::ofstream out(raw, std::ios::binary);
    const auto pixels = frame.view().pixels;
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size_bytes()));
  }
  const auto sep = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\nimport sep",
      "n = int(sys.argv[2])\n"
      "data = np.fromfile(sys.argv[1], dtype=np.uint16).reshape(n, n).astype(np.float64)\n"
      "bkg = sep.Background(data)\n"
      "sub = data - bkg\n"
      "objs = sep.extract(sub, 3.0, err=bkg.globalrms)\n"
      "x, y, flag = sep.winpos(sub, objs['x'], objs['y'], 1.5 * np.ones(len(objs)))\n"
      "flux, err, _ = sep.sum_circle(sub, x, y, 3.0, err=bkg.globalrms, gain=1.0)\n"
      "for i in range(len(objs)):\n"
      "  if flag[i] == 0 and flux[i] > 10 * err[i]: print(x[i], y[i])\n",
      {raw, std::to_string(kSize)});
  if (!sep) GTEST_SKIP() << "python3 with numpy and sep is missing";

  ExtractorSet set(frame, kSize, kSize);
  const auto found = set.Extract(FullResolutionPeaks());
  std::istringstream lines(*sep);
  int sepStars = 0, matched = 0;
  double x = 0.0, y = 0.0;
  while (lines >> x >> y) {
    ++sepStars;
    if (Nearest(found, x + 0.5, y + 0.5, 0.1)) ++matched;
  }
  ASSERT_GT(sepStars, 100);
  EXPECT_GE(matched, 0.95 * sepStars) << matched << " of " << sepStars;
}
