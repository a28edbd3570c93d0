// The main window's fast-track windows: a fast tracker's track file loaded with its images
// opens the Fast Tracker Results window, the viewer's markers add a track to it, and a
// reset of the run closes it and empties the list.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/fast_track_record.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using namespace platform::ui;

constexpr int kSide = 32;
constexpr int kLoadTracksWithImages = 32833, kCreateTrackSatelliteId = 33907;

FastTrackRecord Stored(int firstImage, float x, float score) {
  FastTrackRecord t;
  t.HitCount = 2;
  t.HitImage = {firstImage, firstImage + 1, 0, 0, 0};
  t.HitX = {x, x + 2, 0, 0, 0};
  t.HitY = {10, 11, 0, 0, 0};
  t.Score = score;
  t.Rate = 2.5f;
  t.PA = 120.0f;
  t.SatName = "not stored";
  return t;
}

struct LoadedFastTracks {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  std::optional<std::string> chosen;
  ChooserHandler previous = SetChooserHandler([this](const ChooserRequest&) { return chosen; });

  LoadedFastTracks() {
    const std::vector<std::string> paths =
        WriteFitsFrames(dir.str(), std::vector<std::uint16_t>(3 * kSide * kSide, 800), {3, kSide});
    TrackFile file;
    file.imageCount = 3;
    file.firstFrameTime = 1709323200.0;  // 2024-03-01 20:00:00, the first image's DATE-OBS
    file.firstFrameExposure = 60.0;
    file.firstFrameWidth = file.firstFrameHeight = kSide;
    // The first image's plate solution, as the tracker saves it: 1 arcsec per pixel.
    WCSSolution& plate = file.plateSolution.emplace();
    plate.kind = 1;
    plate.CRPIX1 = plate.CRPIX2 = kSide / 2;
    plate.CRVAL1 = 150;
    plate.CRVAL2 = 20;
    plate.CD1_1 = -1.0 / 3600;
    plate.CD2_2 = 1.0 / 3600;
    plate.ComputeCdInverse();
    for (const std::string& path : paths)
      file.imageNames.push_back(std::filesystem::path(path).filename().string());
    std::vector<FastTrackRecordBlock> blocks;
    for (const FastTrackRecord& t : {Stored(0, 5, 20000), Stored(1, 9, 30000)})
      blocks.push_back(EncodeFastTrack(t));
    std::string error;
    const std::string path = dir.str() + "/fast.trk";
    EXPECT_TRUE(file.SaveFastTracks(path, error, blocks)) << error;
    chosen = path;
  }
  ~LoadedFastTracks() {
    p.main.ResetProcessing();
    SetChooserHandler(previous);
  }
  CFastTrackerResultsDlg* Results() {
    CFastTrackerResultsDlg* r = p.window.FastTrackerResults();
    return r && r->IsWindow() && r->IsWindowVisible() ? r : nullptr;
  }
  std::string Boxes() const {
    std::string texts;
    for (const auto& b : boxes.boxes()) texts += "box: " + b.text + "\n";
    return texts;
  }
};

TEST(FastTrackResultsOpenerUiTest, AFastTrackFileWithItsImagesOpensTheResultsThatResetCloses) {
  LoadedFastTracks s;
  s.p.window.SendCommand(kLoadTracksWithImages);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return s.Results() && s.Results()->List().GetItemCount() == 2; }, 60000))
      << s.Boxes();
  CFastTrackerResultsDlg& results = *s.Results();
  EXPECT_EQ(s.p.main.runFrames.size(), 3u);
  EXPECT_EQ(results.List().GetItemText(0, 12), "2");
  EXPECT_EQ(results.List().GetItemText(1, 10), "9");
  EXPECT_EQ(results.List().GetItemText(1, 14), "Low");
  // The matches are not part of the stored record.
  EXPECT_EQ(results.List().GetItemText(0, 5), "---");
  EXPECT_FALSE(s.p.main.fastTracks.front().HasSatText());
  EXPECT_EQ(s.Boxes(), "");

  // A selection shows its first hit's image in the image manager and fills the positions.
  results.List().SelectRow(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.p.window.FastTrackPositions() != nullptr; }, 60000));
  CImageManagerDlg* manager = s.p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->list().GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(s.p.window.FastTrackPositions()->List().GetItemText(0, 0), "2");

  // "ArtSat match configuration..." opens the main window's settings window.
  ASSERT_TRUE(results.GetMenu()->IsMenuItemEnabled(33899));
  results.SendCommand(33899);
  EXPECT_NE(s.p.window.ArtSatMatchSettingsDlg(), nullptr);

  s.p.main.ResetProcessing();
  EXPECT_EQ(s.p.window.FastTrackerResults(), nullptr);
  EXPECT_EQ(s.p.window.FastTrackPositions(), nullptr);
  EXPECT_TRUE(s.p.main.fastTracks.empty());
}

TEST(FastTrackResultsOpenerUiTest, TheViewersMarkersAddATrackToTheOpenResultsWindow) {
  LoadedFastTracks s;
  s.p.window.SendCommand(kLoadTracksWithImages);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Results() != nullptr; }, 60000)) << s.Boxes();
  CImgViewerDlg* viewer = s.p.window.OpenImageViewer();
  ASSERT_NE(viewer, nullptr);

  viewer->SendCommand(kCreateTrackSatelliteId);
  viewer->Marker(0).isSet = 1;
  viewer->SendCommand(kCreateTrackSatelliteId);
  ASSERT_EQ(s.boxes.boxes().size(), 2u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Marker 1 is not set");
  EXPECT_EQ(s.boxes.boxes()[1].text, "Marker 2 is not set");
  EXPECT_EQ(s.p.main.fastTracks.size(), 2u);

  // Marker 1 on the first image, marker 2 on the third: 240 s and 60 px apart.
  const double t0 = s.p.main.runFrames[0]->obsTime();
  ViewerMarker& m1 = viewer->Marker(0);
  ViewerMarker& m2 = viewer->Marker(1);
  m1.timeFirst = t0;
  m1.x = 16;
  m1.y = 2;
  m2.isSet = 1;
  m2.timeFirst = s.p.main.runFrames[2]->obsTime();
  m2.x = 16;
  m2.y = 30;
  CFastTrackerResultsDlg* open = s.Results();
  open->SendCommand(32771);  // Exit: hidden, not gone
  viewer->SendCommand(kCreateTrackSatelliteId);
  CFastTrackerResultsDlg* results = s.Results();
  ASSERT_EQ(results, open);
  ASSERT_EQ(results->List().GetItemCount(), 3);
  const FastTrackRecord& made = s.p.main.fastTracks.back();
  EXPECT_EQ(made.AddedByHand, 1);
  EXPECT_EQ(made.HitImage[1], 2);
  EXPECT_NEAR(made.Rate, 28.0 / 240 * 60, 0.01);  // 28 arcsec in 240 s
  EXPECT_EQ(results->List().GetItemText(2, 14), "None");
  EXPECT_EQ(results->List().GetNextItem(-1, LVNI_SELECTED), 2);

  // Without a results window the command opens one.
  s.p.window.CloseFastTrackWindows();
  viewer->SendCommand(kCreateTrackSatelliteId);
  ASSERT_NE(s.Results(), nullptr);
  EXPECT_EQ(s.Results()->List().GetItemCount(), 4);
}

}  // namespace
