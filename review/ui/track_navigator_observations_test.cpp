// Observations from the navigator's tracks on a loaded plate-solved set: the synchronous job
// entry and Create Observations of the selected rows into the ADES list.

// Before Qt, whose keywords are macros.
#include "shell/runs/observation_job_start.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/observation_test_field.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/viewed_test_field_set.h"
#include "review/verify_track_settings.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using Field = varnu::test::ObservationTestField;
constexpr int kFrames = 3;
constexpr double kObjectX = 200.8, kObjectY = 140.3;

struct FieldSet : varnu::test::ViewedTestField {
  FieldSet() : ViewedTestField(kFrames, kObjectX, kObjectY) {}
};

TrackRecord StillTrack() {
  TrackRecord track;
  track.X = static_cast<int>(kObjectX);
  track.Y = static_cast<int>(kObjectY);
  track.RateX = track.RateY = track.RateXEnd = track.RateYEnd = 1e9;
  return track;
}

// A job handed in again keeps its records: n = 1, 2, 3 collect 1 + 2 + 3; a new one in
// "Highest Accuracy" keeps the reference stack of its part.
TEST(TrackNavigatorObservationsUiTest, ASynchronousJobCollectsAcrossCalls) {
  FieldSet f;
  ASSERT_FALSE(f.program.main.runFrames.empty());
  const TrackRecord track = StillTrack();
  ObservationJobRequest request;
  request.track = &track;
  request.trkSub = "TR0042";
  std::unique_ptr<ObservationJob> job;
  std::vector<std::pair<int, int>> parts;
  for (int n = 1; n <= 3; ++n) {
    request.observations = n;
    job = VerifyTrack::CreateObservationJob(f.program.main, std::move(job), &f.First(), request);
    ASSERT_NE(job, nullptr);
  }
  std::string said;
  for (const auto& box : f.boxes.boxes()) said += box.text + "\n";
  ASSERT_EQ(job->measure.results.size(), 6u) << said;
  for (const ObsRecord& r : job->measure.results) {
    parts.emplace_back(r.firstIndex, r.lastIndex);
    EXPECT_NEAR(r.x, kObjectX, 0.3);
    EXPECT_NEAR(r.y, kObjectY, 0.3);
    EXPECT_EQ(FieldText(r.trkSub), "TR0042");
  }
  EXPECT_EQ(parts,
            (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}, {2, 2}, {0, 0}, {1, 1}, {2, 2}}));

  // "Highest Accuracy": the comparison stars of a stacked part are measured on the part's own
  // zero-motion median, here the field itself.
  request.observations = 1;
  request.referenceBuffers = true;
  const std::unique_ptr<ObservationJob> accurate =
      VerifyTrack::CreateObservationJob(f.program.main, nullptr, &f.First(), request);
  ASSERT_NE(accurate, nullptr);
  ASSERT_EQ(accurate->measure.results.size(), 1u);
  EXPECT_EQ(accurate->reference, f.field.pixels);
  EXPECT_NEAR(accurate->measure.results[0].x, kObjectX, 0.3);

  // Without valid catalog settings: the text, and no job, also for one handed in.
  f.program.main.starCatalog.settings.valid = false;
  job = VerifyTrack::CreateObservationJob(f.program.main, std::move(job), &f.First(), request);
  EXPECT_EQ(job, nullptr);
  ASSERT_EQ(f.boxes.boxes().size(), 1u);
  EXPECT_EQ(f.boxes.boxes()[0].text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
  EXPECT_EQ(VerifyTrack::CreateObservationJob(f.program.main, nullptr, nullptr, request), nullptr);
}

TEST(TrackNavigatorObservationsUiTest, SnapshotPathFollowsTheTrackFile) {
  EXPECT_EQ(VerifyTrack::SnapshotObservationsPath("/d/set_o/tracks.trk", 7),
            "/d/set_o/tracks/t00007/observations.obs");
  EXPECT_EQ(VerifyTrack::SnapshotObservationsPath("/d/set_o/tracks-cm.trk", 12),
            "/d/set_o/tracks-cm/t00012/observations.obs");
}

// The main window's navigator on three tracks of the still object, or, without a verify
// window, one whose verify window never comes.
struct NavigatorOnField : FieldSet {
  std::unique_ptr<CTrackNavigatorDlg> own;
  CTrackNavigatorDlg* navigator = nullptr;

  explicit NavigatorOnField(bool verifyWindow = true) {
    review::VerifyTrackSettings settings;
    settings.observations = 2;
    review::SaveVerifyTrackSettings(settings);
    First().tracks = {StillTrack(), StillTrack(), StillTrack()};
    if (verifyWindow) {
      navigator = program.window.OpenTrackNavigator();
      return;
    }
    TrackNavigatorLinks links;
    links.obsListWindow = [this] {
      CObsListADESDlg* list = program.window.ObsList();
      return list && list->IsWindow() ? list->GetSafeHwnd() : platform::WindowHandle{};
    };
    links.liveVerifyWindow = [] { return nullptr; };
    own = std::make_unique<CTrackNavigatorDlg>(program.main, std::move(links), &program.window);
    own->Create();
    navigator = own.get();
  }

  // Rows 0 and 2 selected, then "Create Observations" of the context menu.
  void CreateObservations() {
    CMyTrkListCtrl& list = navigator->List();
    for (int r = 0; r < list.GetItemCount(); ++r)
      list.SetItemState(r, r == 1 ? 0 : platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
    boxes.clear();
    list.SendCommand(33315);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->Busy(); }, 60000));
    QTest::qWait(20);
  }
};

TEST(TrackNavigatorObservationsUiTest, CreateObservationsOfTheSelectedTracks) {
  NavigatorOnField f;
  ASSERT_EQ(f.navigator->List().GetItemCount(), 3);
  f.CreateObservations();
  EXPECT_TRUE(f.boxes.boxes().empty()) << f.boxes.boxes()[0].text;
  CObsListADESDlg* list = f.program.window.ObsList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Records().size(), 4u);
  const std::string first = std::string(FieldText(list->Records()[0].trkSub));
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(first.substr(0, 2), "TR");
  const int n = std::stoi(first.substr(2));
  char next[16];
  std::snprintf(next, sizeof next, "TR%04i", n + 1);
  EXPECT_EQ(FieldText(list->Records()[1].trkSub), first);
  EXPECT_EQ(FieldText(list->Records()[2].trkSub), next);
  EXPECT_EQ(FieldText(list->Records()[3].trkSub), next);
  EXPECT_EQ(list->Records()[0].firstIndex, 0);
  EXPECT_EQ(list->Records()[1].firstIndex, 2);
  EXPECT_EQ(f.First().tracks[1].marked, 0);
}

TEST(TrackNavigatorObservationsUiTest, CreateObservationsRefusals) {
  NavigatorOnField f;
  f.program.main.starCatalog.settings.valid = false;
  f.CreateObservations();
  ASSERT_EQ(f.boxes.boxes().size(), 2u);  // one per marked track
  for (const auto& box : f.boxes.boxes())
    EXPECT_EQ(box.text,
              "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
  ASSERT_NE(f.program.window.ObsList(), nullptr);
  EXPECT_TRUE(f.program.window.ObsList()->Records().empty());

  NavigatorOnField without(false);
  without.CreateObservations();
  ASSERT_EQ(without.boxes.boxes().size(), 1u);
  EXPECT_EQ(without.boxes.boxes()[0].text,
            "CreateObs_SelectedTracks(3): Unable to instantiate VerifyTrack dialog");
}

}  // namespace
