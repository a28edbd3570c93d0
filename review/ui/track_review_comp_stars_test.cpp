// The track review windows measure against the Active Comparison Stars: the Verify Track
// window's Add Observations and the navigator's Create Observations hand the stars the user
// chose to every part, the check stars measured and kept out of the zero point.

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/chosen_comp_stars_field.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "review/verify_track_settings.h"
#include "tests/modal_answer.h"

namespace {

using varnu::test::ChosenCompStarsField;

constexpr int kFrames = 3;
constexpr int kObservations = 2;  // a stacked part of two frames and a part of one
constexpr int kAddObservations = 1310;

// The field with the still object's track in the navigator and the chosen stars.
struct TrackedField : ChosenCompStarsField {
  TrackedField() : ChosenCompStarsField(kFrames) {
    review::VerifyTrackSettings settings;
    settings.observations = kObservations;
    review::SaveVerifyTrackSettings(settings);
    TrackRecord track;
    track.X = static_cast<int>(kObjectX);
    track.Y = static_cast<int>(kObjectY);
    track.RateX = track.RateY = track.RateXEnd = track.RateYEnd = 1e9;
    First().tracks = {track};
    navigator = program.window.OpenTrackNavigator();
    ChooseStars();
  }
  void ExpectRecords() {
    CObsListADESDlg* list = program.window.ObsList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Records().size(), std::size_t(kObservations)) << BoxTexts(boxes);
    for (const ObsRecord& r : list->Records()) {
      SCOPED_TRACE(r.firstIndex);
      EXPECT_NEAR(r.x, kObjectX, 0.3);
      ExpectMeasuredWithChosen(r);
    }
  }
  CTrackNavigatorDlg* navigator = nullptr;
};

TEST(TrackReviewCompStarsUiTest, VerifyTrackAddObservationsUsesTheActiveComparisonStars) {
  TrackedField f;
  ASSERT_NE(f.navigator, nullptr);
  varnu::test::ChooseMenuItem(*f.navigator, "&Actions", "&Verify Tracks");
  CVerifyTrackDlg* verify = f.program.window.VerifyTrack();
  ASSERT_NE(verify, nullptr) << varnu::test::BoxTexts(f.boxes);
  const int opened =
      varnu::test::AnswerModal<CLabelADESDlg>(*verify, kAddObservations, [](CLabelADESDlg& label) {
        label.SetDlgItemText(1290, "K0001");
        label.SendCommand(1002);
      });
  ASSERT_EQ(opened, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !verify->Busy(); }, 60000));
  f.ExpectRecords();
}

TEST(TrackReviewCompStarsUiTest, NavigatorCreateObservationsUsesTheActiveComparisonStars) {
  TrackedField f;
  ASSERT_NE(f.navigator, nullptr);
  CMyTrkListCtrl& list = f.navigator->List();
  ASSERT_EQ(list.GetItemCount(), 1);
  list.SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  EXPECT_NE(varnu::test::ChooseFromRowMenu(list, 0, "Create Observations"), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.navigator->Busy(); }, 60000));
  f.ExpectRecords();
}

}  // namespace
