// The main window's Orbit Computation windows: one per finished computation, Recompute opening
// a second one, and the default links on the program's real image manager.

#include <gtest/gtest.h>

#include "orbits/orbit_result_fixture.h"
#include "orbits/ui/find_orb_online_result_dlg.h"
#include "orbits/ui/find_orb_view_elements_dlg.h"
#include "orbits/view_elements_record.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

constexpr int kAttachDataset = 33093, kAttachPlanner = 33833, kAttachViewer = 33839,
              kDisable = 33838, kRecompute = 33835, kViewElements = 34114,
              kHeliocentricElements = 34119;

const std::vector<varnu::test::ResidualRow> kRows = {
    {2460400.25, "G96", 150.0, 20.0, 0.1, 0.2},
    {2460400.30, "G96", 150.01, 20.01, 0.2, 0.1},
    {2460400.35, "F51", 150.02, 20.02, -0.3, 0.0},
    {2460400.40, "F51", 150.03, 20.03, 0.05, -0.1},
};

void SelectRows(CFindOrbOnlineResultDlg& dlg, std::initializer_list<int> rows) {
  for (int row : rows)
    dlg.List().SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
}

TEST(SkyloomWndOrbitWindowsUiTest, RecomputeOpensASecondWindowWithTheExcludedObservations) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::WriteOrbitResultFile("K24A01B", kRows);
  Program p;
  std::vector<OrbitRecomputeRequest> sent;
  // Stands in for the engine: the finished computation opens its window.
  p.window.SetOrbitWindowLinks([&] {
    OrbitWindowLinks links = p.window.DefaultOrbitWindowLinks();
    links.startOrbit = [&](OrbitRecomputeRequest request) {
      sent.push_back(request);
      p.window.OpenOrbitResult({request.observationFile, request.sequenceNumber});
    };
    return links;
  });
  CFindOrbOnlineResultDlg* first = p.window.OpenOrbitResult({"/obs/k24a01b.txt", 3});
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->List().GetItemCount(), 4);
  SelectRows(*first, {1, 3});
  first->SendCommand(kDisable);
  first->SendCommand(kRecompute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toggles, (std::vector<std::int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(sent[0].sequenceNumber, 3);
  const std::vector<CFindOrbOnlineResultDlg*> open = p.window.OrbitResults();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], first);
  EXPECT_EQ(open[1]->Origin().observationFile, "/obs/k24a01b.txt");
  EXPECT_TRUE(open[1]->IsWindowVisible());

  first->DestroyWindow();
  EXPECT_EQ(p.window.OrbitResults(), std::vector<CFindOrbOnlineResultDlg*>{open[1]});
}

TEST(SkyloomWndOrbitWindowsUiTest, AttachingNeedsTheProgramsWindowsAndStartsNothingWithout) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::WriteOrbitResultFile("K24A01B", kRows);
  Program p;
  CFindOrbOnlineResultDlg* dlg = p.window.OpenOrbitResult({"/obs/k24a01b.txt", 0});
  ASSERT_NE(dlg, nullptr);
  const struct {
    int command;
    const char* box;
  } cases[] = {
      {kAttachDataset, "No images in the dataset."},
      {kAttachPlanner, "Session planner not opened.\r\nGo to Tools->Session Planner"},
      {kAttachViewer, "Image Viewer is not open."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    boxes.clear();
    dlg->SendCommand(c.command);
    ASSERT_EQ(boxes.boxes().size(), 1u);  // no request reached the engine's stand-in box
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  }
}

TEST(SkyloomWndOrbitWindowsUiTest, ViewElementsFillsTheHeliocentricElementsWindow) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::WriteOrbitResultFile("K24A01B", kRows);
  Program p;
  ASSERT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(kHeliocentricElements));
  p.window.SendCommand(kHeliocentricElements);
  CFindOrbViewElementsDlg* typed = p.window.ViewElements();
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->GetDlgItemText(1329), "0.00000000");

  CFindOrbOnlineResultDlg* orbit = p.window.OpenOrbitResult({"/obs/k24a01b.txt", 0});
  orbit->SendCommand(kViewElements);
  CFindOrbViewElementsDlg* filled = p.window.ViewElements();
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->GetDlgItemText(1329), "2.25000000");   // a
  EXPECT_EQ(filled->GetDlgItemText(1330), "12.50000000");  // M
  EXPECT_EQ(filled->GetDlgItemText(1179), "1.50000000");   // x
  EXPECT_EQ(filled->IsDlgButtonChecked(1646), 1);
  EXPECT_EQ(LoadViewElements().a, 2.25);  // stored at once
}

}  // namespace
