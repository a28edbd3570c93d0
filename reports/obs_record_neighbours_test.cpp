#include "reports/obs_record_neighbours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ObsRecord At(double time, double x, double y = 0.0) {
  ObsRecord r;
  r.timeFirst = time - 30.0;
  r.timeLast = time + 30.0;
  r.x = x;
  r.y = y;
  return r;
}

// The records are given as (seconds from the shown record, pixels from it); the expected
// neighbour by its index, -1 for none.
TEST(ObsRecordNeighboursTest, NearestInTimeThenTheLeadingRunOfCloseOnes) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> others;
    int expected;
  };
  const std::vector<Case> cases = {
      {"alone", {}, -1},
      {"one far in pixels is still the nearest in time", {{600, 500}}, 0},
      {"the nearest in time stops the run when it is far", {{1200, 20}, {600, 80}}, 1},
      {"a far one that is not the nearest is never chosen", {{300, 10}, {600, 90}}, 0},
      {"close run ends at the first far one", {{300, 10}, {900, 30}, {600, 20}, {1200, 90}}, 1},
      {"close in pixels but 12 hours or more away", {{43200, 5}, {100, 5}}, 1},
      {"earlier records count by the size of the difference", {{-500, 5}, {200, 5}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObsRecord shown = At(100000.0, 500.0, 400.0);
    std::vector<ObsRecord> others;
    for (const auto& [seconds, pixels] : c.others)
      others.push_back(At(100000.0 + seconds, 500.0 + pixels * 0.6, 400.0 + pixels * 0.8));
    std::vector<const ObsRecord*> records{&shown};
    for (const ObsRecord& r : others) records.push_back(&r);
    const ObsRecord* chosen = ListNeighbours(shown, records);
    if (c.expected < 0)
      EXPECT_EQ(chosen, nullptr);
    else
      EXPECT_EQ(chosen, &others[c.expected]);
  }
}

}  // namespace
