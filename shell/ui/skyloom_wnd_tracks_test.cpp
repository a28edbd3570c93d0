// The main window's track navigator: the tracks of a run open it with the image viewer, a
// selected track centres that viewer, and a reset of the run (as a new run starts) closes them
// with the Verify Track window on one of the tracks.

#include <gtest/gtest.h>

#include <QTest>

#include "astrometry/star_catalog.h"
#include "compute/compute_device.h"
#include "imagemodel/ephemeris_point.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/navigated_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_metadata_rows.h"
#include "tracker/tracker_params.h"
#include "tracker/ui/tracker_meta_data_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

// Tests the navigator and its companion windows from outside, by sending menu commands to a
// NavigatedProgram and reading back list cells, window pointers and recorded message boxes. The
// cases cover opening and reset, the search by ephemeris position, and the metadata window. The
// expected numbers rest on the fixture's two tracks, one at x 12 and one at x 30, so a change to
// that set changes them throughout.
constexpr int kVerifyTracks = 32879;

// Runs the whole life cycle twice, with and without the placeholder flag. With it set, the
// navigator still opens and lists both tracks, but the viewer, combine and positions windows must
// be absent.
TEST(TrackNavigatorOpenerUiTest, TrackResultsOpenTheNavigatorThatResetCloses) {
  for (const bool placeholder : {false, true}) {
    SCOPED_TRACE(placeholder);
    NavigatedProgram n(placeholder);
    Program& p = n.p;
    const auto& boxes = n.boxes;
    CTrackNavigatorDlg* navigator = n.navigator;
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->IsWindowVisible());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(navigator->GetDlgItemText(1055), "2 Tracks (2 displayed, 0 filtered)");
    EXPECT_EQ(p.window.ImageViewer() != nullptr, !placeholder);
    // The combine and positions windows come with the images only.
    EXPECT_EQ(p.window.TrackCombine() != nullptr, !placeholder);
    EXPECT_EQ(p.window.TrackPositions() != nullptr, !placeholder);
    if (!placeholder) {
      CTrackAstrometryDlg& positions = *p.window.TrackPositions();
      EXPECT_EQ(positions.List().GetItemText(0, 1), "12");  // the first row's track
      navigator->List().SelectRow(1);
      // The viewer is centred some time after the row is selected, so the test pumps events until
      // x reaches 30, for up to 60 seconds. Checking at once could read the old centre.
      ASSERT_TRUE(QTest::qWaitFor([&] { return p.window.ImageViewer()->centreX == 30; }, 60000));
      EXPECT_EQ(p.window.ImageViewer()->centreY, 40);
      EXPECT_EQ(positions.List().GetItemText(0, 1), "30");
      EXPECT_EQ(p.window.TrackCombine()->Picture().width(), 256);
      EXPECT_TRUE(boxes.boxes().empty());
    }

    // A Verify Track window on one of the tracks goes with them.
    p.main.starCatalog.stars.emplace_back();
    n.navigator->SendCommand(kVerifyTracks);
    ASSERT_NE(p.window.VerifyTrack(), nullptr);
    // The verified track follows the selection. The image pass selected row 1, so x is 30; the
    // placeholder pass selected nothing, so the first track with x 12 is used.
    EXPECT_EQ(p.window.VerifyTrack()->CurrentTrack()->X, placeholder ? 12 : 30);

    // The reset must empty every slot checked below, including the viewer and the Verify Track
    // window, which have their own openers.
    p.main.ResetProcessing();
    EXPECT_EQ(p.window.VerifyTrack(), nullptr);
    EXPECT_EQ(p.window.TrackNavigator(), nullptr);
    EXPECT_EQ(p.window.TrackCombine(), nullptr);
    EXPECT_EQ(p.window.TrackPositions(), nullptr);
    EXPECT_EQ(p.window.ImageViewer(), nullptr);
  }
}

// Walks the command through both failures and then a success on the same navigator, so the box
// count shows which steps complained.
TEST(TrackNavigatorOpenerUiTest, FindByEphemerisTakesThePointOfTheFirstImage) {
  NavigatedProgram n;
  ASSERT_NE(n.navigator, nullptr);
  CImageManagerDlg* manager = n.p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  const char* missing = "Ephemeris information has not been attached to the dataset";
  n.navigator->SendCommand(33015);  // no image in the manager
  manager->AppendEntry(0, n.paths[0]);
  n.navigator->SendCommand(33015);  // an image without a point
  // An empty manager and an entry without a point give the same error, one box for each command,
  // and the track order stays as it was.
  ASSERT_EQ(n.boxes.boxes().size(), 2u);
  for (const auto& box : n.boxes.boxes()) {
    EXPECT_EQ(box.text, missing);
    EXPECT_EQ(box.caption, "Error");
  }
  EXPECT_EQ(n.navigator->List().TrackAt(0)->X, 12);

  auto point = std::make_shared<EphemerisPoint>();
  // The fraction is dropped before the distance is taken: 29.6 becomes 29, and the track at (30,
  // 40) is then 1 away on both axes, which gives the square root of 2, or 1.414. With 29.6 kept,
  // it would be about 1.077.
  point->values[kEphPixelX] = 29.6;
  point->values[kEphPixelY] = 41.0;
  manager->entries().front()->ephemeris = point;
  n.navigator->SendCommand(33015);
  // The count is still the two boxes from before, so the third command raised none.
  EXPECT_EQ(n.boxes.boxes().size(), 2u);
  // The nearest track has moved to the first row, where x was 12 until now, and it is also the
  // selected one.
  EXPECT_EQ(n.navigator->List().TrackAt(0)->X, 30);
  EXPECT_EQ(n.navigator->List().GetItemText(0, 13), "1.414");  // from pixel (29, 41)
  EXPECT_EQ(n.navigator->GetSelectedTrack(), n.navigator->List().TrackAt(0));
}

TEST(TrackNavigatorOpenerUiTest, MetadataCommandOpensANewInformationWindow) {
  NavigatedProgram n;
  ASSERT_NE(n.navigator, nullptr);
  TrackerParams params;
  params.ManualMode = 1;
  TrackFileMetadata metadata;
  metadata.trackerParams = EncodeTrackerParams(params);
  metadata.numVectors = 12;
  metadata.runTime = 60;
  // The first pass has metadata and the second has none; the window must open both times and show
  // just the rows TrackMetadataRows gives for that value.
  for (const auto& current : {std::optional(metadata), std::optional<TrackFileMetadata>()}) {
    n.p.main.trackListMetadata = current;
    n.navigator->SendCommand(32888);
    // The pointer is fetched again in each pass because the opener uses the replacing kind, so one
    // from the previous pass must not be kept.
    CTrackerMetaDataDlg* info = n.p.window.TrackerMetaData();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsWindowVisible());
    EXPECT_EQ(info->GetWindowText(), "Track File Information");
    std::vector<MetadataRow> shown;
    for (int r = 0; r < info->List().GetItemCount(); ++r)
      shown.push_back({info->List().GetItemText(r, 0), info->List().GetItemText(r, 1)});
    EXPECT_EQ(shown, TrackMetadataRows(current));
  }
  EXPECT_TRUE(n.boxes.boxes().empty());
}

}  // namespace
