/*
 * Checks the duplicate search, the cells of a pair, the removal and the limits file. At builds
 * records a known distance apart on the sky, and Pairs turns a result into short text so that a
 * whole search compares as one string. The limits file is written in a temporary data folder,
 * which starts without one.
 */
#include "reports/duplicate_observations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/paths.h"
#include "foundation/sexagesimal_text.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

const double kT0 = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 0, 0));

ObsRecord At(const char* trkSub, double time, double raOffsetArcsec = 0.0) {
  ObsRecord r = varnu::test::FittedObsRecord(trkSub, time);
  // Dividing by the cosine of the declination makes the offset a true distance on the sky, so it
  // compares directly with the limit in arcseconds.
  r.ra += raOffsetArcsec / 3600.0 / std::cos(r.dec * M_PI / 180.0);
  return r;
}

std::string Pairs(const std::vector<DuplicatePair>& pairs) {
  std::string text;
  for (const DuplicatePair& p : pairs)
    text += "(" + std::to_string(p.first + 1) + "," + std::to_string(p.second + 1) + ")";
  return text;
}

TEST(DuplicateObservationsTest, PairsFollowTheLimitsAndTakeEachRecordOnce) {
  struct Case {
    const char* name;
    ObsRecordList list;
    DuplicateLimits limits;
    const char* pairs;
  };
  // Empty limits are the defaults, 0 seconds and 1 arcsecond. In the first row (2,3) is absent
  // because the third record already belongs to the first. In the chain the outer records are 1.6
  // arcseconds apart and do not pair, but the second, though taken, still leads a pair with the
  // third.
  const std::vector<Case> cases = {
      {"three at one time and place", {At("a", kT0), At("b", kT0), At("c", kT0)}, {}, "(1,2)(1,3)"},
      {"half an arcsecond apart", {At("a", kT0), At("b", kT0, 0.5)}, {}, "(1,2)"},
      {"two arcseconds apart", {At("a", kT0), At("b", kT0, 2.0)}, {}, ""},
      {"one second apart", {At("a", kT0), At("b", kT0 + 1)}, {}, ""},
      {"one second apart, limit 1 s", {At("a", kT0), At("b", kT0 + 1)}, {1.0, 1.0}, "(1,2)"},
      {"a chain", {At("a", kT0), At("b", kT0, 0.8), At("c", kT0, 1.6)}, {}, "(1,2)(2,3)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pairs(FindDuplicatePairs(c.list, c.limits)), c.pairs) << c.name;
}

TEST(DuplicateObservationsTest, CellsShowDatesTimeDifferenceAndDistance) {
  ObsRecord a = At("trkA", kT0), b = At("trkB", kT0 + 0.5, 0.5);
  // The position cells show the record's stored texts, not its numeric position, so the texts set
  // here must come back unchanged.
  SetFieldText(a.raText, "00 41 00.00");
  SetFieldText(b.decText, "+05 30 00.0");
  ObservationTiming timing;  // header times mark the exposure's start
  const auto cells = DuplicatePairCells(a, b, 3, timing, false);
  EXPECT_EQ(cells[0], "3");
  EXPECT_EQ(cells[1], "trkA");
  EXPECT_EQ(cells[2], "trkB");
  // Three hours are 0.125 of a day and the 30 seconds from the start to the middle of the exposure
  // add 0.00035.
  EXPECT_EQ(cells[3], "2024 01 14.12535 ");  // 03:00:30
  EXPECT_EQ(cells[5], "0.50");
  EXPECT_EQ(cells[6], "00 41 00.00");
  EXPECT_EQ(cells[9], "+05 30 00.0");
  EXPECT_EQ(cells[10], "0.500");
  EXPECT_EQ(DuplicatePairCells(a, a, 1, timing, false)[10], "0.000");
}

TEST(DuplicateObservationsTest, RemovalTakesTheRecordAtTheGivenPosition) {
  // The first record shares only the name with the target and the third only the position, so a
  // match on one of the two alone would remove the wrong record.
  ObsRecordList list = {At("same", kT0), At("same", kT0, 10.0), At("other", kT0, 10.0)};
  const double cosDec = std::cos(list[1].dec * M_PI / 180.0);
  ASSERT_NEAR((list[1].ra - list[0].ra) * 3600.0 * cosDec, 10.0, 1e-9);
  // The texts of the second record's position, as a list row shows them.
  const std::string ra = FormatSexagesimal(list[1].ra, true, false, false);
  const std::string dec = FormatSexagesimal(list[1].dec, false, false, false);
  ASSERT_TRUE(RemoveDuplicateRecord(list, "same", ra, dec));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_DOUBLE_EQ(list[0].ra, 10.25);  // the one 10" away stays
  EXPECT_EQ(FieldText(list[1].trkSub), "other");
  // The remaining "same" lies 10 arcseconds away, beyond the tolerance, so the list stays as it
  // is.
  EXPECT_FALSE(RemoveDuplicateRecord(list, "same", ra, dec));  // gone already
  EXPECT_EQ(list.size(), 2u);
}

TEST(DuplicateObservationsTest, LimitsFileHoldsTimeThenDistance) {
  varnu::test::ScopedDataDir data;
  EXPECT_DOUBLE_EQ(LoadDuplicateLimits().maxTime, 0.0);
  EXPECT_DOUBLE_EQ(LoadDuplicateLimits().maxDistance, 1.0);
  ASSERT_TRUE(SaveDuplicateLimits({2.5, 7.0}));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "obs_duplicate_conf.dat");
  ASSERT_EQ(bytes.size(), 16u);
  double first = 0, second = 0;
  // Reading the raw bytes fixes the layout of the file itself; a round trip through
  // LoadDuplicateLimits would not notice swapped fields.
  std::memcpy(&first, bytes.data(), 8);
  std::memcpy(&second, bytes.data() + 8, 8);
  EXPECT_DOUBLE_EQ(first, 2.5);
  EXPECT_DOUBLE_EQ(second, 7.0);
  // Three bytes are too few for even one double, so the saved 7.0 gives way to the default.
  varnu::test::WriteFileBytes(data.path() / "obs_duplicate_conf.dat", {1, 2, 3});
  EXPECT_DOUBLE_EQ(LoadDuplicateLimits().maxDistance, 1.0);
}

TEST(DuplicateObservationsTest, TextThatIsNoNumberReadsAsZero) {
  for (auto [text, value] : {std::pair{"2.5", 2.5}, {"abc", 0.0}, {"", 0.0}, {"3s", 3.0}})
    EXPECT_DOUBLE_EQ(LeadingDecimal(text), value) << text;
}

}  // namespace
