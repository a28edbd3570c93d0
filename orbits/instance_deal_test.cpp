#include "orbits/instance_deal.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::vector<int>> Deal(int candidates, int instances) {
  std::vector<std::vector<int>> out(instances);
  for (int i = 0; i < instances; ++i)
    for (int k = 0; k < candidates; ++k)
      if (DealtToInstance(k, instances, i)) out[i].push_back(k);
  return out;
}

TEST(InstanceDealTest, SevenCandidatesOverThreeInstancesComeBackInOrder) {
  const auto dealt = Deal(7, 3);
  EXPECT_EQ(dealt, (std::vector<std::vector<int>>{{0, 3, 6}, {1, 4}, {2, 5}}));
  EXPECT_EQ(MergeRoundRobin(dealt), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(InstanceDealTest, EmptyAndShortInstancesAreSkipped) {
  const struct {
    std::vector<std::vector<int>> in;
    std::vector<int> out;
  } cases[] = {
      {{{0, 3, 6}, {}, {2, 5}}, {0, 2, 3, 5, 6}},  // instance 1 returned nothing
      {{{0}, {1, 4}, {2, 5}}, {0, 1, 2, 4, 5}},    // instance 0 returned one of three
      {{}, {}},
      {{{}, {}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeRoundRobin(c.in), c.out);
}

TEST(InstanceDealTest, WithoutAnInstanceCountEveryCandidateIsDealt) {
  for (int count : {0, -1})
    for (std::size_t k : {0u, 5u}) EXPECT_TRUE(DealtToInstance(k, count, 0));
}

}  // namespace
