// The Blink Stacks window and the Snapshot Viewer over the viewer's two 64 x 64 frames.

#include "viewer/ui/blink_stacks_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/printf_text.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/ui/snapshot_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::kSide;

std::vector<std::uint16_t> Flat(std::uint16_t value) {
  return std::vector<std::uint16_t>(std::size_t(kSide) * kSide, value);
}

struct Blink {
  varnu::test::Viewer viewer;
  varnu::test::MessageBoxRecorder boxes;
  bool withViewer = true;
  bool tracksCm = false;
  std::vector<int> rates;
  std::unique_ptr<CBlinkStacksDlg> dlg;

  Blink() {
    BlinkStacksLinks links;
    links.viewer = [this] { return withViewer ? viewer.dlg.get() : nullptr; };
    links.rateChanged = [this](std::int32_t rate) { rates.push_back(rate); };
    links.tracksCm = [this] { return tracksCm; };
    dlg = std::make_unique<CBlinkStacksDlg>(viewer.set.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
  }
  CImgViewerDlg& View() { return *viewer.dlg; }
};

TEST(BlinkStacksUiTest, StacksBlinkInTheViewerAndFollowTheirTargets) {
  Blink b;
  EXPECT_EQ(b.dlg->RateIndex(), 5);  // 250 ms
  EXPECT_TRUE(b.dlg->Blinking());
  const std::vector<std::uint16_t> one = Flat(100), two = Flat(200);
  b.dlg->AddStack(one, 0, 1, 10, 12);
  b.dlg->AddStack(two, 1, 1, 40, 30);
  b.dlg->AddStack(std::vector<std::uint16_t>(64, 5), 0, 1, 1, 1);  // not a 64 x 64 frame
  auto* list = b.dlg->Item<CListCtrl>(1145);
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1, 0), "1");
  EXPECT_EQ(list->GetItemText(1, 3), "40");
  EXPECT_EQ(list->GetItemText(1, 4), "30");

  const std::int32_t x = b.View().centreX, y = b.View().centreY;
  b.dlg->OnTimer(CBlinkStacksDlg::kTimerBlink);  // to stack 1, follow off: the view stays
  EXPECT_EQ(b.dlg->CurrentIndex(), 1);
  EXPECT_TRUE(b.View().layers.blinking);
  EXPECT_EQ(b.View().layers.blinkPixels.data(), b.dlg->Stacks()[1].pixels.data());
  EXPECT_EQ(b.View().firstIndex, 1);
  EXPECT_EQ(b.View().centreX, x);
  EXPECT_EQ(b.View().centreY, y);
  b.dlg->SendCommand(1204);  // Follow target
  EXPECT_TRUE(b.dlg->Follow());
  b.dlg->OnTimer(CBlinkStacksDlg::kTimerBlink);  // back to stack 0, centred on its target
  EXPECT_EQ(b.dlg->CurrentIndex(), 0);
  const FramePixel centre = CenterOnPixelTarget(b.View().Transform(), 10, 12);
  EXPECT_EQ(b.View().centreX, centre.x);
  EXPECT_EQ(b.View().centreY, centre.y);

  b.dlg->SendCommand(1130);
  EXPECT_EQ(b.dlg->GetDlgItemText(1130), "Resume");
  EXPECT_FALSE(b.dlg->Blinking());
  b.dlg->SendCommand(1130);
  EXPECT_EQ(b.dlg->GetDlgItemText(1130), "Pause");
  EXPECT_TRUE(b.dlg->Blinking());

  // "None" stops the timer; the viewer keeps the stack until Reset.
  b.dlg->Item<CComboBox>(1220)->SetCurSel(0);
  b.dlg->SendCommand(1220, CBN_SELCHANGE);
  EXPECT_FALSE(b.dlg->Blinking());
  EXPECT_EQ(b.rates, std::vector<int>{0});
  BlinkSettings stored;
  ASSERT_TRUE(LoadBlinkSettings(stored));
  EXPECT_EQ(stored.rateIndex, 0);
  EXPECT_EQ(stored.followTarget, 1);
  EXPECT_TRUE(b.View().layers.blinking);
  b.dlg->SendCommand(1049);  // Reset
  EXPECT_TRUE(b.dlg->Stacks().empty());
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_FALSE(b.View().layers.blinking);
  EXPECT_TRUE(b.View().layers.blinkPixels.empty());

  // With one stack the timer keeps showing it.
  b.dlg->AddStack(one, 0, 2, 20, 20);
  for (int i = 0; i < 2; ++i) b.dlg->OnTimer(CBlinkStacksDlg::kTimerBlink);
  EXPECT_EQ(b.dlg->CurrentIndex(), 0);
  varnu::test::ExpectTemplateTextsFit(kBlinkStacksTemplate);
}

TEST(BlinkStacksUiTest, SaveStackWritesTheTracksSnapshot) {
  Blink b;
  const fs::path out = b.viewer.set.dir.path() / "run_o";
  b.viewer.set.main.autoRunOutputFolder = out.string();
  b.dlg->AddStack(Flat(100), 0, 1, 10, 10);
  b.dlg->AddStack(Flat(300), 1, 1, 20, 20);
  b.View().settings.viewLayer = 1;
  b.View().settings.stackMode = 3;
  EXPECT_TRUE(b.dlg->SaveStack(7, 2, 1, false));
  EXPECT_EQ(b.dlg->CurrentIndex(), 1);
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString((out / "tracks/t00007/z02_s01.png").string())));
  b.View().settings.stackMode = 1;
  EXPECT_TRUE(b.dlg->SaveStack(7, 4, 0, true));
  EXPECT_TRUE(fs::is_regular_file(out / "tracks/t00007/z04_full_stack_mean.png"));

  b.withViewer = false;
  EXPECT_FALSE(b.dlg->SaveStack(7, 2, 0, false));
  ASSERT_EQ(b.boxes.boxes().size(), 1u);
  EXPECT_EQ(b.boxes.boxes()[0].text, "SaveStack: GetDlgImgViewer() returned NULL");
}

TEST(BlinkStacksUiTest, SaveStackFollowsTheTrackFileJobAndNeedsTheRunsFolder) {
  Blink b;
  b.dlg->AddStack(Flat(100), 0, 1, 10, 10);
  b.View().settings.viewLayer = 1;
  b.View().settings.stackMode = 2;                 // "Maximum": the mean names
  EXPECT_FALSE(b.dlg->SaveStack(7, 2, 0, false));  // no output folder: nothing under the root
  const fs::path out = b.viewer.set.dir.path() / "run_o";
  b.viewer.set.main.autoRunOutputFolder = out.string();
  b.viewer.set.main.crossMatchedList = true;  // the loaded list's flag is not the run's
  EXPECT_TRUE(b.dlg->SaveStack(7, 2, 0, false));
  EXPECT_TRUE(fs::is_regular_file(out / "tracks/t00007/z02_s00_mean.png"));
  b.tracksCm = true;
  EXPECT_TRUE(b.dlg->SaveStack(7, 4, 0, true));
  EXPECT_TRUE(fs::is_regular_file(out / "tracks-cm/t00007/z04_full_stack_mean.png"));
  EXPECT_FALSE(fs::exists(out / "tracks/t00007/z04_full_stack_mean.png"));
}

// A snapshot-only set: the folder of its loaded track list.
struct SnapshotSet {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  CSkyloomDlg main;
  SnapshotSet() { main.currentTrackListPath = dir.str() + "/tracks.trk"; }
};

// Snapshots of a track folder, red = 10 x track + slot; a missing slot is not written.
void WriteSnapshots(const fs::path& tracks, int track, int missingSlot = -1) {
  const fs::path folder = tracks / PrintfText("t%05i", track);
  fs::create_directories(folder);
  for (int slot = 0; slot < 6; ++slot) {
    if (slot == missingSlot) continue;
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(QColor(10 * track + slot, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString((folder / SnapshotFileName(slot)).string())));
  }
}

TEST(SnapshotViewerUiTest, AFailedLoadKeepsThePictureAndDropsTheOtherTracksSnapshots) {
  SnapshotSet set;
  auto& boxes = set.boxes;
  WriteSnapshots(set.dir.path() / "tracks", 3);
  WriteSnapshots(set.dir.path() / "tracks", 5, 4);  // z04_s01 missing
  CSnapshotViewerDlg dlg(set.main, {}, nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Painted(), nullptr);
  const auto paintedRed = [&] { return qRed(dlg.Painted()->pixel(7, 7)); };

  dlg.LoadSnapshots(3);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(dlg.TrackNumber(), 3);
  ASSERT_NE(dlg.Painted(), nullptr);
  EXPECT_EQ(paintedRed(), 30);

  dlg.LoadSnapshots(5);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(dlg.TrackNumber(), 5);
  EXPECT_EQ(paintedRed(), 30);  // not shown again after the failure
  dlg.SetZoomChoice(1);
  EXPECT_EQ(paintedRed(), 53);  // z04_s00 loaded before the failure
  for (int tick = 0; tick < 2; ++tick) {
    dlg.OnTimer(CSnapshotViewerDlg::kTimerAnimation);
    EXPECT_EQ(dlg.Shown(), nullptr);  // not track 3's z04_s01 and z04_s02
    EXPECT_EQ(paintedRed(), 53);
  }
  dlg.SetZoomChoice(0);
  for (int expected : {52, 50, 51}) {  // the zoom-2 snapshots of track 5 blink
    EXPECT_EQ(paintedRed(), expected);
    dlg.OnTimer(CSnapshotViewerDlg::kTimerAnimation);
  }

  dlg.LoadSnapshots(5);  // one box per load
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST(SnapshotViewerUiTest, SavedSnapshotsBlinkAtTheChosenZoom) {
  SnapshotSet set;
  auto& boxes = set.boxes;
  CSkyloomDlg& main = set.main;
  const fs::path folder = set.dir.path() / "tracks" / "t00003";
  fs::create_directories(folder);
  for (int slot = 0; slot < 3; ++slot) {  // the zoom-4 snapshots are missing
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(QColor(10 * slot, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString((folder / SnapshotFileName(slot)).string())));
  }
  int rateAsked = 0;
  SnapshotViewerLinks links;
  links.blinkRate = [&]() -> std::optional<std::int32_t> {
    ++rateAsked;
    return 3;
  };
  CSnapshotViewerDlg dlg(main, std::move(links), nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.LoadSnapshots(3);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Failed to load '" + (folder / "z04_s00.png").string() + "'");
  ASSERT_NE(dlg.Shown(), nullptr);
  for (int expected : {1, 2, 0}) {
    dlg.OnTimer(CSnapshotViewerDlg::kTimerAnimation);
    EXPECT_EQ(dlg.CurrentIndex(), expected);
    EXPECT_EQ(qRed(dlg.Shown()->pixel(5, 5)), 10 * expected);
  }
  dlg.RestartAnimation();
  EXPECT_EQ(rateAsked, 1);
  dlg.SendCommand(1398);  // 4X: not loaded, nothing shown
  EXPECT_EQ(dlg.Shown(), nullptr);
  std::int32_t choice = -1;
  ASSERT_TRUE(LoadSnapshotZoomChoice(choice));
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1398), BST_CHECKED);
  varnu::test::ExpectTemplateTextsFit(kSnapshotViewerTemplate);
}

}  // namespace
