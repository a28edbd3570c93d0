#include "satellites/iod_station_entries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

IodStationEntry Entry(int number, std::string code, double latitude, double longitude) {
  IodStationEntry e;
  e.number = number;
  e.code = std::move(code);
  e.latitude = latitude;
  e.longitude = longitude;
  return e;
}

TEST(IodStationEntriesTest, RovingObserversMatchByPositionAndOthersByCode) {
  const std::vector<IodStationEntry> entries = {
      Entry(1, "568", 19.8, -155.5), Entry(2, "247", 45.0, 10.0), Entry(3, "247", 45.0, -0.02),
      Entry(4, "247", -30.0, 179.95)};
  struct Case {
    const char* code;
    double latitude, longitude;
    int expected;  // entry number, 0 for none
  };
  const Case cases[] = {
      {"568", 0.0, 0.0, 1},        // a fixed station by its code alone
      {"309", 19.8, -155.5, 0},    // another code at the same place
      {"247", 45.05, 10.05, 2},    // 0.05 degree away in both
      {"247", 45.0, 10.2, 0},      // 0.2 degree in longitude
      {"247", 45.2, 10.0, 0},      // 0.2 degree in latitude
      {"247", 44.95, 9.95, 2},     // below as well as above
      {"247", 45.0, 0.03, 3},      // 0.05 degree apart across longitude 0
      {"247", 45.0, 359.98, 3},    // the same place written 0 to 360
      {"247", -30.0, -179.99, 4},  // across the antimeridian
      {"247", -30.0, 179.8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.latitude << " " << c.longitude);
    const IodStationEntry* found = FindIodStationEntry(entries, c.code, c.latitude, c.longitude);
    EXPECT_EQ(found ? found->number : 0, c.expected);
  }
  EXPECT_EQ(FindIodStationEntry({}, "568", 0.0, 0.0), nullptr);
}

TEST(IodStationEntriesTest, TheFirstMatchingEntryWins) {
  const std::vector<IodStationEntry> entries = {Entry(1, "247", 10.0, 20.0),
                                                Entry(2, "247", 10.0, 20.15)};
  EXPECT_EQ(FindIodStationEntry(entries, "247", 10.0, 20.08)->number, 1);
  EXPECT_EQ(FindIodStationEntry(entries, "247", 10.0, 20.2)->number, 2);
}

TEST(IodStationEntriesTest, ObjectsAreNumberedInOrderOfFirstUse) {
  IodObjectNumbers numbers;
  struct Case {
    const char *permID, *provID, *trkSub;
    int expected;
  };
  const Case cases[] = {{"", "2024 AB", "", 12345},   {"", "2024 AB", "", 12345},
                        {"", "2024 AB", "X1", 12346}, {"433", "2024 AB", "", 12347},
                        {"", "2024 AB", "", 12345},   {"", "", "", 12348}};
  for (const Case& c : cases)
    EXPECT_EQ(numbers.NumberOf(c.permID, c.provID, c.trkSub), c.expected)
        << c.permID << "/" << c.provID << "/" << c.trkSub;
}

}  // namespace
