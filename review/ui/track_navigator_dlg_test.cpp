#include "review/ui/track_navigator_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "orbits/known_object_settings.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "review/altaz_filter.h"
#include "review/track_filter.h"
#include "review/ui/settings_track_navigator_dlg.h"
#include "review/ui/track_filter_dlg.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/test_target_recovery.h"
#include "tracker/track_file.h"
#include "viewer/ui/custom_object_dlg.h"
#include "viewer/ui/custom_object_pixel_dlg.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/viewer_coordinates.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kCounter = 1055;
constexpr int kSaveTracks = 32830, kSettings = 32861, kApplyFilter = 33225;
constexpr int kApplyFilterButton = 1607;

// A navigator over tracks put on the first of two frames loaded from FITS files; the viewer
// of the set is the one it centres.
struct Navigator {
  varnu::test::Viewer viewer;
  MessageBoxRecorder boxes;
  std::unique_ptr<CTrackNavigatorDlg> dlg;

  // One track per speed (arcseconds per minute), at X = 10 + 5 i, Y = 50 - 5 i.
  explicit Navigator(const std::vector<double>& speeds, bool plateSolved = true)
      : viewer(nullptr, plateSolved) {
    ImgFrame& first = *viewer.set.main.FirstFrame();
    for (std::size_t i = 0; i < speeds.size(); ++i) {
      TrackRecord t;
      t.RateX = 60.0 * first.pixelScale() / speeds[i];
      t.RateY = 1e9;
      t.X = 10 + 5 * static_cast<int>(i);
      t.Y = 50 - 5 * static_cast<int>(i);
      t.Quality = 0.5 + static_cast<double>(i);
      t.confidenceClass = static_cast<int>(i % 5);
      first.tracks.push_back(t);
    }
    TrackNavigatorLinks links;
    links.openViewer = [this] { return viewer.dlg.get(); };
    dlg = std::make_unique<CTrackNavigatorDlg>(viewer.set.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Navigator() { dlg.reset(); }

  std::vector<TrackRecord>& Tracks() { return viewer.set.main.FirstFrame()->tracks; }
  std::string Counter() { return dlg->GetDlgItemText(kCounter); }
  CMyTrkListCtrl& List() { return dlg->List(); }
  int SelectedRow() { return List().GetNextItem(-1, LVNI_SELECTED); }
  std::vector<int> ShownNums() {
    std::vector<int> nums;
    for (int r = 0; r < List().GetItemCount(); ++r) nums.push_back(List().TrackAt(r)->Num);
    return nums;
  }
  Rows Cells() {
    Rows rows;
    for (int r = 0; r < List().GetItemCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < List().GetColumnCount(); ++c)
        rows.back().push_back(List().GetItemText(r, c));
    }
    return rows;
  }
  // A click on a row, as the user makes it; the deferred selection shows the track.
  void ClickRow(int row) {
    List().SelectRow(row);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dlg->LastSelectedTrack() == List().TrackAt(row); }, 60000));
  }
};

void SaveSpeedFilter(double min, double max, bool applied) {
  review::TrackFilterConfig config;
  review::TrackFilter filter;
  filter.label = "speed";
  review::TrackFilterCriterion include;
  include.kind = review::kCriterionInclude;
  include.attribute = review::kAttributeSpeed;
  include.min = min;
  include.max = max;
  filter.criteria.push_back(include);
  config.filters.push_back(filter);
  config.selectedIndex = 0;
  config.applied = applied ? 1 : 0;
  ASSERT_TRUE(review::SaveTrackFilterConfig(config));
}

TEST(TrackNavigatorUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kTrackNavigatorTemplate);
}

TEST(TrackNavigatorUiTest, CounterFollowsTheSavedFilterAndTheSelection) {
  Navigator n({0.5, 2.0, 3.0, 4.0, 7.0});
  EXPECT_EQ(n.Counter(), "5 Tracks (5 displayed, 0 filtered)");
  EXPECT_EQ(n.List().GetItemText(1, 1), "2.00");

  SaveSpeedFilter(1.0, 5.0, false);  // the window's Apply Filter turns it on
  n.dlg->SendCommand(kApplyFilter);
  ASSERT_NE(n.dlg->TrackFilterWindow(), nullptr);
  n.dlg->TrackFilterWindow()->SendCommand(kApplyFilterButton);
  EXPECT_EQ(n.Counter(), "5 Tracks (3 displayed, 2 filtered)");
  EXPECT_EQ(n.ShownNums(), (std::vector<int>{2, 3, 4}));

  n.ClickRow(1);
  EXPECT_EQ(n.Counter(), "Track 3/5 (3 displayed, 2 filtered)");
  // Selecting a track centres the viewer on it.
  EXPECT_EQ(n.viewer.dlg->centreX, n.Tracks()[2].X);
  EXPECT_EQ(n.viewer.dlg->centreY, n.Tracks()[2].Y);

  // Every track filtered: numbers stay, no rows.
  SaveSpeedFilter(100.0, 200.0, true);
  n.dlg->ApplyTrackFilter();
  EXPECT_EQ(n.Counter(), "5 Tracks (0 displayed, 5 filtered)");
  EXPECT_EQ(n.Tracks()[4].Num, 5);
}

TEST(TrackNavigatorUiTest, NextAndPreviousWrapAround) {
  struct Case {
    const char* name;
    int selected;  // -1 none
    bool next;
    int row;
  } cases[] = {
      {"next without selection", -1, true, 1},
      {"next from the last row", 2, true, 0},
      {"next", 0, true, 1},
      {"previous from row 0", 0, false, 2},
      {"previous without selection", -1, false, 2},
      {"previous", 2, false, 1},
  };
  Navigator n({1, 2, 3});
  for (const Case& c : cases) {
    for (int r = 0; r < 3; ++r) n.List().SetItemState(r, 0, LVIS_SELECTED);
    if (c.selected >= 0) n.List().SelectRow(c.selected);
    c.next ? n.dlg->SelectNextTrack() : n.dlg->SelectPreviousTrack();
    EXPECT_EQ(n.SelectedRow(), c.row) << c.name;
    EXPECT_EQ(n.List().GetSelectedCount(), 1) << c.name;
    EXPECT_EQ(n.viewer.dlg->centreX, n.List().TrackAt(c.row)->X) << c.name;
  }
  n.dlg->SelectRow(-1);
  n.dlg->SelectRow(3);
  EXPECT_EQ(n.SelectedRow(), 1);

  Navigator empty({});
  EXPECT_EQ(empty.Counter(), "0 Tracks (0 displayed, 0 filtered)");
  empty.dlg->SelectNextTrack();
  empty.dlg->SelectPreviousTrack();
  EXPECT_EQ(empty.SelectedRow(), -1);
}

TEST(TrackNavigatorUiTest, SortingKeepsTheSelectedTrackAndRefreshKeepsTheOrder) {
  Navigator n({1, 2, 3, 4});
  n.ClickRow(1);
  n.List().Sort(9, false);  // X, descending
  EXPECT_EQ(n.ShownNums(), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(n.SelectedRow(), 2);
  EXPECT_EQ(n.Counter(), "Track 2/4 (4 displayed, 0 filtered)");
  n.dlg->RefreshList();
  EXPECT_EQ(n.ShownNums(), (std::vector<int>{4, 3, 2, 1}));
}

// A stack the viewer showed (of the positions window, say) gives way to the frame.
TEST(TrackNavigatorUiTest, ShowingATrackLeavesTheViewersStack) {
  Navigator n({1, 2});
  CImgViewerDlg& viewer = *n.viewer.dlg;
  viewer.layers.hasStacks = true;
  viewer.firstIndex = 0;
  viewer.lastIndex = 1;
  n.ClickRow(1);
  EXPECT_FALSE(viewer.layers.hasStacks);
  EXPECT_EQ(viewer.lastIndex, 0);
  EXPECT_EQ(viewer.centreX, n.List().TrackAt(1)->X);
}

TEST(TrackNavigatorUiTest, DeleteRemovesTheSelectedTracks) {
  struct Case {
    const char* name;
    std::vector<int> rows;
    bool fromMenu;  // the list's "Delete Track", else the Delete key
    std::vector<int> leftX;
    int reselectedX;
  } cases[] = {
      {"row 0", {0}, false, {15, 20, 25, 30}, 15},
      {"rows 2 and 3", {2, 3}, false, {10, 15, 30}, 15},
      {"row 4 from the menu", {4}, true, {10, 15, 20, 25}, 25},
  };
  for (const Case& c : cases) {
    Navigator n({1, 2, 3, 4, 5});
    for (int row : c.rows) n.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (c.fromMenu) {
      CMenu* popup = n.List().PrepareContextMenu();
      ASSERT_NE(popup, nullptr);
      for (int id : {32914, 33315, 32857}) EXPECT_TRUE(popup->IsMenuItemEnabled(id)) << id;
      EXPECT_TRUE(popup->IsMenuItemEnabled(32889));  // Verify Track: one row is selected
      n.List().SendCommand(32914);
    } else {
      n.dlg->SendMessage(MSG_LIST_DELETE_KEY);
    }
    std::vector<int> left;
    for (const TrackRecord& t : n.Tracks()) left.push_back(t.X);
    EXPECT_EQ(left, c.leftX) << c.name;
    EXPECT_EQ(n.List().GetItemCount(), static_cast<int>(c.leftX.size())) << c.name;
    ASSERT_NE(n.dlg->GetSelectedTrack(), nullptr) << c.name;
    EXPECT_EQ(n.dlg->GetSelectedTrack()->X, c.reselectedX) << c.name;
  }
}

TEST(TrackNavigatorUiTest, SaveTracksWritesAFileTheLoaderReadsBack) {
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"tracks", "tracks.trk"}, {"run.trk", "run.trk"}, {"run.trk.bak", "run.trk.bak.trk"}};
  for (const Case& c : cases) {
    Navigator n({1, 2, 3});
    const std::filesystem::path chosen = n.viewer.set.dir.path() / c.chosen;
    const ChooserHandler previous =
        SetChooserHandler([&](const ChooserRequest&) { return chosen.string(); });
    n.dlg->SendCommand(kSaveTracks);
    SetChooserHandler(previous);
    ASSERT_EQ(n.boxes.boxes().size(), 1u) << c.chosen;
    EXPECT_EQ(n.boxes.boxes()[0].text, "Save OK");

    const Rows saved = n.Cells();
    TrackFile file;
    std::string error;
    ASSERT_TRUE(file.Load((n.viewer.set.dir.path() / c.written).string(), error, -1)) << error;
    EXPECT_EQ(file.imageCount, 2);
    n.Tracks() = file.tracks;
    n.dlg->RefreshList();
    EXPECT_EQ(n.Cells(), saved) << c.chosen;
  }
}

TEST(TrackNavigatorUiTest, ConfidenceColoursFollowTheSettings) {
  const COLORREF high = RGB(115, 247, 124);
  for (const bool highlight : {true, false}) {
    Navigator n({1, 2, 3, 4, 5});  // row 4 is a High track
    if (!highlight) {
      n.dlg->SendCommand(kSettings);
      ASSERT_NE(n.dlg->SettingsWindow(), nullptr);
      n.dlg->SettingsWindow()->SendCommand(1867);  // "Highlight confidence labels"
    }
    ASSERT_EQ(n.dlg->Settings().highlight != 0, highlight);
    EXPECT_EQ(n.List().GetItemText(4, 12), "High");
    EXPECT_EQ(n.List().OnGetCellBkColor(4, 12) == high, highlight);
    EXPECT_NE(n.List().OnGetCellBkColor(4, 11), high);
  }
}

using varnu::test::AnswerModal;

TEST(TrackNavigatorUiTest, FindCommandsPutTheNearestTrackFirst) {
  Navigator n({1, 2, 3, 4, 5});
  EXPECT_EQ(n.List().GetItemText(0, 13), "---");
  EXPECT_EQ(AnswerModal<CCustomObjectPixelDlg>(*n.dlg, 32825,
                                               [](CCustomObjectPixelDlg& dlg) {
                                                 dlg.SetDlgItemText(1179, "20");
                                                 dlg.SetDlgItemText(1167, "40");
                                                 dlg.SendCommand(1002);
                                               }),
            1);
  EXPECT_EQ(n.ShownNums()[0], 3);
  EXPECT_EQ(n.List().GetItemText(0, 13), "0.000");
  EXPECT_EQ(n.List().GetItemText(1, 13), "7.071");
  EXPECT_EQ(n.Counter(), "Track 3/5 (5 displayed, 0 filtered)");
  EXPECT_EQ(n.viewer.dlg->centreX, 20);

  const TrackRecord& last = n.Tracks()[4];
  const SkyPosition sky =
      FirstFramePlate(n.viewer.set.main.FirstFrame())->PixelToSky(last.X, last.Y);
  EXPECT_EQ(AnswerModal<CCustomObjectDlg>(*n.dlg, 32824,
                                          [&](CCustomObjectDlg& dlg) {
                                            dlg.SetDlgItemText(1293, PrintfText("%.9f", sky.ra));
                                            dlg.SetDlgItemText(1294, PrintfText("%.9f", sky.dec));
                                            dlg.SendCommand(1003);
                                          }),
            1);
  EXPECT_EQ(n.ShownNums()[0], 5);
  EXPECT_EQ(n.List().GetItemText(0, 13), "0.000");
  // The next track lies 5 sqrt(2) pixels away: arc minutes by the plate scale.
  const double scale = n.viewer.set.main.FirstFrame()->pixelScale();
  EXPECT_NEAR(std::stod(n.List().GetItemText(1, 13)), 5 * std::sqrt(2.0) * scale / 60, 0.002);

  Navigator unsolved({1}, false);
  EXPECT_EQ(AnswerModal<CCustomObjectDlg>(*unsolved.dlg, 32824,
                                          [](CCustomObjectDlg& dlg) { dlg.OnCancel(); }),
            0);
  ASSERT_EQ(unsolved.boxes.boxes().size(), 1u);
  EXPECT_EQ(unsolved.boxes.boxes()[0].text,
            "WCS coordinates must be present in the header of the first image");
  EXPECT_EQ(unsolved.boxes.boxes()[0].caption, "Error");
}

TEST(TrackNavigatorUiTest, AltAzCommandsShowTheStatisticsAndToggleTheFilter) {
  Navigator n({1, 2, 3, 4, 5, 6, 7});
  const ImgFrame& first = *n.viewer.set.main.FirstFrame();
  n.Tracks()[6].X = 60;  // one track off the pattern of the others
  n.Tracks()[6].RateX = -n.Tracks()[6].RateX;
  n.dlg->SendCommand(34124);
  ASSERT_EQ(n.boxes.boxes().size(), 1u);
  EXPECT_EQ(n.boxes.boxes()[0].caption, "Statistics");
  EXPECT_EQ(n.boxes.boxes()[0].text, review::FormatAltAzStatistics(review::ComputeAltAzStatistics(
                                         n.Tracks(), first.width(), first.height())));

  const auto expected = review::AltAzFilterMarks(n.Tracks(), first.width(), first.height(),
                                                 n.dlg->Settings().altAzThreshold, true);
  n.dlg->SendCommand(34125);  // on
  int hidden = 0;
  for (std::size_t i = 0; i < n.Tracks().size(); ++i) {
    if (expected[i]) {
      EXPECT_EQ(n.Tracks()[i].filtered, *expected[i]) << i;
    }
    hidden += n.Tracks()[i].filtered != 0;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(n.List().GetItemCount(), 7 - hidden);
  n.dlg->SendCommand(34125);  // off again: every track is shown
  EXPECT_EQ(n.List().GetItemCount(), 7);
}

TEST(TrackNavigatorUiTest, MenuGreysTheCommandsNotCarriedOut) {
  Navigator n({1});
  CMenu* menu = n.dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  for (int id : {kSaveTracks, kSettings, kApplyFilter, 32824, 32825, 34124, 34125, 32829, 33015,
                 33997, 32827, 33224, 32888, 33223, 32879, 32828, 32848})
    EXPECT_TRUE(menu->IsMenuItemEnabled(id)) << id;
  EXPECT_FALSE(menu->IsMenuItemEnabled(32905));
  EXPECT_EQ(n.dlg->GetWindowText(), "Track - Navigator");
}

TEST(TrackNavigatorUiTest, AutoMaskDeletesTracksOffTheImageOrOnDarkPixels) {
  struct Case {
    const char* name;
    int selectedX;  // the row clicked before the mask
    bool selectedStays;
  } cases[] = {{"a kept track stays the last selected", 0, true},
               {"a deleted track is no longer the last selected", 30, false}};
  for (const Case& c : cases) {
    Navigator n({});
    ImgFrame& first = *n.viewer.set.main.FirstFrame();
    const int side = first.width();
    std::fill(first.pixels().begin(), first.pixels().end(), 1000);
    first.pixels()[20 * side + 20] = 800;  // exactly 0.8 of the background
    first.pixels()[30 * side + 30] = 799;
    first.cachedBackground = 1000.9;  // taken as 1000
    const std::pair<int, int> at[] = {{side, 10}, {-1, 10}, {10, side},   {20, 20},
                                      {30, 30},   {40, 40}, {0, side - 1}};
    for (auto [x, y] : at) {
      TrackRecord t;
      t.X = x;
      t.Y = y;
      n.Tracks().push_back(t);
    }
    n.dlg->RefreshList();
    n.ClickRow(
        n.List().RowOf(&*std::find_if(n.Tracks().begin(), n.Tracks().end(),
                                      [&](const TrackRecord& t) { return t.X == c.selectedX; })));
    n.dlg->SendCommand(33997);
    std::vector<std::pair<int, int>> left;
    for (const TrackRecord& t : n.Tracks()) left.emplace_back(t.X, t.Y);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{20, 20}, {40, 40}, {0, side - 1}}))
        << c.name;
    EXPECT_EQ(n.Counter(), "3 Tracks (3 displayed, 0 filtered)") << c.name;
    ASSERT_EQ(n.List().GetItemCount(), 3) << c.name;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(n.List().TrackAt(r), &n.Tracks()[r]) << c.name;
    EXPECT_EQ(n.dlg->LastSelectedTrack(), c.selectedStays ? &n.Tracks()[2] : nullptr) << c.name;
    EXPECT_TRUE(n.boxes.boxes().empty()) << c.name;
  }
}

TEST(TrackNavigatorUiTest, CommandsOnTheImagesTellWhatStopsThem) {
  struct Case {
    const char* name;
    int command;
    bool placeholder;
    const char* text;
    const char* caption;
  } cases[] = {
      {"catalog without images", 32829, true, "This action requires access to the FITS images",
       "Error"},
      {"catalog of an unsolved set", 32829, false,
       "First image must have World Coordinate System (WCS) information in the FITS header",
       "Info"},
      {"auto mask without images", 33997, true, "This action requires access to the FITS images",
       "Error"},
      {"detection without images", 32827, true,
       "EvaluateInjection: Test target analysis only available with FITS images", "Error"},
      {"detection without test targets", 32827, false,
       "Test target settings have not been configured\r\nAction->Inject Test Targets", "Error"},
      {"false alarms without metadata", 33224, false,
       "EvaluatePfa: No track file metadata exists for this track file", "Error"},
  };
  for (const Case& c : cases) {
    Navigator n({1, 2}, false);
    n.viewer.set.main.FirstFrame()->placeholder = c.placeholder;
    n.dlg->SendCommand(c.command);
    ASSERT_EQ(n.boxes.boxes().size(), 1u) << c.name;
    EXPECT_EQ(n.boxes.boxes()[0].text, c.text) << c.name;
    EXPECT_EQ(n.boxes.boxes()[0].caption, c.caption) << c.name;
    EXPECT_EQ(n.Tracks().size(), 2u) << c.name;
  }

  Navigator n({1, 2, 3});
  TrackFileMetadata metadata;
  metadata.numVectors = 5000;
  metadata.imageWidth = metadata.imageHeight = 100;
  n.viewer.set.main.trackListMetadata = metadata;
  n.dlg->SendCommand(33224);
  ASSERT_EQ(n.boxes.boxes().size(), 1u);
  EXPECT_EQ(n.boxes.boxes()[0].text, review::FalseAlarmReport(n.Tracks(), metadata));
  EXPECT_EQ(n.boxes.boxes()[0].caption, "Info");
}

// The refusals come in their order, each with its text; a database that cannot be read ends
// the match with its own.
TEST(TrackNavigatorUiTest, KnownObjectMatchRefusesInOrderAndReportsTheLoadsEnd) {
  Navigator n({1, 2}, false);
  const auto lastBox = [&n] {
    return n.boxes.boxes().empty() ? std::string() : n.boxes.boxes().back().text;
  };
  EXPECT_FALSE(n.dlg->StartKnownObjectMatch());
  EXPECT_EQ(lastBox(), "Please configure settings\r\nMain Menu->Settings->Known Objects");
  KnownObjectSettings settings;
  SetDefaultKnownObjectSettings(settings);
  ASSERT_TRUE(SaveKnownObjectSettings(settings));
  EXPECT_FALSE(n.dlg->StartKnownObjectMatch());
  EXPECT_EQ(lastBox(), "WCS coordinates must be present in the header of the first image");
  EXPECT_EQ(n.boxes.boxes().back().caption, "Info");

  for (auto [result, text] : {std::pair{0,
                                        "MPCORB file cannot be read\r\nVerify correct path in "
                                        "Settings->MPCORB"},
                              std::pair{1, "Load process aborted by user"}}) {
    n.dlg->SendMessage(platform::MakeMessage(32774, 0, result));
    EXPECT_EQ(lastBox(), text);
  }

  Navigator solved({1, 2});
  SaveKnownObjectSettings(settings);
  EXPECT_TRUE(solved.dlg->StartKnownObjectMatch());  // no MPCORB.DAT in the data folder
  EXPECT_TRUE(QTest::qWaitFor([&] { return !solved.boxes.boxes().empty(); }, 60000));
  EXPECT_EQ(solved.boxes.boxes().back().text,
            "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB");
  EXPECT_FALSE(solved.dlg->Busy());
}

}  // namespace
