#include "reports/active_observatory.h"

#include <gtest/gtest.h>

#include <vector>

#include "reports/observatory_list.h"
#include "reports/observatory_list_fixture.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ObservatoryEntry;
using varnu::test::SavedActiveObservatoryId;
using varnu::test::SaveThreeObservatories;
using varnu::test::ScopedDataDir;

TEST(ActiveObservatoryTest, NoListMeansNone) {
  ScopedDataDir data;
  const DatasetObservatoryChoice dataset;  // no image set names one
  Observatory o;
  o.name = "left over";
  EXPECT_FALSE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.name, "Name of observatory");
  std::string code;
  EXPECT_FALSE(GetActiveObservatoryCode(dataset, code));
  EXPECT_EQ(code, "none");
  std::u16string label;
  EXPECT_FALSE(GetActiveObservatoryLabel(dataset, label));
  EXPECT_EQ(label, u"none");
}

TEST(ActiveObservatoryTest, GettersCopyTheActiveEntry) {
  ScopedDataDir data;
  const DatasetObservatoryChoice dataset;  // no image set names one
  SaveThreeObservatories();
  Observatory o;
  ASSERT_TRUE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.uniqueId, 1001);
  EXPECT_EQ(o.telescopeDesign, "reflector");
  std::string code;
  EXPECT_TRUE(GetActiveObservatoryCode(dataset, code));
  EXPECT_EQ(code, "ABC");
  std::u16string label;
  EXPECT_TRUE(GetActiveObservatoryLabel(dataset, label));
  EXPECT_EQ(label, u"Beta");

  ObservatoryList list;
  ASSERT_TRUE(list.Load());
  list.activeId = 1234;  // an id no entry has
  list.Save();
  EXPECT_FALSE(GetActiveObservatory(dataset, o));
  EXPECT_FALSE(GetActiveObservatoryCode(dataset, code));
  EXPECT_EQ(code, "none");
}

TEST(ActiveObservatoryTest, AnyEntryByItsId) {
  ScopedDataDir data;
  EXPECT_FALSE(GetObservatoryById(1500));  // no list
  SaveThreeObservatories();
  const std::optional<Observatory> gamma = GetObservatoryById(1500);
  ASSERT_TRUE(gamma);
  EXPECT_EQ(gamma->mpcCode, "G96");
  EXPECT_EQ(gamma->telescopeDesign, "reflector");
  EXPECT_FALSE(GetObservatoryById(1234));
  EXPECT_EQ(SavedActiveObservatoryId(), 1001);  // the active one stays
}

TEST(ActiveObservatoryTest, SelectionWithoutAListOrAMainDialog) {
  ScopedDataDir data;
  EXPECT_FALSE(SelectActiveObservatory(1000, std::nullopt, std::nullopt));
  SaveThreeObservatories();
  EXPECT_TRUE(SelectActiveObservatory(1000, std::nullopt, std::nullopt));
  EXPECT_EQ(SavedActiveObservatoryId(), 1000);
}

TEST(ActiveObservatoryTest, DatasetNumberAsIdOrPosition) {
  ScopedDataDir data;
  SaveThreeObservatories();
  const struct {
    const char* name;
    DatasetObservatoryChoice choice;
    int id;
  } cases[] = {
      {"position 2 during a run", {2, false, true}, 1001},
      {"position 3 from the navigator", {3, true, false}, 1500},
      {"position past the list", {4, false, true}, -1},
      {"an id is taken as it is", {1500, false, true}, 1500},
      {"an id no entry has", {2000, false, true}, 2000},
      {"zero", {0, false, true}, -1},
      {"negative", {-5, true, true}, -1},
      {"neither flag", {1500, false, false}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DatasetObservatoryId(c.choice), c.id);
  }
}

TEST(ActiveObservatoryTest, ImageSetObservatoryTakesThePlaceOfTheActiveOne) {
  ScopedDataDir data;
  ObservatoryList list;
  list.entries = {ObservatoryEntry(1000, "568", u"Alpha"), ObservatoryEntry(1001, "ABC", u"Beta"),
                  ObservatoryEntry(1500, "G96", u"Gamma")};
  list.activeId = 1000;
  list.Save();
  DatasetObservatoryChoice dataset;
  Observatory o;
  std::string code;

  dataset = {2, false, true};
  EXPECT_EQ(DatasetObservatoryId(dataset), 1001);
  ASSERT_TRUE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.uniqueId, 1001);
  EXPECT_TRUE(GetActiveObservatoryCode(dataset, code));
  EXPECT_EQ(code, "ABC");

  dataset = {1500, false, true};
  ASSERT_TRUE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.uniqueId, 1500);

  dataset.autoRunInProgress = false;  // the run ended
  ASSERT_TRUE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.uniqueId, 1000);

  dataset.autoRunInProgress = true;
  list.entries.pop_back();
  list.Save();
  EXPECT_FALSE(GetActiveObservatory(dataset, o));  // although 1000 is active
  EXPECT_EQ(o.uniqueId, 0);
  std::u16string label;
  EXPECT_FALSE(GetActiveObservatoryLabel(dataset, label));
  EXPECT_EQ(label, u"none");

  dataset = {7, false, true};  // a position past the list: the active one
  ASSERT_TRUE(GetActiveObservatory(dataset, o));
  EXPECT_EQ(o.uniqueId, 1000);
}

}  // namespace
