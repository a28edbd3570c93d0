#include "reports/list_link_matching.h"

#include <gtest/gtest.h>

#include "tests/obs_record_fixtures.h"

namespace {

const double kT0 = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 0, 0));

ObsRecord Record(const char* trkSub, double time, double ra = 10.25) {
  ObsRecord r = varnu::test::FittedObsRecord(trkSub, time);
  r.ra = ra;
  return r;
}

ObsLine Linked(const void* owner, double time, double ra, double dec = 5.5) {
  ObsLine line;
  line.owner = owner;
  line.time = static_cast<std::int64_t>(time);
  line.ra = ra;
  line.dec = dec;
  return line;
}

double HeaderMid(const ObsRecord& r) {
  return (r.timeFirst + r.timeLast) / 2;
}

std::string TrkSubs(const ObsRecordList& list) {
  std::string text;
  for (const ObsRecord& r : list) text += std::string(FieldText(r.trkSub)) + " ";
  return text;
}

TEST(ListLinkMatchingTest, SingleObservationsAreTracksSeenAtOneMoment) {
  ObsRecordList list = {Record("one", kT0),       Record("pair", kT0), Record("one", kT0),
                        Record("pair", kT0 + 60), Record("one", kT0),  Record("alone", kT0 + 5)};
  MarkSingleObservations(list);
  std::string marks;
  for (const ObsRecord& r : list) marks += std::to_string(r.mark);
  EXPECT_EQ(marks, "101011");
}

TEST(ListLinkMatchingTest, MatchedRecordsTakeTheDesignationsOfTheFirstOfTheirLink) {
  const int linkX = 0, linkY = 0;
  ObsRecordList list = {Record("x1", kT0, 10.0), Record("y1", kT0, 20.0),
                        Record("x2", kT0 + 3600, 10.1), Record("none", kT0, 30.0),
                        Record("y2", kT0 + 7200, 20.2)};
  SetFieldText(list[0].provID, "2024 AB1");
  SetFieldText(list[2].permID, "433");
  const ObsLineList linked = {
      // 4 s and 9" away still match; the x2 line is the partner file's observation.
      Linked(&linkX, kT0 + 4, 10.0 + 9.0 / 3600.0), Linked(&linkX, kT0 + 3600, 10.1),
      Linked(&linkY, kT0, 20.0), Linked(&linkY, kT0 + 7200, 20.2),
      // 6 s away: no match for "none".
      Linked(&linkY, kT0 + 6, 30.0)};
  EXPECT_EQ(ApplyConfirmedLinks(list, linked, HeaderMid), 4);
  EXPECT_EQ(TrkSubs(list), "x1 y1 x1 none y1 ");
  EXPECT_EQ(FieldText(list[2].provID), "2024 AB1");
  EXPECT_EQ(FieldText(list[2].permID), "");  // its own permID is replaced too

  EXPECT_EQ(RemoveUnconfirmed(list, linked, HeaderMid), 1);
  EXPECT_EQ(TrkSubs(list), "x1 y1 x1 y1 ");
}

TEST(ListLinkMatchingTest, LinesWithoutALinkConfirmNothingButKeepTheirRecord) {
  ObsRecordList list = {Record("a", kT0), Record("b", kT0 + 60)};
  const ObsLineList linked = {Linked(nullptr, kT0, 10.25), Linked(nullptr, kT0 + 60, 10.25)};
  EXPECT_EQ(ApplyConfirmedLinks(list, linked, HeaderMid), 0);
  EXPECT_EQ(TrkSubs(list), "a b ");
  EXPECT_EQ(RemoveUnconfirmed(list, linked, HeaderMid), 0);
}

}  // namespace
