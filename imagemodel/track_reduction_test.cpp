#include "imagemodel/track_reduction.h"

#include <gtest/gtest.h>

namespace {

constexpr double kNone = 1e9;

DetectionRecord Detection(int x, int y, std::uint16_t peak, double rateX = kNone,
                          double rateY = kNone) {
  return {.RateX = rateX,
          .RateY = rateY,
          .RateXEnd = rateX,
          .RateYEnd = rateY,
          .Spread = 1.0,
          .Peak = peak,
          .X = x,
          .Y = y};
}

std::vector<int> PeaksOf(const TrackList& tracks) {
  std::vector<int> peaks;
  for (const TrackRecord& t : tracks) peaks.push_back(static_cast<int>(t.Peak));
  return peaks;
}

TEST(TrackReductionTest, QualityIsPeakOverRootSpread) {
  struct Case {
    double peak, spread, quality;
  } cases[] = {{120, 4, 60}, {100, 1, 100}, {100, 0.5, 0}, {100, 0, 0}, {0, 9, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TrackQuality(c.peak, c.spread), c.quality) << c.peak << " " << c.spread;
}

TEST(TrackReductionTest, TrackFromDetectionIsFreshAndUnmatched) {
  DetectionRecord d = Detection(100, 200, 120, 120.0, -300.0);
  d.Spread = 4.0;
  d.RateXEnd = 121.0;
  const TrackRecord t = TrackFromDetection(d);
  EXPECT_EQ(t.knownObject, nullptr);
  EXPECT_EQ(t.knownObjectDistance, 1e9);
  EXPECT_EQ(t.reviewValue1, -1.0);
  EXPECT_EQ(t.reviewValue2, -1.0);
  EXPECT_EQ(t.trackNumber, -1);
  EXPECT_EQ(t.Quality, 60.0);
  EXPECT_EQ(t.RateXEnd, 121.0);
  EXPECT_EQ(t.RateY, -300.0);
  EXPECT_EQ(t.X, 100);
  EXPECT_EQ(t.Y, 200);
  EXPECT_EQ(t.refined, 0);
  EXPECT_EQ(t.confidenceClass, 0);
}

TEST(TrackReductionTest, BuildSortsBestFirstAndKeepsOrderOfEqualQualities) {
  const DetectionList detections = {Detection(1, 1, 50), Detection(2, 2, 90), Detection(3, 3, 50),
                                    Detection(4, 4, 70)};
  TrackList tracks;
  BuildTracksFromDetections(detections, tracks);
  ASSERT_EQ(tracks.size(), 4u);
  EXPECT_EQ(PeaksOf(tracks), (std::vector<int>{90, 70, 50, 50}));
  EXPECT_EQ(tracks[2].X, 1);
  EXPECT_EQ(tracks[3].X, 3);
}

TEST(TrackReductionTest, ReduceDropsTracksNearBetterOnesAndKeepsTheLimit) {
  const ReductionFrame frame{.width = 400, .height = 400, .runSpanSeconds = 1200.0};
  struct Case {
    const char* name;
    DetectionList detections;
    std::int32_t maxTracks;
    std::vector<int> keptPeaks;
  } cases[] = {
      {"same start, different motions",
       {Detection(100, 200, 80, 120.0), Detection(100, 200, 100, -60.0)},
       1000,
       {100}},
      {"start 15 px away is near",
       {Detection(100, 200, 100), Detection(115, 215, 80)},
       1000,
       {100}},
      {"start 16 px away is not",
       {Detection(100, 200, 100), Detection(116, 200, 80)},
       1000,
       {100, 80}},
      // 600 s at 60 s/px: both pass (110, 200) mid-run from starts 20 px apart.
      {"same mid-run position",
       {Detection(100, 200, 100, 60.0), Detection(120, 200, 80, -60.0)},
       1000,
       {100}},
      {"near the edge is never dropped",
       {Detection(10, 200, 100), Detection(10, 200, 80)},
       1000,
       {100, 80}},
      {"limit keeps the best",
       {Detection(50, 50, 10), Detection(100, 100, 50), Detection(150, 150, 30),
        Detection(200, 200, 40), Detection(250, 250, 20)},
       2,
       {50, 40}},
      {"negative limit keeps none", {Detection(50, 50, 10)}, -5, {}},
      {"zero rate has no mid position",
       {Detection(100, 200, 100, 0.0, 0.0), Detection(300, 300, 80, 0.0, 0.0)},
       1000,
       {100, 80}},
  };
  for (const Case& c : cases) {
    TrackList tracks;
    BuildTracksFromDetections(c.detections, tracks);
    ReduceTracks(frame, c.maxTracks, tracks);
    EXPECT_EQ(PeaksOf(tracks), c.keptPeaks) << c.name;
  }
}

TEST(TrackReductionTest, EdgeTrackStillMarksTheMap) {
  // The start at x 14 is not tested but marks the map; a track at x 29 sees it.
  const ReductionFrame frame{.width = 400, .height = 400, .runSpanSeconds = 0.0};
  TrackList tracks;
  BuildTracksFromDetections(DetectionList{Detection(14, 200, 100), Detection(29, 200, 80)}, tracks);
  ReduceTracks(frame, 1000, tracks);
  EXPECT_EQ(PeaksOf(tracks), (std::vector<int>{100}));
}

TEST(TrackReductionTest, OccupancyTestsOnlyAwayFromTheEdges) {
  OccupancyMap map(100, 50);
  map.Mark(50, 25, OccupancyMap::kStartBit);
  map.Mark(-1, 500, OccupancyMap::kStartBit);  // outside: ignored
  struct Case {
    int x, y;
    std::uint8_t bit;
    bool occupied;
  } cases[] = {{50, 25, OccupancyMap::kStartBit, true},  {50, 25, OccupancyMap::kMidBit, false},
               {65, 34, OccupancyMap::kStartBit, true},  {66, 25, OccupancyMap::kStartBit, false},
               {14, 25, OccupancyMap::kStartBit, false}, {84, 25, OccupancyMap::kStartBit, false},
               {50, 35, OccupancyMap::kStartBit, false}};
  for (const Case& c : cases)
    EXPECT_EQ(map.IsOccupied(c.x, c.y, c.bit), c.occupied) << c.x << "," << c.y;

  OccupancyMap tiny(10, 10);  // too small for any test
  tiny.Mark(5, 5, OccupancyMap::kStartBit);
  EXPECT_FALSE(tiny.IsOccupied(5, 5, OccupancyMap::kStartBit));
}

TEST(TrackReductionTest, ClearTrackListEmptiesIt) {
  TrackList tracks;
  BuildTracksFromDetections(DetectionList{Detection(1, 1, 1)}, tracks);
  ClearTrackList(tracks);
  EXPECT_TRUE(tracks.empty());
}

}  // namespace
