// The Track Viewer on a dataset folder the test writes: its list, the stamps it paints, the
// animation and its menu with the settings file.

#include "review/ui/track_viewer_dlg.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "foundation/paths.h"
#include "platform/ui/menu.h"
#include "review/ui/track_viewer_fixture.h"
#include "tests/list_columns.h"
#include "tests/list_context_menu.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using varnu::test::StampColour;
using Fixture = varnu::test::TrackViewerFixture;

constexpr int kPrev = 1049, kNext = 1054, kToggle = 1841;
constexpr int k250ms = 33682, k1000ms = 33685, kNone = 33689, kFullStack = 34004;
constexpr int kZoom4x = 33691, kZoom2x = 33690, kAverage = 33693, kShowKnown = 33706;
const QRgb kRed = qRgb(255, 0, 0);

int Slot(bool fast, int zoom, int combine, int frame) {
  return review::StampSlotIndex({fast, zoom, combine, frame});
}

int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kRed;
  return n;
}

std::vector<int> ListedTracks(CTrackViewerDlg& viewer) {
  std::vector<int> tracks;
  for (int r = 0; r < viewer.List().GetItemCount(); ++r)
    tracks.push_back(viewer.List().RowAt(r)->trackNumber);
  return tracks;
}

// First start: 250 ms checked, the sub-stacks 1 to 3 animate under "Frame i/4" and the full
// stack is never reached; the window looks as a user sees it.
TEST(TrackViewerUiTest, FirstStartAnimatesTheThreeSubStacks) {
  Fixture f;
  f.AddRow(1, 4);
  f.WriteStamps(1, false);
  f.WriteSnapshot(1, "ACCC");
  f.Open();
  EXPECT_EQ(f.viewer->Settings().periodMs, 250);
  EXPECT_TRUE(f.viewer->GetMenu()->IsMenuItemChecked(k250ms));
  EXPECT_FALSE(f.viewer->GetMenu()->IsMenuItemChecked(kNone));
  EXPECT_EQ(f.viewer->GetDlgItemText(kToggle), "Pause Animation");
  EXPECT_TRUE(f.viewer->GetDlgItem(kToggle)->IsWindowEnabled());
  EXPECT_NE(f.viewer->PanelText().find("]: Ready."), std::string::npos);
  f.Select();
  EXPECT_EQ(f.viewer->ShownTrack(), 1);
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 0, 0)));
  EXPECT_EQ(f.FrameLabel(), "Frame 1/4");
  const char* labels[] = {"Frame 2/4", "Frame 3/4", "Frame 1/4", "Frame 2/4"};
  for (const char* label : labels) {
    f.viewer->OnTimer(CTrackViewerDlg::kTimerAnimate);
    f.Shown();
    EXPECT_EQ(f.FrameLabel(), label);
  }
  EXPECT_TRUE(varnu::test::SaveWindowShot(*f.viewer->GetWidget(), "track_viewer"));
  auto* tree = qobject_cast<QTreeWidget*>(f.viewer->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(varnu::test::ElidedHeadings(*tree), std::vector<std::string>{});
}

TEST(TrackViewerUiTest, TemplateTextsFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kTrackViewerTemplate);
}

TEST(TrackViewerUiTest, TrackFolderWithoutStampsShowsThePlaceholder) {
  Fixture f;
  f.AddRow(1, 4);
  std::filesystem::create_directories(f.TrackFolder(1));
  f.Open();
  f.viewer->SetDlgItemText(1558, "Frame 2/3");
  f.Select();
  for (int frame = 0; frame < 3; ++frame) {
    f.viewer->OnTimer(CTrackViewerDlg::kTimerAnimate);
    const QImage& picture = f.viewer->Stamps().Render();
    EXPECT_EQ(f.viewer->Stamps().ShownSlot(), -1);
    EXPECT_GT(RedPixels(picture), 100);
    EXPECT_EQ(picture.pixel(5, 5), qRgb(0, 0, 0));
  }
  EXPECT_EQ(f.FrameLabel(), "Frame 2/3");
  // After a clear every frame is the placeholder until stamps are loaded again.
  f.WriteStamps(1, false);
  f.viewer->ShowTrack(1);
  EXPECT_NE(f.viewer->Stamps().ShownSlot(), -1);
  f.viewer->ClearStamps();
  EXPECT_EQ(f.viewer->Stamps().ShownSlot(), -1);
  EXPECT_GT(RedPixels(f.viewer->Stamps().Render()), 100);
}

// z01 for 2x and z02 for 4x, five frames, and the combine mode changes nothing.
TEST(TrackViewerUiTest, FastTrackerLayout) {
  Fixture f;
  f.entry.fastTracker = true;
  f.AddRow(3, 4);
  f.WriteStamps(3, true);
  f.Select();
  EXPECT_EQ(f.viewer->Stamps().FrameCount(), 5);
  EXPECT_EQ(f.viewer->Stamps().HighestLoadedFrame(), 4);
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(f.Shown(), StampColour(Slot(true, 0, 0, frame))) << frame;
    EXPECT_EQ(f.FrameLabel(), PrintfText("Frame %i/5", frame + 1));
    f.viewer->OnTimer(CTrackViewerDlg::kTimerAnimate);
  }
  EXPECT_EQ(f.Shown(), StampColour(Slot(true, 0, 0, 0)));
  f.viewer->SendCommand(kZoom4x);
  EXPECT_EQ(f.Shown(), StampColour(Slot(true, 1, 0, 0)));
  EXPECT_EQ(StampColour(Slot(true, 1, 0, 0)), StampColour(5));  // a z02 file
  f.viewer->SendCommand(kAverage);
  EXPECT_EQ(f.Shown(), StampColour(Slot(true, 1, 0, 0)));
  f.viewer->SendCommand(kFullStack);
  EXPECT_EQ(f.Boxes(),
            std::vector<std::string>{"Stacked images are only available from synthetic tracker."});
  EXPECT_EQ(f.viewer->Settings().periodMs, 250);
}

TEST(TrackViewerUiTest, OnlyTheSmallerStampsLeaveTheLargerZoomEmpty) {
  Fixture f;
  f.AddRow(1, 4);
  f.WriteStamps(1, false, 0);
  f.Select();
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 0, 0)));
  f.viewer->SendCommand(kZoom4x);
  EXPECT_EQ(f.viewer->Stamps().ShownSlot(), -1);
  EXPECT_GT(RedPixels(f.viewer->Stamps().Render()), 100);
  f.viewer->SendCommand(kAverage);
  f.viewer->SendCommand(kZoom2x);
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 1, 0)));
  // Zoom and combine are stored and come back with the next window.
  review::TrackViewerSettings stored;
  ASSERT_TRUE(review::LoadTrackViewerSettings(stored));
  EXPECT_EQ(stored.zoom, 0);
  EXPECT_EQ(stored.combine, 1);
  f.viewer.reset();
  f.Select();
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 1, 0)));
  EXPECT_TRUE(f.viewer->GetMenu()->IsMenuItemChecked(kAverage));
}

// Pause and Resume keep the period; the frame buttons stop the animation; the full stack is
// frame 4/4 and "Next Frame" goes from it to frame 0.
TEST(TrackViewerUiTest, PauseResumeAndFrameButtons) {
  Fixture f;
  f.AddRow(1, 4);
  f.WriteStamps(1, false);
  f.Select();
  f.viewer->SendCommand(k1000ms);
  EXPECT_EQ(f.viewer->Stamps().CurrentFrame(), 1);
  f.viewer->SendCommand(kToggle);
  EXPECT_FALSE(f.viewer->Animating());
  EXPECT_EQ(f.viewer->GetDlgItemText(kToggle), "Resume Animation");
  EXPECT_FALSE(f.viewer->GetMenu()->IsMenuItemChecked(k1000ms));
  f.viewer->SendCommand(kToggle);
  EXPECT_TRUE(f.viewer->Animating());
  EXPECT_EQ(f.viewer->Settings().periodMs, 1000);
  EXPECT_TRUE(f.viewer->GetMenu()->IsMenuItemChecked(k1000ms));

  f.viewer->SendCommand(kFullStack);
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 0, 3)));
  EXPECT_EQ(f.FrameLabel(), "Frame 4/4");
  EXPECT_TRUE(f.viewer->GetMenu()->IsMenuItemChecked(kFullStack));
  EXPECT_FALSE(f.viewer->GetDlgItem(kToggle)->IsWindowEnabled());
  f.viewer->SendCommand(kNext);
  EXPECT_EQ(f.viewer->Stamps().CurrentFrame(), 0);
  f.viewer->SendCommand(kPrev);
  EXPECT_EQ(f.viewer->Stamps().CurrentFrame(), 2);
  f.viewer->SendCommand(kNone);
  EXPECT_EQ(f.viewer->Stamps().CurrentFrame(), 0);
  EXPECT_TRUE(f.viewer->GetMenu()->IsMenuItemChecked(kNone));
  // "View Full Stack" shows it without changing the settings.
  EXPECT_EQ(varnu::test::ChooseFromRowMenu(f.viewer->List(), 0, "View Full Stack"),
            "Fast Follow|Add Observations|View Digest2 Score...|View Orbit...|View Full Stack");
  EXPECT_EQ(f.viewer->Stamps().CurrentFrame(), 3);
  EXPECT_FALSE(f.viewer->Settings().fullStack);
}

// The navigator's minimum confidence and Show Known filter the list; the first remaining row
// is shown.
TEST(TrackViewerUiTest, ListFollowsConfidenceAndShowKnown) {
  Fixture f;
  f.AddRow(1, 4, "433", "Eros");
  f.AddRow(2, 4);
  f.AddRow(3, 3);
  f.AddRow(4, 2, "---", "2024 AB1");
  f.minimumConfidence = 4;
  f.Select();
  EXPECT_EQ(ListedTracks(*f.viewer), (std::vector<int>{1, 2}));
  auto* tree = qobject_cast<QTreeWidget*>(f.viewer->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->headerItem()->text(3).toStdString(), "Conf");
  EXPECT_EQ(f.viewer->List().GetItemText(0, 3), "High");
  EXPECT_EQ(f.viewer->List().GetItemText(0, 5), "Eros");
  f.minimumConfidence = 1;
  f.viewer->FillTrackList();
  EXPECT_EQ(ListedTracks(*f.viewer), (std::vector<int>{1, 2, 3, 4}));
  f.viewer->SendCommand(kShowKnown);
  EXPECT_EQ(ListedTracks(*f.viewer), (std::vector<int>{2, 3}));
  EXPECT_EQ(f.viewer->ShownTrack(), 2);
  EXPECT_FALSE(f.viewer->GetMenu()->IsMenuItemChecked(kShowKnown));
  review::TrackViewerSettings stored;
  ASSERT_TRUE(review::LoadTrackViewerSettings(stored));
  EXPECT_FALSE(stored.showKnown);
  // No navigator selection: showing a track does nothing.
  f.entrySelected = false;
  f.viewer->ShowTrack(3);
  EXPECT_EQ(f.viewer->ShownTrack(), 2);
}

TEST(TrackViewerUiTest, PositionAngleColumnSortsByDistanceFromNorth) {
  Fixture f;
  f.AddRow(1, 4, "---", "---", 180.0);
  f.AddRow(2, 4, "---", "---", 359.0);
  f.AddRow(3, 4, "---", "---", 1.0);
  f.AddRow(4, 4, "---", "---", 90.0);
  f.Select();
  f.viewer->List().Sort(2, true);
  EXPECT_EQ(ListedTracks(*f.viewer), (std::vector<int>{2, 3, 4, 1}));
}

// Selecting a row shows its track once the selection timer fires.
TEST(TrackViewerUiTest, SelectingARowShowsItsTrack) {
  Fixture f;
  f.AddRow(5, 4);
  f.AddRow(8, 3);
  f.WriteStamps(8, false);
  f.Select();
  f.viewer->SendCommand(kNone);
  EXPECT_EQ(f.viewer->ShownTrack(), 5);
  f.viewer->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.viewer->ShownTrack() == 8; }, 5000));
  EXPECT_EQ(f.Shown(), StampColour(Slot(false, 0, 0, 0)));
}

}  // namespace
