// "Create Stack - Custom": the Stack window over the viewer, and the stack it asks for.

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/stack_dlg.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using varnu::test::Viewer;

CMyDialog* OpenStackWindow(CSkyloomDlg& main) {
  const auto found = std::find_if(main.OpenDialogList.begin(), main.OpenDialogList.end(),
                                  [](CMyDialog* w) { return w->GetTemplateId() == 341; });
  return found == main.OpenDialogList.end() ? nullptr : *found;
}

TEST(ImgViewerCustomStackUiTest, TheStackWindowStacksTheFramesAlongItsRates) {
  varnu::test::MessageBoxRecorder boxes;
  Viewer v(nullptr, true);
  v.dlg->SendCommand(33158);
  v.dlg->SendCommand(33158);
  CMyDialog* stack = OpenStackWindow(v.set.main);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(std::count_if(v.set.main.OpenDialogList.begin(), v.set.main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 341; }),
            1);
  EXPECT_TRUE(stack->IsWindowVisible());
  stack->SetDlgItemText(1405, "90");
  stack->SetDlgItemText(1326, "45");
  stack->SendCommand(1011);
  EXPECT_TRUE(v.dlg->layers.hasStacks);
  EXPECT_EQ(v.dlg->layers.motion.xRateFirst, 90.0);
  EXPECT_EQ(v.dlg->layers.motion.yRateFirst, 45.0);
  EXPECT_EQ(v.dlg->layers.motion.xRateLast, 90.0);
}

}  // namespace
