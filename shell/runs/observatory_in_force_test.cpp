/*
 * Checks which observatory counts and what follows from it: the id an image set names, the
 * selection of an active entry by id, code or label, and the data path built for the observatory
 * in force. Each case relies on a list saved under a ScopedDataDir, which therefore has to exist
 * before the list is written. In the selection test a window attached to the dialog records the
 * messages that a change sends.
 */
#include "shell/observatory_in_force.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "shell/runs/progress_test_window.h"
#include "foundation/obs_data_path.h"
#include "reports/active_observatory.h"
#include "reports/observatory_list.h"
#include "reports/observatory_list_fixture.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using varnu::test::SavedActiveObservatoryId;
using varnu::test::SaveThreeObservatories;
using varnu::test::ScopedDataDir;

TEST(ObservatoryInForceTest, WithoutAMainDialogNoImageSetNamesOne) {
  ScopedDataDir data;
  EXPECT_EQ(shell::GetDatasetObservatoryId(), -1);  // no main dialog
}

TEST(ObservatoryInForceTest, SelectionByIdCodeOrLabel) {
  // The rows that fail expect 1001, the entry active beforehand, to be still the saved one. With
  // an id of -1 the texts decide.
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
    SaveThreeObservatories();
    EXPECT_EQ(shell::SelectActiveObservatory(c.id, c.code, c.label), c.ok);
    EXPECT_EQ(SavedActiveObservatoryId(), c.active);
    // Handled before the call returns: the caller goes on with the new observatory.
    EXPECT_EQ(window.messageIds,
              c.ok ? std::vector<unsigned>{MSG_OBSERVATORY_CHANGED} : std::vector<unsigned>{});
  }
}

// The per-observatory copy belongs to the observatory in force: the active entry of the list, or
// the one the image set names during an automatic run.
TEST(ObservatoryInForceTest, CopyOfTheObservatoryInForce) {
  ScopedDataDir data;
  ObservatoryList list;
  list.entries.resize(2);
  list.entries[0].uniqueId = 1000;
  list.entries[1].uniqueId = 1001;
  list.activeId = 1001;
  list.Save();
  CSkyloomDlg main;
  // With the last value of a choice true, its first value decides the file: 1 leads to entry 1000,
  // and 1700 is used although no entry has it. With it false, the list's active id counts again.
  const struct {
    DatasetObservatoryChoice choice;
    int activeId;
    const char* file;
  } cases[] = {
      {{}, 1001, "/obs1001_a.dat"},
      {{1, false, true}, 1001, "/obs1000_a.dat"},
      {{1700, false, true}, 1001, "/obs1700_a.dat"},
      {{1700, false, false}, 1001, "/obs1001_a.dat"},
      {{}, 1500, "/obs-1_a.dat"},  // no entry has the active id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    main.datasetObservatory = c.choice;
    list.activeId = c.activeId;
    // Saved for each row because GetObsDataPath is not given this list and can see a new active id
    // only in the stored one.
    list.Save();
    EXPECT_EQ(GetObsDataPath("a.dat", true), data.str() + c.file);
  }
}

}  // namespace
