#include "review/ui/track_filter_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using namespace review;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kFilterList = 1600, kCriteriaList = 1544;
constexpr int kKind = 1361, kAttribute = 1532, kConfMin = 1589, kConfMax = 1590;
constexpr int kMin = 1324, kMax = 1325, kLabel = 1180;
constexpr int kAddFilter = 1599, kRemoveFilters = 1604, kAdd = 1595, kRemoveCriteria = 1050;
constexpr int kApply = 1607, kNoFilter = 1608;
// The "Add Criteria" group and what lies in it.
const std::vector<int> kEditor = {1611, 1609, 1610, 1361, 1532, 1595};
const std::vector<int> kBoundEditor = {1591, 1592, 1324, 1325};
const std::vector<int> kLevelEditor = {1593, 1594, 1589, 1590};

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  int applies = 0;
  std::unique_ptr<CTrackFilterDlg> dlg;

  Window() { Open(); }
  ~Window() { Close(); }
  void Open() {
    dlg = std::make_unique<CTrackFilterDlg>(nullptr, [this] { ++applies; });
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  void Close() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
    dlg.reset();
  }
  void Reopen() {
    Close();
    Open();
  }

  CListCtrl& List(int id) { return *dlg->Item<CListCtrl>(id); }
  Rows Cells(int id) {
    Rows rows;
    CListCtrl& list = List(id);
    for (int r = 0; r < list.GetItemCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < list.GetColumnCount(); ++c) rows.back().push_back(list.GetItemText(r, c));
    }
    return rows;
  }
  std::vector<int> SelectedRows(int id) {
    std::vector<int> rows;
    for (int r = 0; r < List(id).GetItemCount(); ++r)
      if (List(id).GetItemState(r, LVIS_SELECTED)) rows.push_back(r);
    return rows;
  }
  // What a user's click on rows does.
  void Select(int id, std::initializer_list<int> rows) {
    for (int r = 0; r < List(id).GetItemCount(); ++r) List(id).SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) List(id).SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  void Choose(int combo, int index) {
    dlg->Item<CComboBox>(combo)->SetCurSel(index);
    dlg->SendCommand(combo, CBN_SELCHANGE);
  }
  void AddFilter(const std::string& label) {
    dlg->SetDlgItemText(kLabel, label);
    dlg->SendCommand(kAddFilter);
  }
  void AddRange(int kind, int attribute, const std::string& min, const std::string& max) {
    Choose(kKind, kind);
    Choose(kAttribute, attribute);
    dlg->SetDlgItemText(kMin, min);
    dlg->SetDlgItemText(kMax, max);
    dlg->SendCommand(kAdd);
  }
  void AddLevels(int kind, int min, int max) {
    Choose(kKind, kind);
    Choose(kAttribute, kAttributeConfidence);
    Choose(kConfMin, min);
    Choose(kConfMax, max);
    dlg->SendCommand(kAdd);
  }
  void DeleteKey(int list) {
    dlg->SendMessage(MSG_LIST_DELETE_KEY, 0,
                     static_cast<platform::LPARAM>(List(list).GetSafeHwnd().value));
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  void ExpectEnabled(const std::vector<int>& ids, bool enabled) {
    for (int id : ids) EXPECT_EQ(Enabled(id), enabled) << id;
  }
  TrackFilterConfig Saved() {
    TrackFilterConfig config;
    EXPECT_TRUE(LoadTrackFilterConfig(config));
    return config;
  }
  std::vector<std::string> Texts(std::initializer_list<int> ids) {
    std::vector<std::string> texts;
    for (int id : ids) {
      auto* combo = dlg->Item<CComboBox>(id);
      texts.push_back(combo ? combo->GetLBText(combo->GetCurSel()) : dlg->GetDlgItemText(id));
    }
    return texts;
  }
};

TEST(TrackFilterUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(541);
}

TEST(TrackFilterUiTest, OpensWithoutAFileOnTheDefaultsAndTheEditorOff) {
  Window w;
  EXPECT_TRUE(w.Cells(kFilterList).empty());
  EXPECT_TRUE(w.Cells(kCriteriaList).empty());
  EXPECT_EQ(w.Texts({kKind, kAttribute, kMin, kMax, kConfMin, kConfMax}),
            (std::vector<std::string>{"Exclude", "Speed", "0.000000", "0.000000", "None", "None"}));
  w.ExpectEnabled(kEditor, false);
  w.ExpectEnabled(kBoundEditor, false);
  w.ExpectEnabled(kLevelEditor, false);
  w.ExpectEnabled({kRemoveFilters, kApply}, false);
}

TEST(TrackFilterUiTest, RefusedInputChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(Window&)> steps;
    const char* box;  // nullptr: accepted
  };
  const char* kRange = "Min value must not exceed max value for this attribute";
  const Case cases[] = {
      {"empty label", [](Window& w) { w.AddFilter(""); }, "Please specify a label for the filter"},
      {"speed min above max", [](Window& w) { w.AddRange(1, kAttributeSpeed, "5", "1"); }, kRange},
      {"x min above max", [](Window& w) { w.AddRange(0, kAttributeX, "100", "-1"); }, kRange},
      {"confidence min above max", [](Window& w) { w.AddLevels(1, 3, 1); }, kRange},
      {"pa min above max wraps", [](Window& w) { w.AddRange(0, kAttributePA, "350", "10"); },
       nullptr},
      {"text that is no number is 0", [](Window& w) { w.AddRange(0, kAttributeY, "abc", "2"); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.AddFilter("first");
    const TrackFilterConfig before = w.Saved();
    w.boxes.clear();
    c.steps(w);
    if (c.box) {
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
      EXPECT_EQ(w.Saved().filters, before.filters);
      EXPECT_TRUE(w.dlg->config().filters.at(0).criteria.empty());
    } else {
      EXPECT_TRUE(w.boxes.boxes().empty());
      EXPECT_EQ(w.Saved().filters.at(0).criteria.size(), 1u);
    }
  }
}

TEST(TrackFilterUiTest, AddedFiltersAndCriteriaAreShownSavedAndReadBackAfterOk) {
  Window w;
  w.AddFilter("slow");
  w.AddFilter("rest");
  EXPECT_EQ(w.dlg->GetDlgItemText(kLabel), "");
  EXPECT_EQ(w.SelectedRows(kFilterList), (std::vector<int>{1}));
  w.ExpectEnabled(kEditor, true);
  w.ExpectEnabled(kBoundEditor, true);
  w.ExpectEnabled(kLevelEditor, false);
  w.AddLevels(0, 0, 1);
  w.ExpectEnabled(kBoundEditor, false);
  w.ExpectEnabled(kLevelEditor, true);
  w.Select(kFilterList, {0});
  EXPECT_TRUE(w.Cells(kCriteriaList).empty());
  w.AddRange(1, kAttributeSpeed, "1", "5");
  w.AddRange(0, kAttributePA, "350", "10");
  const Rows criteria = {{"1", "Include", "Speed", "1.000000", "5.000000"},
                         {"2", "Exclude", "PA", "350.000000", "10.000000"}};
  EXPECT_EQ(w.Cells(kCriteriaList), criteria);
  EXPECT_EQ(w.Cells(kFilterList)[0][3], "2");
  EXPECT_EQ(w.Cells(kFilterList)[1][3], "1");
  w.Select(kFilterList, {1});
  EXPECT_EQ(w.Cells(kCriteriaList), (Rows{{"1", "Exclude", "Confidence", "None", "Low"}}));

  // The editor as the user leaves it, then OK: the file stays as the last change saved it.
  const std::vector<unsigned char> before =
      varnu::test::ReadFileBytes(w.data.path().string() + kTrackFilterFile);
  w.Choose(kKind, 1);
  w.Choose(kAttribute, kAttributeX);
  w.Choose(kConfMin, 2);
  w.Choose(kConfMax, 3);
  w.dlg->SetDlgItemText(kMin, "-4.5");
  w.dlg->SetDlgItemText(kMax, "8");
  const Rows filters = w.Cells(kFilterList);
  w.dlg->SendCommand(1002);
  EXPECT_FALSE(w.dlg->IsWindow());

  EXPECT_EQ(varnu::test::ReadFileBytes(w.data.path().string() + kTrackFilterFile), before);
  const TrackFilterConfig saved = w.Saved();
  ASSERT_EQ(saved.filters.size(), 2u);
  for (std::size_t i = 0; i < saved.filters.size(); ++i) {
    EXPECT_EQ(saved.filters[i].label, filters[i][1]);
    EXPECT_EQ(std::to_string(saved.filters[i].criteria.size()), filters[i][3]);
  }
  w.Reopen();
  EXPECT_EQ(w.Cells(kFilterList), filters);
  w.Select(kFilterList, {0});
  EXPECT_EQ(w.Cells(kCriteriaList), criteria);
}

TEST(TrackFilterUiTest, ListsShowUtcTimesLevelNamesAndLabelsOfAtMost254Characters) {
  ScopedDataDir data;
  TrackFilterConfig config;
  config.selectedIndex = 0;
  config.filters.resize(1);
  config.filters[0].label = "night";
  config.filters[0].createdUtc = 1705201199;  // 2024-01-14 02:59:59 UTC
  TrackFilterCriterion odd;
  odd.kind = 1;
  odd.attribute = kAttributeConfidence;
  odd.confidenceMin = 2;
  odd.confidenceMax = 7;
  config.filters[0].criteria = {odd};
  ASSERT_TRUE(SaveTrackFilterConfig(config));
  CTrackFilterDlg dlg(nullptr, {});
  ASSERT_TRUE(dlg.Create());
  auto* filters = dlg.Item<CListCtrl>(kFilterList);
  auto* criteria = dlg.Item<CListCtrl>(kCriteriaList);
  EXPECT_EQ(filters->GetItemText(0, 2), "2024-01-14 02:59:59");
  EXPECT_EQ(criteria->GetItemText(0, 3), "Medium");
  EXPECT_EQ(criteria->GetItemText(0, 4), "<?>");
  dlg.SetDlgItemText(kLabel, std::string(253, 'a') + "\u00e9\u00e9");
  dlg.SendCommand(kAddFilter);
  EXPECT_EQ(filters->GetItemText(1, 1), std::string(253, 'a') + "\u00e9");
  // 200 two-byte characters: whole ones up to the file field's 255 bytes.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\u00e9";
  dlg.SetDlgItemText(kLabel, wide);
  dlg.SendCommand(kAddFilter);
  EXPECT_EQ(filters->GetItemText(2, 1), wide.substr(0, 254));
  TrackFilterConfig stored;
  ASSERT_TRUE(LoadTrackFilterConfig(stored));
  EXPECT_EQ(stored.filters.at(2).label, wide.substr(0, 254));
  dlg.SendCommand(kApply);  // no navigator open
  EXPECT_EQ(dlg.config().applied, 1);
  dlg.DestroyWindow();
}

TEST(TrackFilterUiTest, ApplyButtonsSaveTheStateAndAskTheNavigator) {
  Window w;
  w.AddFilter("slow");
  w.AddRange(1, kAttributeSpeed, "1", "5");
  std::vector<TrackRecord> tracks(5);
  const double speeds[] = {0.5, 1, 3, 5, 7};
  for (std::size_t i = 0; i < tracks.size(); ++i) tracks[i].speed = speeds[i];
  struct Step {
    const char* name;
    std::function<void(Window&)> act;
    int applies;
    int filtered;
  };
  const Step steps[] = {
      {"apply", [](Window& w) { w.dlg->SendCommand(kApply); }, 1, 2},
      {"no filter", [](Window& w) { w.dlg->SendCommand(kNoFilter); }, 2, 0},
      {"apply again", [](Window& w) { w.dlg->SendCommand(kApply); }, 3, 2},
      {"removing asks nothing", [](Window& w) { w.dlg->SendCommand(kRemoveFilters); }, 3, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act(w);
    EXPECT_EQ(w.applies, s.applies);
    const TrackFilterMarks marks = FilterTracksBySavedFilter(tracks);
    EXPECT_EQ(marks.filtered, s.filtered);
    EXPECT_EQ(marks.displayed, 5 - s.filtered);
  }
  EXPECT_EQ(w.Saved().applied, 1);  // removing keeps filtering on
}

TEST(TrackFilterUiTest, RemovingFiltersAndCriteria) {
  Window w;
  for (const char* label : {"a", "b", "c"}) w.AddFilter(label);
  w.Select(kFilterList, {0});
  for (const char* max : {"1", "2", "3"}) w.AddRange(0, kAttributeY, "0", max);
  EXPECT_FALSE(w.Enabled(kRemoveCriteria));
  w.Select(kCriteriaList, {0, 2});
  EXPECT_TRUE(w.Enabled(kRemoveCriteria));
  w.DeleteKey(kCriteriaList);
  EXPECT_EQ(w.Cells(kCriteriaList), (Rows{{"1", "Exclude", "Y", "0.000000", "2.000000"}}));
  EXPECT_EQ(w.Cells(kFilterList)[0][3], "1");
  EXPECT_FALSE(w.Enabled(kRemoveCriteria));
  EXPECT_EQ(w.Saved().filters[0].criteria.size(), 1u);

  w.Select(kFilterList, {0, 2});
  w.dlg->SendCommand(kRemoveFilters);
  EXPECT_EQ(w.Cells(kFilterList).size(), 1u);
  EXPECT_EQ(w.Cells(kFilterList)[0][1], "b");
  EXPECT_EQ(w.SelectedRows(kFilterList), (std::vector<int>{0}));
  EXPECT_EQ(w.dlg->config().selectedIndex, 0);
  w.ExpectEnabled(kEditor, true);

  w.Select(kFilterList, {});
  EXPECT_EQ(w.dlg->config().selectedIndex, -1);
  w.ExpectEnabled(kEditor, false);
  w.Select(kFilterList, {0});
  w.DeleteKey(kFilterList);
  EXPECT_TRUE(w.Cells(kFilterList).empty());
  w.ExpectEnabled(kEditor, false);
  w.ExpectEnabled({kRemoveFilters, kApply}, false);
  EXPECT_TRUE(w.Saved().filters.empty());
}

}  // namespace
