#include "reports/obs_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ObsRecord Keyed(std::string_view permID, std::string_view provID, std::string_view trkSub) {
  ObsRecord record;
  SetFieldText(record.permID, permID);
  SetFieldText(record.provID, provID);
  SetFieldText(record.trkSub, trkSub);
  return record;
}

TEST(ObsListRowsTest, ObjectNumbersFollowKeyChanges) {
  struct Case {
    const char* name;
    ObsRecordList list;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"empty list", {}, {}},
      {"same trkSub, other provID",
       {Keyed("", "", "vk1"), Keyed("", "", "vk1"), Keyed("", "2024 AB1", "vk1")},
       {1, 1, 2}},
      {"empty key first", {Keyed("", "", ""), Keyed("433", "", "")}, {0, 1}},
      {"a key coming back is counted again",
       {Keyed("", "", "a"), Keyed("", "", "b"), Keyed("", "", "a")},
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ObsObjectNumbers(c.list), c.numbers);
  }
}

TEST(ObsListRowsTest, RowTextsMatchTheColumns) {
  ObsRecord record = Keyed("433", "2024 AB12", "vk01");
  SetFieldText(record.raText, "10 02 00.30");
  SetFieldText(record.decText, "-12 15 15.0");
  record.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 0, 0));
  record.timeLast = record.timeFirst;
  record.mag = 7.256;
  record.x = 1023.456;
  record.y = -3.0;
  const auto texts = ObsListRowTexts(record, 3, 2, ObservationTiming{}, false);
  const std::array<std::string, kObsListColumnCount> expected = {
      "3",           "2",           "433",   "2024 AB12", "vk01", "2024 01 14.12500 ",
      "10 02 00.30", "-12 15 15.0", " 7.26", "1023.46",   "-3.00"};
  EXPECT_EQ(texts, expected);
  EXPECT_STREQ(ObsListColumns()[5].title, "MPCDate");
  EXPECT_EQ(ObsListColumns()[5].width, 120);
}

}  // namespace
