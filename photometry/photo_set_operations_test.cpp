/*
 * Tests the set operations on small sessions whose sets are told apart by object name. The
 * fixture's Add builds a set from a list of Julian Dates, and Names joins the names in list order,
 * so one short string shows both which sets remain and where they stand. Values that Renumber
 * derives are overwritten by each Add, so tests assign them only after the last one.
 */
#include "photometry/photo_set_operations.h"

#include <gtest/gtest.h>

namespace {

// Sets named by their OBJECTNAME, each entry by its magnitude.
struct Sessions : ::testing::Test {
  PhotometrySession session;
  // The returned reference stays valid through later calls, since the list moves only the owning
  // pointers.
  PhotoSet& Add(const std::string& name, std::vector<double> jds = {2460000.3}) {
    auto set = std::make_unique<PhotoSet>(0);
    SetFieldText(set->metadata->objectName, name);
    for (double jd : jds) {
      PhotoEntry e;
      e.jd = jd;
      // The count before adding serves as magnitude, giving 0, 1, 2 in order.
      e.magMeasured = static_cast<double>(set->entries.size());
      set->Add(e);
    }
    session.sets.push_back(std::move(set));
    session.Renumber();
    return *session.sets.back();
  }
  PhotoSet* At(std::size_t i) { return session.sets[i].get(); }
  std::string Names() const {
    std::string names;
    for (const auto& s : session.sets) names += std::string(FieldText(s->metadata->objectName));
    return names;
  }
};

TEST_F(Sessions, MergeAppendsCopiesInTheFirstSetsPlace) {
  Add("x");
  PhotoSet& a = Add("A", {1, 2, 3});
  PhotoSet& b = Add("B", {4, 5});
  Add("y");
  MergeSelectedSets(session, {&a, &b});
  EXPECT_EQ(Names(), "xAy");
  ASSERT_EQ(a.entries.size(), 5u);
  std::vector<double> jds;
  for (const auto& e : a.entries) jds.push_back(e->jd);
  EXPECT_EQ(jds, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(session.current, &a);
  // A selection of one set merges nothing and only makes that set current.
  MergeSelectedSets(session, {At(2)});
  EXPECT_EQ(session.current, At(2));
  EXPECT_EQ(session.sets.size(), 3u);
}

TEST_F(Sessions, SplitByJulianDayBreaksAtNoonNotMidnight) {
  Add("N", {2460000.9, 2460001.1});  // 0.1 day either side of noon
  Add("M", {2460000.4, 2460000.6});  // either side of midnight
  Add("E", {});
  At(0)->magOffset = 0.5;
  SplitSelectedSets(session, {At(0), At(1), At(2)});
  // N gives two groups and M one, while the empty E leaves nothing behind.
  EXPECT_EQ(Names(), "NNM");
  ASSERT_EQ(session.sets.size(), 3u);
  EXPECT_EQ(At(0)->entries.size(), 1u);
  EXPECT_EQ(At(1)->entries.front()->jd, 2460001.1);
  // The new groups take over the fields of the set they came from.
  EXPECT_EQ(At(1)->magOffset, 0.5);
  EXPECT_EQ(At(2)->entries.size(), 2u);
  EXPECT_EQ(session.current, At(0));
}

TEST_F(Sessions, MovesWrapAtTheEnds) {
  for (const char* n : {"1", "2", "3"}) Add(n);
  MoveSelectedSets(session, {At(0)}, true);
  EXPECT_EQ(Names(), "231");
  MoveSelectedSets(session, {At(2)}, false);
  EXPECT_EQ(Names(), "123");
  // Two neighbours move up together: 123 becomes 213 and then 231, so 2 stays ahead of 3.
  MoveSelectedSets(session, {At(1), At(2)}, true);
  EXPECT_EQ(Names(), "231");
}

TEST_F(Sessions, SortByDateMovesOnlyTheSelectedSets) {
  const double jds[] = {5, 3, 1, 4, 2};
  for (int i = 0; i < 5; ++i) Add(std::to_string(i + 1));
  // The dates are set after every Add, because the Renumber inside it would replace them with
  // dates from the entries.
  for (int i = 0; i < 5; ++i) At(i)->metadata->sessionJd = jds[i];
  SortSelectedSetsByDate(session, {At(0), At(2), At(4)}, true);
  // Places 0, 2 and 4 hold dates 5, 1 and 2. Sorted they receive sets 3, 5 and 1, while sets 2 and
  // 4 keep their places.
  EXPECT_EQ(Names(), "32541");
  SortSelectedSetsByDate(session, {At(0), At(2), At(4)}, false);
  EXPECT_EQ(Names(), "12543");
}

TEST_F(Sessions, OffsetsAndDelete) {
  PhotoSet& a = Add("a");
  PhotoSet& b = Add("b");
  a.medianMag = 12.4;
  b.medianMag = 12.9;
  a.magOffset = 0.1;
  AutoMagOffset({&a, &b}, true);
  EXPECT_NEAR(b.magOffset, -0.5, 1e-12);
  // The first selected set is the reference, so its own offset of 0.1 stays.
  EXPECT_EQ(a.magOffset, 0.1);
  a.medianReducedMag = 3;
  b.medianReducedMag = 2;
  AutoMagOffset({&a, &b}, false);
  EXPECT_EQ(b.magOffset, 1.0);
  SetMagOffset({&a, &b}, 0);
  EXPECT_EQ(a.magOffset + b.magOffset, 0.0);
  session.current = &a;
  // The reference a is invalid after this call, so the checks below go through the session.
  DeleteSelectedSets(session, {&a});
  EXPECT_EQ(Names(), "b");
  EXPECT_EQ(session.current, At(0));
  DeleteSelectedSets(session, {At(0)});
  EXPECT_EQ(session.current, nullptr);
}

TEST_F(Sessions, DownloadAsksForTheDesignationOfAnUnnumberedObject) {
  PhotoSet& set = Add("x");
  struct Case {
    const char* number;
    const char* desig;
    std::optional<std::string> object;
  } cases[] = {{"433", "1898 DQ", "433"},
               {"0", "2024 AB1", "2024 AB1"},
               {"", "2024 AB1", "2024 AB1"},
               {"0", "", std::nullopt},
               {"", "", std::nullopt}};
  // The number wins when both texts exist, and both "0" and an empty number fall back to the
  // designation.
  for (const Case& c : cases) {
    SetFieldText(set.metadata->objectNumber, c.number);
    SetFieldText(set.metadata->mpcDesig, c.desig);
    EXPECT_EQ(DownloadObjectOf(set), c.object) << c.number << "/" << c.desig;
  }
}

}  // namespace
