// "Create Stack - Custom": the Stack window over the viewer, and the stack it asks for.

#include <gtest/gtest.h>

#include <algorithm>

#include "improc/ui/stack_dlg.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

// Searches the main dialog's open windows by template number and gives null when none matches,
// which the test asserts on before using it.
CMyDialog* OpenStackWindow(CSkyloomDlg& main) {
  const auto found = std::find_if(main.OpenDialogList.begin(), main.OpenDialogList.end(),
                                  [](CMyDialog* w) { return w->GetTemplateId() == 341; });
  return found == main.OpenDialogList.end() ? nullptr : *found;
}

TEST(ImgViewerCustomStackUiTest, TheStackWindowStacksTheFramesAlongItsRates) {
  varnu::test::ViewerSession s([](const std::string& folder) {
    // Two frames of 48 by 48 pixels, each pixel 900.
    return WriteFitsFrames(folder, std::vector<std::uint16_t>(2 * 48 * 48, 900), {2, 48});
  });
  ASSERT_NE(s.viewer, nullptr);
  CSkyloomDlg& main = s.program.main;
  // The two commands are sent one after the other so that the count below can show that the second
  // replaced the first window and did not add another.
  s.Command(33158);
  s.Command(32981);
  CMyDialog* stack = OpenStackWindow(main);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(std::count_if(main.OpenDialogList.begin(), main.OpenDialogList.end(),
                          [](CMyDialog* w) { return w->GetTemplateId() == 341; }),
            1);
  EXPECT_TRUE(stack->IsWindowVisible());
  // The two edits hold the X and Y rates, and command 1011 starts the stack. The different values
  // 90 and 45 would expose swapped axes.
  stack->SetDlgItemText(1405, "90");
  stack->SetDlgItemText(1326, "45");
  stack->SendCommand(1011);
  EXPECT_TRUE(s.viewer->layers.hasStacks);
  EXPECT_EQ(s.viewer->stackSource, 2);
  EXPECT_EQ(s.viewer->layers.motion.xRateFirst, 90.0);
  EXPECT_EQ(s.viewer->layers.motion.yRateFirst, 45.0);
  EXPECT_EQ(s.viewer->layers.motion.xRateLast, 90.0);
}

}  // namespace
