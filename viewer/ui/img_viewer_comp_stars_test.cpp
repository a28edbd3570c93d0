// The viewer's observation measured against the Active Comparison Stars: the stars the user
// chose are the measurement's comparison stars, its check stars measured and kept out of the
// zero point.

#include <gtest/gtest.h>

#include <QTest>

#include "reports/ui/observations_dlg.h"
#include "review/ui/chosen_comp_stars_field.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using varnu::test::ChosenCompStarsField;

TEST(ImgViewerCompStarsUiTest, CreateObservationUsesTheActiveComparisonStars) {
  ChosenCompStarsField f(2);
  CImgViewerDlg* viewer = f.program.window.ImageViewer();
  ASSERT_NE(viewer, nullptr);
  f.ChooseStars();
  viewer->ShowFrame(0);
  viewer->CenterOnPixel(ChosenCompStarsField::kObjectX, ChosenCompStarsField::kObjectY);
  QWidget* view = viewer->View().GetWidget();
  ASSERT_NE(view, nullptr);
  varnu::test::ChooseFromContextMenu(view, view->rect().center(), "Create Observation");
  EXPECT_EQ(varnu::test::BoxTexts(f.boxes), "");
  CObservationsDlg* observations = f.program.window.Observations();
  ASSERT_NE(observations, nullptr);
  ASSERT_EQ(observations->Records().size(), 1u);
  const ObsRecord& r = observations->Records()[0];
  EXPECT_NEAR(r.x, ChosenCompStarsField::kObjectX, 0.05);
  ChosenCompStarsField::ExpectMeasuredWithChosen(r);
}

}  // namespace
