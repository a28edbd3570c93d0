#include "astrometry/star_quality_sampling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astrometry/extract_stars.h"
#include "astrometry/load_img_at_index.h"
#include "astrometry/solved_frames_test_set.h"

namespace {

using namespace varnu::test;

constexpr int kSize = 120;
constexpr double kSky = 1000.0;

// perRow x perRow stars of one width, spacing pixels apart from (origin, origin).
TestFrame Stars(double sigma, int perRow = 4, int spacing = 25, int size = kSize,
                double origin = 22.0) {
  std::vector<TestStar> stars;
  for (int i = 0; i < perRow * perRow; ++i)
    stars.push_back({origin + spacing * (i % perRow), origin + spacing * (i / perRow), 3000.0});
  return StarField(size, size, stars, 3, sigma, kSky, 5.0);
}

TanHeader Solved() {
  return {kSize / 2.0, kSize / 2.0};
}

struct Case {
  std::vector<double> sigmas;
  int unsolved;  // -1 for none
  bool requireWcs;
  int expected;
};

TEST(StarQualitySampling, TakesTheSharpestImageOfTheList) {
  const Case cases[] = {{{2.0, 1.2, 1.6}, -1, true, 1},
                        {{2.0, 1.2, 1.6}, 1, true, 2},
                        {{2.0, 1.2, 1.6}, 1, false, 1},
                        {{1.4, 1.4, 2.0}, -1, true, 0}};  // equal widths: the earlier image
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SolvedFramesSet run(kSize, kSize, false);
    for (std::size_t k = 0; k < c.sigmas.size(); ++k)
      run.Add(Stars(c.sigmas[k]), int(k) == c.unsolved ? std::nullopt : std::optional(Solved()));
    std::int32_t index = -1;
    EXPECT_TRUE(
        SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, c.requireWcs));
    EXPECT_EQ(index, c.expected);
  }
}

TEST(StarQualitySampling, ImagesFarFromTheTypicalStarCountTakeNoPart) {
  SolvedFramesSet run(kSize, kSize, false);
  run.Add(Stars(2.0), Solved());
  run.Add(Stars(1.0, 2), Solved());  // 4 stars against 16: outside 8 to 24
  run.Add(Stars(1.7), Solved());
  std::int32_t index = -1;
  EXPECT_TRUE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, true));
  EXPECT_EQ(index, 2);
}

TEST(StarQualitySampling, TheRunsFramesAreMeasuredInPlace) {
  SolvedFramesSet run(kSize, kSize, false);
  for (double sigma : {1.2, 2.0, 2.0}) run.Add(Stars(sigma), Solved());
  ASSERT_TRUE(run.LoadRunFrames());
  const TestFrame sharper = Stars(0.9);
  const auto source = sharper.view().pixels;
  std::copy(source.begin(), source.end(), run.main.runFrames[2]->pixels().begin());
  std::int32_t index = -1;
  EXPECT_TRUE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, true));
  EXPECT_EQ(index, 2);
  for (const auto& frame : run.main.runFrames) EXPECT_NEAR(frame->cachedBackground, kSky, 10.0);
}

TEST(StarQualitySampling, NoChoiceWithoutTwoImagesOrAUsableOne) {
  SolvedFramesSet run(kSize, kSize, false);
  std::int32_t index = 5;
  EXPECT_FALSE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, false));
  EXPECT_EQ(index, 0);
  run.Add(Stars(1.5), Solved());
  index = 5;
  EXPECT_FALSE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, false));
  EXPECT_EQ(index, 0);
  run.Add(Stars(1.5), std::nullopt);
  run.paths[0] = run.dir.str() + "/missing.fits";
  run.set.SetFiles(run.paths, kSize, kSize);
  EXPECT_FALSE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index,
                                 true));  // one does not load, one unsolved
  EXPECT_TRUE(SampleStarQuality(run.main, run.main, run.main.SkyBackground(), index, false));
  EXPECT_EQ(index, 1);
}

TEST(StarQualitySampling, MeasuresTheCountAndTheWidthsOfTheFirst200Stars) {
  constexpr int kBig = 530;
  const double sigma = 1.3;
  SolvedFramesSet run(kBig, kBig, false);
  run.Add(Stars(sigma, 16, 30, kBig, 40.0), std::nullopt);
  int count = 0;
  auto image = LoadImgAtIndex(run.main, run.main, 0, count, false);
  ASSERT_TRUE(image);
  StarQualitySample sample;
  EXPECT_FALSE(MeasureFrameStars(run.main.SkyBackground(), *image->frame, 4, true, false, sample));
  EXPECT_EQ(image->frame->cachedBackground, 0.0);
  ASSERT_TRUE(MeasureFrameStars(run.main.SkyBackground(), *image->frame, 4, false, false, sample));
  EXPECT_EQ(sample.imageIndex, 4);
  const auto found = ExtractStars(run.main.SkyBackground(), *image->frame, *image->frame, 0, 1, 0);
  EXPECT_GT(found.size(), 200u);
  EXPECT_EQ(sample.starCount, static_cast<std::int32_t>(found.size()));
  ASSERT_EQ(sample.fwhms.size(), 200u);
  for (double fwhm : sample.fwhms) EXPECT_NEAR(fwhm, sigma * 2.35482, 0.15);
  EXPECT_NEAR(image->frame->cachedBackground, kSky, 10.0);
}

}  // namespace
