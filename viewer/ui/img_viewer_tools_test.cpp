// The viewer's Settings menu: each window edits the open viewer's own record.

#include <gtest/gtest.h>

#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/ui/marker_settings_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"
#include "viewer/ui/transform_display_dlg.h"

namespace {

using varnu::test::Viewer;

TEST(ImgViewerToolsUiTest, MarkerSettingsOpenBesideTheViewerAndDriveItsMarkers) {
  Viewer v;
  v.dlg->SendCommand(kCmdMarkerSettings);
  CMarkerSettingsDlg* markers = v.dlg->MarkerSettingsWindow();
  ASSERT_NE(markers, nullptr);
  EXPECT_TRUE(markers->IsWindowVisible());
  EXPECT_EQ(markers->GetWindowRect().left, v.dlg->GetWindowRect().right);
  markers->OnStyleChosen(1, 0);
  EXPECT_EQ(v.dlg->overlays.markerSettings.marker2Style, 0);

  // A new window in place of the open one, at the viewer's right edge with its top kept.
  const int top = v.dlg->GetWindowRect().top + 40;
  markers->MoveWindow(0, top, markers->GetWindowRect().Width(), markers->GetWindowRect().Height());
  v.dlg->SendCommand(kCmdMarkerSettings);
  ASSERT_NE(v.dlg->MarkerSettingsWindow(), nullptr);
  EXPECT_TRUE(v.dlg->MarkerSettingsWindow()->IsWindowVisible());
  EXPECT_EQ(v.dlg->MarkerSettingsWindow()->GetWindowRect().left, v.dlg->GetWindowRect().right);
  EXPECT_EQ(v.dlg->MarkerSettingsWindow()->GetWindowRect().top, top);
}

TEST(ImgViewerToolsUiTest, OverlayAndTransformWindowsChangeTheOpenViewer) {
  Viewer v;
  v.dlg->SendCommand(kCmdOverlaySettings);
  ASSERT_NE(v.dlg->OverlaySettingsWindow(), nullptr);
  ASSERT_EQ(v.dlg->overlays.overlaySettings.trackSpeed, 1);
  v.dlg->OverlaySettingsWindow()->SendCommand(1359);  // "Speed"
  EXPECT_EQ(v.dlg->overlays.overlaySettings.trackSpeed, 0);

  v.dlg->SendCommand(kCmdTransformDisplay);
  ASSERT_NE(v.dlg->TransformDisplayWindow(), nullptr);
  ASSERT_EQ(v.dlg->transformSettings.flipHorizontal, 0);
  v.dlg->TransformDisplayWindow()->SendCommand(1204);  // "Flip Horizontal"
  EXPECT_EQ(v.dlg->transformSettings.flipHorizontal, 1);
}

}  // namespace
