// The Track - Positions window over two plate-solved frames 120 s apart.

#include "review/ui/track_astrometry_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "foundation/time_conversions.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

struct Window {
  varnu::test::LoadedSet set{true};
  varnu::test::MessageBoxRecorder boxes;
  std::unique_ptr<CImgViewerDlg> viewer;
  std::unique_ptr<CImageManagerDlg> manager;
  TrackRecord track;
  bool navigator = true, withTrack = true;
  int next = 0, previous = 0;
  std::unique_ptr<CTrackAstrometryDlg> dlg;

  Window() {
    track.X = 20;
    track.Y = 30;
    track.RateX = track.RateXEnd = 10.0;   // 12 pixels in 120 s
    track.RateY = track.RateYEnd = -40.0;  // -3 pixels
    viewer = std::make_unique<CImgViewerDlg>(&set.main, nullptr);
    EXPECT_TRUE(viewer->Create());
    manager = std::make_unique<CImageManagerDlg>(&set.main, nullptr);
    EXPECT_TRUE(manager->Create());
  }
  void Open() {
    TrackPositionsLinks links;
    links.hasNavigator = [this] { return navigator; };
    links.track = [this]() -> const TrackRecord* { return withTrack ? &track : nullptr; };
    links.selectNext = [this] { ++next; };
    links.selectPrevious = [this] { ++previous; };
    links.viewer = [this] { return viewer.get(); };
    links.imageManager = [this] { return manager.get(); };
    dlg = std::make_unique<CTrackAstrometryDlg>(&set.main, std::move(links), nullptr);
    ASSERT_TRUE(dlg->Create());
  }
  std::string Cell(int row, int column) { return dlg->List().GetItemText(row, column); }
  void Select(std::initializer_list<int> rows) {
    for (int r = 0; r < dlg->List().GetItemCount(); ++r)
      dlg->List().SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) dlg->List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  ~Window() {
    dlg.reset();
    manager.reset();
    viewer.reset();
  }
};

TEST(TrackAstrometryUiTest, ListsTheTrackOnEveryImage) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Track - Positions");
  ASSERT_EQ(w.dlg->List().GetItemCount(), 2);
  EXPECT_EQ(w.Cell(0, 0), "1");
  EXPECT_EQ(w.Cell(1, 0), "2");
  EXPECT_EQ(w.Cell(0, 1), "20");
  EXPECT_EQ(w.Cell(1, 1), "32");
  EXPECT_EQ(w.Cell(1, 2), "27");
  EXPECT_EQ(w.Cell(1, 6), "2.000000");
  EXPECT_EQ(w.Cell(1, 7), "2.000000");
  EXPECT_EQ(w.Cell(0, 6), "0.000000");
  EXPECT_NE(w.Cell(0, 4), "---");  // plate solved
  EXPECT_FALSE(w.Cell(0, 3).empty());
  EXPECT_TRUE(w.boxes.boxes().empty());
  varnu::test::ExpectTemplateTextsFit(kTrackAstrometryTemplate);
}

// A set of stacked images keeps the header times; others move to mid-exposure.
TEST(TrackAstrometryUiTest, AStackedSetDatesItsRowsByTheHeaderTime) {
  Window w;
  const ImgFrame& first = *w.set.main.runFrames[0];
  ASSERT_GT(first.exposure(), 0.0);
  const auto date = [&](bool stacked) {
    return FormatMpcObsDate(first.obsTime(), first.obsTime(), first.exposure(), first.exposure(),
                            {}, stacked, {})
        .value_or("");
  };
  ASSERT_NE(date(true), date(false));
  w.Open();
  EXPECT_EQ(w.Cell(0, 3), date(false));
  w.set.main.stackedSet = true;
  w.dlg->RefreshPositions();
  EXPECT_EQ(w.Cell(0, 3), date(true));
}

TEST(TrackAstrometryUiTest, MissingPiecesLeaveTheListEmptyWithTheirBox) {
  struct Case {
    bool navigator, frames, track;
    const char* text;
  };
  for (const Case& c :
       {Case{false, true, true, "RefreshPositions: pDlgTrackNavigator is null"},
        Case{true, false, true, "RefreshPositions: pReferenceImg is null"},
        Case{true, true, false, "RefreshPositions: Requested track index not found"}}) {
    SCOPED_TRACE(c.text);
    Window w;
    w.navigator = c.navigator;
    w.withTrack = c.track;
    if (!c.frames) w.set.main.runFrames.clear();
    w.Open();
    EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, c.text);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  }
}

TEST(TrackAstrometryUiTest, OneRowShowsItsImageCentredOnTheTrack) {
  Window w;
  w.Open();
  w.Select({1});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.viewer->firstIndex == 1; }, 60000));
  EXPECT_EQ(w.viewer->lastIndex, 1);
  EXPECT_EQ(w.viewer->centreX, 32);
  EXPECT_EQ(w.viewer->centreY, 27);
  EXPECT_FALSE(w.viewer->layers.hasStacks);
}

// A row is shown only with the image manager open, whose playback it stops.
TEST(TrackAstrometryUiTest, ShowingARowStopsTheImageManagersPlayback) {
  Window w;
  w.Open();
  w.manager->SendCommand(33416);  // Animate every 500 ms
  ASSERT_TRUE(w.manager->Animating());
  w.Select({1});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.viewer->firstIndex == 1; }, 60000));
  EXPECT_FALSE(w.manager->Animating());

  w.manager.reset();
  w.Select({0});
  QTest::qWait(50);
  EXPECT_EQ(w.viewer->firstIndex, 1);  // nothing shown without it
}

TEST(TrackAstrometryUiTest, SpaceHoldsARowThatSingleSelectionsThenShow) {
  Window w;
  w.Open();
  w.Select({1});
  w.dlg->OnSpace();
  EXPECT_EQ(w.dlg->List().heldRow, 1);
  w.Select({0});
  w.dlg->AnimateStep(1);
  EXPECT_EQ(w.viewer->firstIndex, 1);  // the held image
  w.Select({1});
  w.dlg->OnSpace();  // space on the held row lets it go
  EXPECT_EQ(w.dlg->List().heldRow, -1);
  w.dlg->List().OnKeyDown(VK_RIGHT, 1, 0);
  w.dlg->List().OnKeyDown(VK_LEFT, 1, 0);
  EXPECT_EQ(w.next, 1);
  EXPECT_EQ(w.previous, 1);
}

TEST(TrackAstrometryUiTest, SeveralRowsStackAlongTheMotionCentredOnTheirMiddle) {
  Window w;
  w.Open();
  w.Select({0, 1});
  w.dlg->AnimateStep(1);
  EXPECT_TRUE(w.viewer->layers.hasStacks);
  EXPECT_EQ(w.viewer->firstIndex, 0);
  EXPECT_EQ(w.viewer->lastIndex, 1);
  // The middle of 0 and 120 s (equal exposures) is 60 s after image 0: 6 and -1.5 -> -2 pixels.
  EXPECT_EQ(w.viewer->centreX, 26);
  EXPECT_EQ(w.viewer->centreY, 28);

  w.track.RateY = 0.0;  // no start motion in y: nothing is stacked
  w.dlg->RefreshPositions();
  w.viewer->ShowFrame(0);
  w.Select({0, 1});
  w.dlg->AnimateStep(1);
  EXPECT_FALSE(w.viewer->layers.hasStacks);
}

}  // namespace
