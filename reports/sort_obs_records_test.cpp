#include "reports/sort_obs_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Obs {
  std::string trkSub;
  std::string provID;
  double time = 0.0;
  double mag = 0.0;
};

ObsRecordList MakeList(const std::vector<Obs>& entries) {
  ObsRecordList list;
  for (const Obs& e : entries) {
    ObsRecord r;
    SetFieldText(r.trkSub, e.trkSub);
    SetFieldText(r.provID, e.provID);
    r.timeFirst = e.time;
    r.mag = e.mag;
    list.push_back(r);
  }
  return list;
}

// (key, time) of every record in list order.
std::vector<std::pair<std::string, double>> Order(const ObsRecordList& list) {
  std::vector<std::pair<std::string, double>> order;
  for (const ObsRecord& r : list) order.emplace_back(ObsObjectKey(r), r.timeFirst);
  return order;
}

TEST(SortObsRecordsTest, EveryRecordGetsItsDistanceFromItsObjectsMedian) {
  ObsRecordList list = MakeList({{"A1", "", 3, 16.0}, {"A1", "", 1, 15.0}, {"A1", "", 2, 15.4}});
  SortObsRecords(list);
  const double expected[] = {0.4, 0.0, 0.6};
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(list[i].magDifference, expected[i], 1e-12);

  list.push_back(MakeList({{"A1", "", 4, 15.2}})[0]);
  SortObsRecords(list);
  EXPECT_NEAR(list[3].magDifference, 0.2, 1e-12);
  EXPECT_NEAR(list[2].magDifference, 0.6, 1e-12);
}

TEST(SortObsRecordsTest, ObjectsFollowTheirFirstObservationAndKeepTheirRecordsTogether) {
  const struct {
    const char* what;
    std::vector<Obs> entries;
    std::vector<std::pair<std::string, double>> order;
  } cases[] = {
      {"the object first seen at 19:00 leads whatever its key",
       {{"A", "", 72000, 15}, {"Z", "", 68400, 15}, {"A", "", 72600, 15}},
       {{"Z", 68400}, {"A", 72000}, {"A", 72600}}},
      {"equal trkSub with another provID is another object",
       {{"A", "p1", 1, 15}, {"A", "p2", 2, 15}, {"A", "p1", 3, 15}},
       {{"Ap1", 1}, {"Ap1", 3}, {"Ap2", 2}}},
      {"equal first times order by key bytes as unsigned values",
       {{"\xC3", "", 5, 15}, {"a", "", 5, 15}},
       {{"a", 5}, {"\xC3", 5}}},
  };
  for (const auto& c : cases) {
    ObsRecordList list = MakeList(c.entries);
    SortObsRecords(list);
    EXPECT_EQ(Order(list), c.order) << c.what;
  }
}

TEST(SortObsRecordsTest, EachObjectsMedianIgnoresTheOtherObjects) {
  ObsRecordList list = MakeList({{"A", "", 1, 15.0}, {"B", "", 2, 18.0}, {"A", "", 3, 15.5}});
  SortObsRecords(list);
  EXPECT_NEAR(list[0].magDifference, 0.25, 1e-12);
  EXPECT_NEAR(list[1].magDifference, 0.25, 1e-12);
  EXPECT_NEAR(list[2].magDifference, 0.0, 1e-12);
}

}  // namespace
