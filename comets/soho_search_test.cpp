/*
 * Checks the image routines on small hand-made frames, and the search on SohoNight, which supplies
 * frames with a known comet position in each. The routine tests compare exact values, while those
 * on the night allow a distance of 1 pixel. Track stages run once on the output of RunImageStages
 * and once on detections placed by hand, so that tracking is also tested apart from the imaging.
 * Image stages overwrite their frames, so a test that runs them builds its own night.
 */
#include "comets/soho_search.h"
#include "comets/soho_test_night.h"
#include "comets/soho_track_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using varnu::test::SohoNight;

constexpr SohoImageSize kSmall{64, 64};

std::vector<std::uint16_t> Flat(SohoImageSize size, std::uint16_t value) {
  return std::vector<std::uint16_t>(size.Pixels(), value);
}

std::size_t At(SohoImageSize size, int x, int y) {
  return static_cast<std::size_t>(y) * size.width + x;
}

TEST(SohoImageRoutinesTest, BackgroundSubtractionAndTheFilter) {
  // Identical frames of 10 or more vanish; a pixel below 10 everywhere has mean 0 and stays.
  std::vector<std::uint16_t> frames = Flat(kSmall, 500);
  frames.insert(frames.end(), frames.begin(), frames.end());
  // Set in both frames on purpose: if one of them kept 500, that sample alone would count and make
  // the mean 500.
  frames[At(kSmall, 5, 5)] = frames[kSmall.Pixels() + At(kSmall, 5, 5)] = 7;
  std::vector<std::uint16_t> mean(kSmall.Pixels());
  SohoMeanImage(frames, 2, kSmall, mean);
  EXPECT_EQ(mean[0], 500);
  EXPECT_EQ(mean[At(kSmall, 5, 5)], 0);
  std::vector<std::uint16_t> out(kSmall.Pixels());
  SohoSubtractImage(mean, std::span(frames).first(kSmall.Pixels()), out);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<long>(kSmall.Pixels() - 1));
  EXPECT_EQ(out[At(kSmall, 5, 5)], 7);

  // A lone hot pixel is the largest of its window: the filter leaves nothing of it.
  std::vector<std::uint16_t> hot = Flat(kSmall, 0);
  hot[At(kSmall, 10, 10)] = 60000;
  SohoFilter3x3(hot, kSmall, out);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
  std::vector<std::uint16_t> bright = Flat(kSmall, 40000);
  SohoFilter3x3(bright, kSmall, out);
  // Eight samples of 40000 make 320000, more than 16 bits hold; the corner's 120000 is capped as
  // well.
  EXPECT_EQ(out[At(kSmall, 20, 20)], 65535) << "capped";
  EXPECT_EQ(out[0], 3 * 40000 > 65535 ? 65535 : 3 * 40000) << "the corner's four, less one";
}

TEST(SohoImageRoutinesTest, RingMedianScalingAndThresholds) {
  // At this size the ring lies 100 pixels in, a quarter of the side, not 150.
  SohoImageSize size{400, 400};
  std::vector<std::uint16_t> frame = Flat(size, 2000);
  EXPECT_EQ(SohoRingMedian(frame, size), 2000.0);
  SohoScaleImage(frame, 2000.0, 3000.0);
  EXPECT_EQ(frame[0], 3000);
  std::vector<std::uint16_t> dark = Flat(size, 500);
  EXPECT_EQ(SohoRingMedian(dark, size), 0.0) << "outside 800..4199";
  // A median of 0 gives an infinite factor, and both of its outcomes are pinned: a lit pixel is
  // clamped to the top, while a zero pixel turns into NaN and comes out as 0.
  SohoScaleImage(dark, 0.0, 3000.0);
  EXPECT_EQ(*std::max_element(dark.begin(), dark.end()), 65535) << "500 x inf";
  std::vector<std::uint16_t> zero = Flat(size, 0);
  SohoScaleImage(zero, 0.0, 3000.0);
  EXPECT_EQ(*std::max_element(zero.begin(), zero.end()), 0) << "0 x inf is no number";

  // One tile of 0..1023: Q1 256, M 512, Q3 768, T = 512 x 2.5 + 512.
  SohoImageSize tile{32, 32};
  std::vector<std::uint16_t> ramp(tile.Pixels());
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint16_t>(i);
  std::vector<std::uint16_t> t(tile.Pixels());
  SohoBlockThresholds(ramp, tile, 2.5, t);
  // With the rounding half the value is 1280 + 512 + 0.5 = 1792.5, cut to 1792. The first and last
  // pixel together show that the threshold reaches across the tile.
  EXPECT_EQ(t[0], 1792);
  EXPECT_EQ(t[1023], 1792);
  // The largest of the neighbouring tiles reaches every pixel beside it.
  SohoImageSize three{96, 32};
  std::vector<std::uint16_t> tiles(three.Pixels(), 5);
  for (int y = 0; y < 32; ++y) tiles[At(three, 70, y)] = 9;  // part of tile 2 only
  for (int y = 0; y < 32; ++y)
    for (int x = 64; x < 96; ++x) tiles[At(three, x, y)] = 9;
  std::vector<std::uint16_t> most(three.Pixels());
  SohoNeighbourBlockMax(tiles, three, most);
  // Tile 0 borders only tile 1, which holds 5, so the 9 two tiles away does not reach it. Column
  // 40 lies in tile 1, next to tile 2, and takes the 9.
  EXPECT_EQ(most[At(three, 0, 0)], 5);
  EXPECT_EQ(most[At(three, 40, 10)], 9);
}

TEST(SohoImageRoutinesTest, ClustersBecomeOnePixelOfTheirSize) {
  std::vector<std::uint16_t> frame = Flat(kSmall, 0);
  frame[At(kSmall, 10, 10)] = frame[At(kSmall, 11, 10)] = 100;  // side by side
  frame[At(kSmall, 30, 30)] = frame[At(kSmall, 31, 31)] = 50;   // corners touch
  frame[At(kSmall, 50, 5)] = 80;                                // alone
  // Has to come before the clustering: the lone pixel at (50, 5) would otherwise become a third
  // detection.
  SohoRemoveIsolatedPixels(frame, kSmall);
  EXPECT_EQ(frame[At(kSmall, 50, 5)], 0);
  EXPECT_EQ(frame[At(kSmall, 31, 31)], 50);
  std::vector<std::uint8_t> visited(kSmall.Pixels());
  std::vector<std::uint16_t> detections(kSmall.Pixels());
  SohoConsolidateClusters(frame, kSmall, visited, detections);
  EXPECT_EQ(std::count_if(detections.begin(), detections.end(), [](auto v) { return v != 0; }), 2);
  EXPECT_EQ(detections[At(kSmall, 11, 10)], 2) << "centre 10.5 rounds up";
  EXPECT_EQ(detections[At(kSmall, 31, 31)], 2);
  SohoCellGrid grid;
  grid.Build(detections, kSmall);
  // 64 / 32 + 1; the third column stays empty because x ends at 63.
  EXPECT_EQ(grid.columns, 3);
  // A cell spans 0 to 31, so a detection at 31 still belongs to the first. The order inside it is
  // that of the row by row scan.
  ASSERT_EQ(grid.Cell(0, 0).size(), 2u) << "both in the first 32 x 32 cell";
  EXPECT_EQ(grid.Cell(0, 0)[0], std::make_pair(11, 10));
  EXPECT_EQ(grid.Cell(0, 0)[1], std::make_pair(31, 31));
  EXPECT_TRUE(grid.Cell(1, 1).empty());

  // A cluster over the whole frame is filled without recursion.
  SohoImageSize big{1024, 1024};
  std::vector<std::uint16_t> full = Flat(big, 3);
  std::vector<std::uint8_t> seen(big.Pixels());
  // The cluster's own count is not capped: 1048576 is far over 65535, a limit
  // SohoConsolidateClusters applies only when it stores the size.
  EXPECT_EQ(SohoFloodFill(full, big, seen, 500, 500).count, 1024 * 1024);
}

TEST(SohoSearchTest, EveryFrameHasADetectionOnTheComet) {
  SohoNight night;
  SohoSearch search;
  // With a stage from 1 to 4 here, ProcessFrame would return before it builds the grids.
  search.stopStage = kSohoTrackOutput;
  SohoFrames frames = night.Frames();
  const SohoDetections d = search.RunImageStages(frames);
  ASSERT_EQ(d.grids.size(), SohoNight::kFrames);
  for (std::size_t f = 0; f < SohoNight::kFrames; ++f) {
    const auto [cx, cy] = night.comet[f];
    // Starts so large that a frame without detections fails the check.
    double nearest = 1e9;
    for (const auto& cell : d.grids[f].cells)
      for (const auto& [x, y] : cell) nearest = std::min(nearest, std::hypot(x - cx, y - cy));
    EXPECT_LE(nearest, 1.0) << f;
    // The frame shows its clusters, one pixel each.
    EXPECT_TRUE(std::equal(d.Frame(f).begin(), d.Frame(f).end(), frames.Frame(f).begin())) << f;
  }
}

TEST(SohoSearchTest, TheCometIsTheTrackAndItsLine) {
  SohoNight night;
  SohoSearch search;
  search.stopStage = kSohoTrackOutput;
  SohoFrames frames = night.Frames();
  const SohoDetections d = search.RunImageStages(frames);
  const std::vector<SohoTrack> tracks = SohoRunTrackStages(search, d, frames);
  ASSERT_EQ(tracks.size(), 1u) << "maxTracks 1";
  const SohoTrack& t = tracks[0];
  ASSERT_EQ(t.positions.size(), SohoNight::kFrames);
  for (std::size_t f = 0; f < SohoNight::kFrames; ++f) {
    EXPECT_LE(std::hypot(t.positions[f].first - night.comet[f].first,
                         t.positions[f].second - night.comet[f].second),
              1.0)
        << f;
    // Each frame shows the track's place alone.
    const auto frame = frames.Frame(f);
    // Exactly one pixel may hold 1, and the next check places it on the track, so a mark anywhere
    // else fails.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 1), 1) << f;
    EXPECT_EQ(frame[At(SohoNight::kSize, t.positions[f].first, t.positions[f].second)], 1);
  }
  // hypot(6, 4) is about 7.21, which makes the expected speed about 36.06; the direction expected
  // below is about 146.3 degrees.
  EXPECT_NEAR(t.speed, std::hypot(6.0, 4.0) * 5.0, 1.5);
  EXPECT_NEAR(t.direction, std::atan2(4.0, -6.0) * 180.0 / M_PI, 3.0);
  EXPECT_LT(t.radialRatio, -0.5) << "inwards";
  EXPECT_EQ(t.month, 10) << "November 2023";
  const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h"};
  const std::string line = SohoTrackLine(t, "set1", names);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(line.rfind("set1,Kreutz,", 0), 0u);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 7 + 3 * 8 + 1);
  char start[64];
  std::snprintf(start, sizeof start, ",a,%d,%d,", t.positions[0].first, t.positions[0].second);
  EXPECT_NE(line.find(start), std::string::npos) << line;
}

// Detections exactly on a line: every residual 0 counts in the best class.
TEST(SohoSearchTest, ATrackOnItsLineHasTheBestFit) {
  constexpr SohoImageSize size{256, 256};
  SohoDetections d;
  d.size = size;
  d.stack.assign(6 * size.Pixels(), 0);
  for (int f = 0; f < 6; ++f) {
    // Frames 600 seconds apart and steps of hypot(8, 6) = 10 pixels make 60 seconds per pixel,
    // between the default limits of 36 and 140.
    d.times.push_back(1.7e9 + 600.0 * f);
    d.stack[f * size.Pixels() + At(size, 60 + 8 * f, 40 + 6 * f)] = 4;
  }
  for (int f = 0; f < 6; ++f) {
    d.grids.emplace_back();
    d.grids.back().Build(d.Frame(f), size);
  }
  SohoSearch search;
  std::vector<std::uint16_t> pixels(6 * size.Pixels());
  SohoFrames frames{pixels, size, 6, d.times};
  const std::vector<SohoTrack> tracks = SohoRunTrackStages(search, d, frames);
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].residualsTo1, 4);
  EXPECT_DOUBLE_EQ(tracks[0].fitScore, 16.0 / 24.0);
  EXPECT_EQ(tracks[0].detections.size(), 6u);
  EXPECT_EQ(tracks[0].mergeCount, 5) << "the five seeds of the line merged into one";
  EXPECT_EQ(tracks[0].positions[5], std::make_pair(100, 70));

  // Three frames of it are not enough.
  for (int f = 3; f < 6; ++f) d.stack[f * size.Pixels() + At(size, 60 + 8 * f, 40 + 6 * f)] = 0;
  // Each grid holds its own list of places, so clearing the stack is not enough; Build discards
  // the old cells and files what is left.
  for (int f = 0; f < 6; ++f) d.grids[f].Build(d.Frame(f), size);
  EXPECT_TRUE(SohoRunTrackStages(search, d, frames).empty());
}

TEST(SohoSearchTest, EachRunStartsFromThePixelsAsLoaded) {
  SohoNight night;
  const std::vector<std::uint16_t> loaded = night.pixels;
  SohoSearch search;
  SohoFrames frames = night.Frames();
  search.stopStage = kSohoConvolution;
  // The first call takes the copy of the pixels, so it has to precede the stages.
  ASSERT_TRUE(search.RestoreRawFrames(frames));
  search.RunImageStages(frames);
  EXPECT_NE(night.pixels, loaded);
  search.stopStage = kSohoRawImages;
  // Size and count match the copy, so the pixels are put back before stage 0 makes the call return
  // false.
  EXPECT_FALSE(search.RestoreRawFrames(frames)) << "stage 0 runs nothing";
  EXPECT_EQ(night.pixels, loaded);
  // A stage stops every frame there: after background subtraction the ring is gone.
  search.stopStage = kSohoBackgroundSubtract;
  ASSERT_TRUE(search.RestoreRawFrames(frames));
  search.RunImageStages(frames);
  EXPECT_LT(frames.Frame(3)[At(SohoNight::kSize, 512, 200)], 60);
}

TEST(SohoSearchTest, DirectionWindowsBySector) {
  // The constructor fills the windows, so a fresh object is enough and no frames are needed.
  const SohoSearch search;
  ASSERT_EQ(search.directionWindows[0].size(), 3u);
  EXPECT_EQ(search.directionWindows[0][2], std::make_pair(64.0, 90.0));
  EXPECT_EQ(search.directionWindows[13].size(), 4u);
  EXPECT_EQ(search.directionWindows[9], (std::vector<std::pair<double, double>>{{-180, 180}}));
  EXPECT_EQ(search.directionWindows[15][2], std::make_pair(165.0, 177.0));
}

}  // namespace
