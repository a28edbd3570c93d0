// The Track - Combine window over two 64 x 64 frames.

#include "review/ui/track_combine_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>

#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

struct Window {
  varnu::test::LoadedSet set{false};
  varnu::test::MessageBoxRecorder boxes;
  TrackRecord track;
  bool navigator = true, withTrack = true;
  int next = 0;
  std::unique_ptr<CTrackCombineDlg> dlg;

  Window() {
    track.X = 32;
    track.Y = 32;
    track.RateX = track.RateXEnd = 60.0;
    track.RateY = track.RateYEnd = 1e9;
  }
  void Open() {
    TrackCombineLinks links;
    links.hasNavigator = [this] { return navigator; };
    links.track = [this]() -> const TrackRecord* { return withTrack ? &track : nullptr; };
    links.selectNext = [this] { ++next; };
    dlg = std::make_unique<CTrackCombineDlg>(&set.main, std::move(links), nullptr);
    ASSERT_TRUE(dlg->Create());
  }
  TrackCombineSettings Stored() {
    TrackCombineSettings s;
    LoadTrackCombineSettings(s);
    return s;
  }
};

TEST(TrackCombineUiTest, MissingPiecesShowTheirBox) {
  struct Case {
    bool navigator, frames, track;
    const char* text;
  };
  for (const Case& c :
       {Case{false, true, true, "UpdateCombineImg: pDlgTrackNavigator is null"},
        Case{true, false, true, "UpdateCombineImage: pReferenceImg is null"},
        Case{true, true, false, "UpdateCombineImg: Requested track index not found"}}) {
    SCOPED_TRACE(c.text);
    Window w;
    w.navigator = c.navigator;
    w.withTrack = c.track;
    if (!c.frames) w.set.main.runFrames.clear();
    w.Open();
    ASSERT_FALSE(w.boxes.boxes().empty());
    EXPECT_EQ(w.boxes.boxes()[0].text, c.text);
    EXPECT_TRUE(w.dlg->Picture().isNull());
  }
}

TEST(TrackCombineUiTest, StacksChoicesAreShownAndStored) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Track - Combine");
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (2x)");
  ASSERT_EQ(w.dlg->Picture().width(), 256);
  // Tracked median is the above-background stack: level 1, spread 2.
  EXPECT_EQ(w.dlg->BackgroundLevel(), 1.0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1080), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1084), BST_CHECKED);
  w.dlg->SendCommand(1083);  // Zero
  EXPECT_EQ(w.Stored().motion, 0);
  EXPECT_GT(w.dlg->BackgroundLevel(), 100.0);  // the frames' own sky
  w.dlg->SendCommand(1081);                    // Average
  EXPECT_EQ(w.Stored().viewMode, 2);
  w.dlg->OnSliderDoubleClick(1050);  // zoom back to 4x, stored at once
  EXPECT_EQ(w.Stored().zoom, 4);
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (4x)");
  varnu::test::ExpectTemplateTextsFit(kTrackCombineTemplate);
}

TEST(TrackCombineUiTest, SliderMovesAreStoredOnceAfterHalfASecond) {
  Window w;
  w.Open();
  QWidget* zoom = w.dlg->GetDlgItem(1050)->GetWidget();
  zoom->setFocus();
  QTest::keyClick(zoom, Qt::Key_End);  // as the user moves it: the handler sees the new place
  EXPECT_EQ(w.dlg->Settings().zoom, 16);
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (16x)");
  EXPECT_EQ(w.Stored().zoom, 2);  // not yet
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Stored().zoom == 16; }, 60000));
}

TEST(TrackCombineUiTest, SkipMovesToTheNextTrackAndLabelsWriteNothing) {
  Window w;
  w.Open();
  w.dlg->SendCommand(1130);
  EXPECT_EQ(w.next, 1);
  for (int id : {1583, 1584, 1585, 1586}) w.dlg->SendCommand(id);
  EXPECT_EQ(w.next, 1);
  EXPECT_FALSE(std::filesystem::exists(w.set.data.path() / "conf-info-raw.dat"));
}

}  // namespace
