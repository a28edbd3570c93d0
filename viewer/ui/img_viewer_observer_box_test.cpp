#include <gtest/gtest.h>

#include "reports/obs_record.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

// The box at the bottom left names the people and the site of the moment, read at every draw.
TEST(ImgViewerUiTest, TheObserverBoxShowsTheActiveObservatory) {
  varnu::test::Viewer v(nullptr, true);
  CSkyloomDlg& main = v.set.main;
  SetFieldText(main.reportPersons.observers, "A. Observer");
  SetFieldText(main.reportPersons.measurers, "B. Measurer");
  main.observatory.mpcCode = "K26";
  main.observatory.aperture = 0.4;
  main.observatory.focalRatio = "f/5.0";
  main.observatory.telescopeDesign = "reflector";
  const ViewerInfoPanels& panels = v.dlg->panels;

  main.activeObservatoryFlag = false;
  v.dlg->Redraw();
  EXPECT_EQ(panels.observer, "A. Observer");
  EXPECT_EQ(panels.measurer, "B. Measurer");
  EXPECT_EQ(panels.stationCode, "");
  EXPECT_EQ(panels.telescope, "");

  main.activeObservatoryFlag = true;
  v.dlg->Redraw();
  EXPECT_EQ(panels.stationCode, "K26");
  EXPECT_EQ(panels.telescope, "0.40-m f/5.0 reflector");
  varnu::test::SaveWindowShot(*v.dlg->GetWidget(), "image_viewer_observer_box");
}

}  // namespace
