#include "review/fast_track_confidence.h"

#include <gtest/gtest.h>

namespace {

TEST(FastTrackConfidenceTest, ClassesByHitCountAndScore) {
  struct Case {
    int hits;
    double score;
    int expected;
  };
  const Case cases[] = {
      {1, 99999, 1}, {2, 15999, 1}, {2, 16000, 2}, {2, 20000, 2}, {2, 99999, 2}, {3, 14999, 1},
      {3, 15000, 2}, {3, 26000, 3}, {3, 31000, 4}, {4, 24999, 2}, {4, 25000, 3}, {4, 38000, 4},
      {5, 19999, 1}, {5, 35000, 3}, {5, 44999, 3}, {5, 45000, 4}, {7, 45000, 4}, {0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(review::FastTrackConfidence(c.hits, c.score), c.expected)
        << c.hits << " hits, score " << c.score;
  EXPECT_EQ(review::FastTrackConfidenceText(2), "Low");
  EXPECT_EQ(review::FastTrackConfidenceText(3), "Med");
  EXPECT_EQ(review::FastTrackConfidenceText(4), "High");
  EXPECT_EQ(review::FastTrackConfidenceText(1), "None");
  EXPECT_EQ(review::FastTrackConfidenceText(0), "None");
}

}  // namespace
