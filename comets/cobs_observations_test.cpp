/*
 * Checks how a COBS answer turns into observation rows, how rows are sorted and dated, how the
 * list URL is built, and how the comet lookup history is kept. The parsing tests hand JSON text to
 * ParseCometObservations, which returns a result code and fills a page window and a row list owned
 * by the test; sorting and date texts then work on those rows. The history test stands apart and
 * follows a name list from insertion through encoding to saving and loading.
 */
#include "comets/cobs_observations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "comets/comet_lookup_history.h"
#include "tests/test_support.h"

namespace {

// Returns the first value stored under the key. The marker for an absent key differs from the
// empty text, so a test can tell a detail that is there but blank from one never added.
std::string Detail(const CometObsEntry& e, const std::string& key) {
  for (const auto& [k, v] : e.details)
    if (k == key) return v;
  return "<missing>";
}

// The first and third objects share one time and the second falls on the next day, which the
// sorting checks need. Magnitudes come both as texts and as a bare number.
constexpr const char* kAnswer = R"({
  "info": {"page": 2, "pages": 2, "start": 101, "end": 103, "recordsTotal": 103},
  "objects": [
    {"obs_date": "2024-05-01 03:20:45", "magnitude": "11.5",
     "comet": {"name": "29P", "fullname": "29P/Schwassmann-Wachmann"},
     "observer": {"icq_name": "ABC", "first_name": "Ann"}, "location": {"lat": 1},
     "obs_comment": null, "image_number": 12, "tail_pa": 45.25, "image_coadded": true},
    {"obs_date": "2024-05-02 00:00:00", "magnitude": 11.5, "observer": {"icq_name": "XYZ"}},
    {"obs_date": "2024-05-01 03:20:45", "magnitude": "12.0", "observer": {"icq_name": "DEF"}}
  ]})";

TEST(CobsObservationsTest, AnAnswerBecomesRowsNewestFirst) {
  CobsPageInfo info;
  std::vector<CometObsEntry> rows;
  ASSERT_EQ(ParseCometObservations(kAnswer, info, rows), CobsParse::kOk);
  EXPECT_EQ(info.page, 2);
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.start, 101);
  EXPECT_EQ(info.recordsTotal, 103);
  ASSERT_EQ(rows.size(), 3u);
  // Each row gets the same 38 details, also where the answer lacks the members; those stay blank.
  for (const CometObsEntry& e : rows) EXPECT_EQ(e.details.size(), 38u);
  const CometObsEntry& first = rows[0];
  EXPECT_EQ(first.observer, "ABC");
  EXPECT_EQ(first.comet, "29P/Schwassmann-Wachmann");
  EXPECT_DOUBLE_EQ(first.magnitude, 11.5);
  EXPECT_DOUBLE_EQ(rows[1].magnitude, 11.5);
  EXPECT_EQ(Detail(first, "Magnitude"), "11.5");
  // A bare fractional number is printed with six decimals, while a number sent as text passes
  // through as it was written.
  EXPECT_EQ(Detail(rows[1], "Magnitude"), "11.500000");
  EXPECT_EQ(Detail(first, "Location"), "") << "an object";
  EXPECT_EQ(Detail(first, "Obs_Comment"), "") << "null";
  EXPECT_EQ(Detail(first, "Image_Number"), "12");
  EXPECT_EQ(Detail(first, "Tail_PA"), "45.250000");
  EXPECT_EQ(Detail(first, "Image_Coadded"), "true");
  EXPECT_EQ(Detail(first, "Obs_FirstName"), "Ann");
  EXPECT_EQ(Detail(first, "Comet_Name"), "29P");
  EXPECT_EQ(Detail(rows[1], "Comet_Name"), "") << "no comet member";

  SortNewestFirst(rows);
  EXPECT_EQ(rows[0].observer, "XYZ");
  EXPECT_EQ(rows[1].observer, "ABC") << "equal times keep the answer's order";
  EXPECT_EQ(rows[2].observer, "DEF");
  EXPECT_EQ(rows[2].row, 2);
  EXPECT_EQ(CometObsDateText(rows[1].time), "2024-05-01 03:20:45");
}

TEST(CobsObservationsTest, RefusalsAndBadAnswers) {
  struct Case {
    const char* text;
    CobsParse expected;
  };
  // 2147483648 is one more than a signed 32-bit integer holds. Fractional, negative and oversized
  // counts make the answer invalid, while an empty array, at the top or under objects, simply
  // gives no rows.
  const Case cases[] = {
      {R"({"code": 404, "message": "not found"})", CobsParse::kServiceError},
      {"not json", CobsParse::kInvalid},
      {R"({"info": {"page": "two"}})", CobsParse::kInvalid},
      {R"({"info": {"pages": 1e300}})", CobsParse::kInvalid},
      {R"({"info": {"page": -1}})", CobsParse::kInvalid},
      {R"({"info": {"start": 2.5}})", CobsParse::kInvalid},
      {R"({"info": {"end": 2147483648}})", CobsParse::kInvalid},
      {R"({"info": {"recordsTotal": -1e300}})", CobsParse::kInvalid},
      {R"({"objects": []})", CobsParse::kOk},
      {"[]", CobsParse::kOk},
  };
  for (const Case& c : cases) {
    CobsPageInfo info;
    std::vector<CometObsEntry> rows;
    EXPECT_EQ(ParseCometObservations(c.text, info, rows), c.expected) << c.text;
    EXPECT_TRUE(rows.empty()) << c.text;
    EXPECT_EQ(info.pages, 1) << "a refused answer leaves the window's: " << c.text;
  }
  // The window starts with values that an answer without info must not touch.
  CobsPageInfo kept{3, 4, 50, 0, 0};
  std::vector<CometObsEntry> rows;
  ASSERT_EQ(ParseCometObservations(R"({"objects": [{"obs_date": "2020-01-01"}]})", kept, rows),
            CobsParse::kOk);
  EXPECT_EQ(kept.page, 3) << "no info keeps the window's";
  EXPECT_EQ(kept.start, 50);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(CometObsDateText(rows[0].time), "2020-01-01 00:00:00");
}

// A row's date: every part cut, never rounded up; an answer's whole second stays that second.
TEST(CobsObservationsTest, DateTextsCutEachPart) {
  // The time counts seconds, so adding 0.999 to 23:59:59 must still print 23:59:59 and not roll
  // into March. 03:14:08 on 2038-01-19 is the first second past a signed 32-bit count.
  const struct {
    const char* obsDate;
    double fraction;
    const char* text;
  } cases[] = {
      {"2024-02-29 23:59:59", 0.999, "2024-02-29 23:59:59"},
      {"1999-12-31 00:00:00", 0.0, "1999-12-31 00:00:00"},
      {"2000-01-01 12:00:00", 0.5, "2000-01-01 12:00:00"},
      {"1970-01-01 00:00:01", 0.0, "1970-01-01 00:00:01"},
      {"2038-01-19 03:14:08", 0.0, "2038-01-19 03:14:08"},
      {"2021-07-04 18:30:15", 0.25, "2021-07-04 18:30:15"},
  };
  for (const auto& c : cases) {
    CobsPageInfo info;
    std::vector<CometObsEntry> rows;
    const std::string answer = std::string(R"({"objects": [{"obs_date": ")") + c.obsDate + "\"}]}";
    ASSERT_EQ(ParseCometObservations(answer, info, rows), CobsParse::kOk);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(CometObsDateText(rows[0].time), c.text);
    EXPECT_EQ(CometObsDateText(rows[0].time + c.fraction), c.text);
  }
}

TEST(CobsObservationsTest, TheUrlCarriesTheDesignationAsOneValue) {
  // Left bare, the & and = of the designation would start a parameter of their own; as %26 and %3D
  // they stay inside des.
  EXPECT_EQ(CobsObservationListUrl("https://cobs.example", "C/2019 Y4&x=1", 3),
            "https://cobs.example/api/obs_list.api?format=json&des=C%2F2019%20Y4%26x%3D1"
            "&obs_type=C&exclude_faint=true&exclude_not_accurate=true&exclude_issue=true&page=3");
}

TEST(CometLookupHistoryTest, MostRecentFirstTwentyAtMostAndTheFileLayout) {
  varnu::test::ScopedDataDir data;
  std::vector<std::string> names;
  // Names C/0 to C/20 go in one after another, and the twenty-first insertion pushes out C/0.
  for (int i = 0; i < 21; ++i) PutFirst(names, "C/" + std::to_string(i));
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "C/20");
  EXPECT_EQ(names.back(), "C/1") << "the oldest dropped";
  PutFirst(names, "C/10");
  EXPECT_EQ(names.front(), "C/10");
  EXPECT_EQ(std::count(names.begin(), names.end(), "C/10"), 1);

  const std::vector<unsigned char> bytes = EncodeCometLookupHistory(names);
  EXPECT_EQ(bytes.size(), 8u + 20u * 1028u);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[2], 0x02);
  EXPECT_EQ(DecodeCometLookupHistory(bytes), names);
  std::vector<unsigned char> other = bytes;
  other[2] = 0x03;
  EXPECT_TRUE(DecodeCometLookupHistory(other).empty()) << "another version is ignored";
  // The cut leaves 3102 bytes: the header, three whole records and ten bytes of a fourth, which is
  // dropped.
  std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 8 + 1028 * 3 + 10);
  EXPECT_EQ(DecodeCometLookupHistory(cut).size(), 3u) << "as many as the file holds";

  SaveCometLookupHistory(names);
  EXPECT_EQ(LoadCometLookupHistory(), names);
}

}  // namespace
