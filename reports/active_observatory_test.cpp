#include "reports/active_observatory.h"

#include <gtest/gtest.h>

#include <vector>

#include "reports/observatory_list.h"
#include "shell/runs/progress_test_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

Observatory Entry(int id, std::string code, std::u16string label) {
  Observatory o;
  SetDefaultObservatory(o);
  o.uniqueId = id;
  o.mpcCode = std::move(code);
  o.label = std::move(label);
  o.telescopeDesign = "0.35-m f/7.0 reflector";
  return o;
}

// [A 1000 "568", B 1001 "ABC", C 1500 "G96"], B active.
void SaveThreeEntries() {
  ObservatoryList list;
  list.entries = {Entry(1000, "568", u"Alpha"), Entry(1001, "ABC", u"Beta"),
                  Entry(1500, "G96", u"Gamma")};
  list.activeId = 1001;
  list.nextId = 1501;
  list.Save();
}

int SavedActiveId() {
  ObservatoryList list;
  return list.Load() ? list.activeId : -2;
}

TEST(ActiveObservatoryTest, NoListMeansNone) {
  ScopedDataDir data;
  Observatory o;
  o.name = "left over";
  EXPECT_FALSE(GetActiveObservatory(o));
  EXPECT_EQ(o.name, "Name of observatory");
  std::string code;
  EXPECT_FALSE(GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "none");
  std::u16string label;
  EXPECT_FALSE(GetActiveObservatoryLabel(label));
  EXPECT_EQ(label, u"none");
  EXPECT_EQ(GetDatasetObservatoryId(), -1);  // no main dialog
}

TEST(ActiveObservatoryTest, GettersCopyTheActiveEntry) {
  ScopedDataDir data;
  SaveThreeEntries();
  Observatory o;
  ASSERT_TRUE(GetActiveObservatory(o));
  EXPECT_EQ(o.uniqueId, 1001);
  EXPECT_EQ(o.telescopeDesign, "reflector");
  std::string code;
  EXPECT_TRUE(GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "ABC");
  std::u16string label;
  EXPECT_TRUE(GetActiveObservatoryLabel(label));
  EXPECT_EQ(label, u"Beta");

  ObservatoryList list;
  ASSERT_TRUE(list.Load());
  list.activeId = 1234;  // an id no entry has
  list.Save();
  EXPECT_FALSE(GetActiveObservatory(o));
  EXPECT_FALSE(GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "none");
}

TEST(ActiveObservatoryTest, AnyEntryByItsId) {
  ScopedDataDir data;
  EXPECT_FALSE(GetObservatoryById(1500));  // no list
  SaveThreeEntries();
  const std::optional<Observatory> gamma = GetObservatoryById(1500);
  ASSERT_TRUE(gamma);
  EXPECT_EQ(gamma->mpcCode, "G96");
  EXPECT_EQ(gamma->telescopeDesign, "reflector");
  EXPECT_FALSE(GetObservatoryById(1234));
  EXPECT_EQ(SavedActiveId(), 1001);  // the active one stays
}

TEST(ActiveObservatoryTest, SelectionByIdCodeOrLabel) {
  const struct {
    const char* name;
    int id;
    std::optional<std::string_view> code;
    std::optional<std::u16string_view> label;
    bool ok;
    int active;
  } cases[] = {
      {"by id", 1500, std::nullopt, std::nullopt, true, 1500},
      {"unknown id", 1777, std::nullopt, std::nullopt, false, 1001},
      {"by code", -1, "568", std::nullopt, true, 1000},
      {"code compared with case", -1, "abc", std::nullopt, false, 1001},
      {"by label", -1, std::nullopt, u"Gamma", true, 1500},
      {"label compared exactly", -1, std::nullopt, u"gamma", false, 1001},
      {"the code decides over the label", -1, "G96", u"Alpha", true, 1500},
      {"a code that misses is not replaced by the label", -1, "X00", u"Alpha", false, 1001},
      {"neither text", -1, std::nullopt, std::nullopt, false, 1001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    CSkyloomDlg main;
    varnu::test::ProgressTestWindow window(main);
    SaveThreeEntries();
    EXPECT_EQ(SelectActiveObservatory(c.id, c.code, c.label), c.ok);
    EXPECT_EQ(SavedActiveId(), c.active);
    // Handled before the call returns: the caller goes on with the new observatory.
    EXPECT_EQ(window.messageIds,
              c.ok ? std::vector<unsigned>{MSG_OBSERVATORY_CHANGED} : std::vector<unsigned>{});
  }
}

TEST(ActiveObservatoryTest, SelectionWithoutAListOrAMainDialog) {
  ScopedDataDir data;
  EXPECT_FALSE(SelectActiveObservatory(1000, std::nullopt, std::nullopt));
  SaveThreeEntries();
  EXPECT_TRUE(SelectActiveObservatory(1000, std::nullopt, std::nullopt));
  EXPECT_EQ(SavedActiveId(), 1000);
}

TEST(ActiveObservatoryTest, DatasetNumberAsIdOrPosition) {
  ScopedDataDir data;
  SaveThreeEntries();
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
  list.entries = {Entry(1000, "568", u"Alpha"), Entry(1001, "ABC", u"Beta"),
                  Entry(1500, "G96", u"Gamma")};
  list.activeId = 1000;
  list.Save();
  CSkyloomDlg main;
  Observatory o;
  std::string code;

  main.datasetObservatory = {2, false, true};
  EXPECT_EQ(GetDatasetObservatoryId(), 1001);
  ASSERT_TRUE(GetActiveObservatory(o));
  EXPECT_EQ(o.uniqueId, 1001);
  EXPECT_TRUE(GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "ABC");

  main.datasetObservatory = {1500, false, true};
  ASSERT_TRUE(GetActiveObservatory(o));
  EXPECT_EQ(o.uniqueId, 1500);

  main.datasetObservatory.autoRunInProgress = false;  // the run ended
  ASSERT_TRUE(GetActiveObservatory(o));
  EXPECT_EQ(o.uniqueId, 1000);

  main.datasetObservatory.autoRunInProgress = true;
  list.entries.pop_back();
  list.Save();
  EXPECT_FALSE(GetActiveObservatory(o));  // although 1000 is active
  EXPECT_EQ(o.uniqueId, 0);
  std::u16string label;
  EXPECT_FALSE(GetActiveObservatoryLabel(label));
  EXPECT_EQ(label, u"none");

  main.datasetObservatory = {7, false, true};  // a position past the list: the active one
  ASSERT_TRUE(GetActiveObservatory(o));
  EXPECT_EQ(o.uniqueId, 1000);
}

}  // namespace
