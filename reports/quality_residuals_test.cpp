#include "reports/quality_residuals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/test_support.h"

namespace {

constexpr std::int64_t kT0 = 1'700'000'000;
constexpr std::int64_t kT1 = kT0 + 1800;

ResidualEntry Entry(std::int64_t time, std::string station, double ra = 0.25, double dec = -0.5) {
  ResidualEntry e;
  e.time = time;
  e.stationCode = std::move(station);
  e.dateText = "2023 11 14.92593";
  e.raText = "22 13 20.00";
  e.decText = "+01 02 03.0";
  e.raResidual = ra;
  e.decResidual = dec;
  return e;
}

const ObjectSpan kSpan{kT0, kT1, "G96"};

ObsRecord Record(const char* trkSub, const char* permID = "", const char* provID = "") {
  ObsRecord r;
  SetFieldText(r.trkSub, trkSub);
  SetFieldText(r.permID, permID);
  SetFieldText(r.provID, provID);
  return r;
}

}  // namespace

TEST(QualityResidualsTest, OwnAndPublishedAroundTheObject) {
  const std::vector<ResidualEntry> entries = {
      Entry(kT1 + 3601, "G96"),   // same station one hour and a second after: published
      Entry(kT0, "G96"),          // own
      Entry(kT1 + 3600, "G96"),   // own, the window's edge
      Entry(kT0 + 60, "703"),     // another station: published
      Entry(kT0 - 2592001, "703"),  // beyond 30 days: left out
  };
  const ClassifiedResiduals c = ClassifyResiduals(entries, kSpan, 0);
  ASSERT_EQ(c.own.size(), 2u);
  EXPECT_EQ(c.own[0].time, kT0);
  EXPECT_EQ(c.own[1].time, kT1 + 3600);
  ASSERT_EQ(c.published.size(), 2u);
  EXPECT_EQ(c.published[0].time, kT0 + 60);
  EXPECT_EQ(c.published[1].time, kT1 + 3601);
}

TEST(QualityResidualsTest, FewPublishedTakesTheNearestOutsideTheHour) {
  std::vector<ResidualEntry> entries;
  for (int k = 1; k <= 60; ++k) entries.push_back(Entry(kT0 - 3600 - k * 86400LL * 10, "703"));
  for (int k = 1; k <= 55; ++k) entries.push_back(Entry(kT1 + 3600 + k * 86400LL * 10, "703"));
  entries.push_back(Entry(kT0 + 10, "G96"));
  const ClassifiedResiduals c = ClassifyForQuality(entries, kSpan);
  ASSERT_EQ(c.own.size(), 1u);
  ASSERT_EQ(c.published.size(), 100u);
  // The 50 nearest earlier ones in time order, then the 50 nearest later ones.
  EXPECT_EQ(c.published.front().time, kT0 - 3600 - 50 * 864000LL);
  EXPECT_EQ(c.published[49].time, kT0 - 3600 - 864000LL);
  EXPECT_EQ(c.published[50].time, kT1 + 3600 + 864000LL);
  EXPECT_EQ(c.published.back().time, kT1 + 3600 + 50 * 864000LL);
}

TEST(QualityResidualsTest, EnoughPublishedWithinThirtyDaysKeepsThem) {
  std::vector<ResidualEntry> entries;
  for (int k = 0; k < 25; ++k) entries.push_back(Entry(kT0 - 86400 * (k + 1), "703"));
  entries.push_back(Entry(kT0 - 86400LL * 60, "703"));
  const ClassifiedResiduals c = ClassifyForQuality(entries, kSpan);
  EXPECT_EQ(c.published.size(), 25u);
}

TEST(QualityResidualsTest, LinesOfTwoObjectsAppendToTheFile) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "qa_resids.txt").string();
  const std::vector<ResidualEntry> entries = {Entry(kT0, "G96", -0.42, 0.31),
                                              Entry(kT0 - 86400, "703", 1.5, -2)};
  ASSERT_TRUE(AppendQualityResiduals(path, entries, kSpan, "trk1"));
  ASSERT_TRUE(AppendQualityResiduals(path, {}, kSpan, "trk2"));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // With fewer than 25 published the nearest 50 outside the hour are taken: the 703 row once.
  EXPECT_EQ(text.str(),
            "1,trk1,2023 11 14.92593,22 13 20.00,+01 02 03.0,-0.420000,0.310000,G96\r\n"
            "0,trk1,2023 11 14.92593,22 13 20.00,+01 02 03.0,1.500000,-2.000000,703\r\n");
}

TEST(QualityResidualsTest, UnwritableFileIsReported) {
  varnu::test::TempDir dir;
  EXPECT_FALSE(AppendQualityResiduals((dir.path() / "no" / "qa.txt").string(), {}, kSpan, "t"));
}

TEST(QualityResidualsTest, ObjectsAreRunsOfEqualTrkSub) {
  const ObsRecordList list = {Record("a"), Record("a"), Record("b"), Record("a")};
  EXPECT_EQ(CountTrkSubGroups(list), 3);
  EXPECT_EQ(CountTrkSubGroups({}), 0);
  EXPECT_EQ(CountTrkSubGroups({Record("a"), Record("b")}), 2);
}

TEST(QualityResidualsTest, QueryName) {
  const struct {
    const char* permID;
    const char* provID;
    const char* name;
  } cases[] = {{"(433)", "", "433"},
               {" ( 1 ) ", "2020 AB", "1"},
               {"", "2024 AA1   (note)", "2024 AA1"},
               {"  ", "2024 AA1  ", "2024 AA1"},
               {"", "C/2023 A1(x)", "C/2023 A1(x)"},
               {"~0000", "", "~0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QualityQueryName(Record("t", c.permID, c.provID)), c.name);
  }
}
