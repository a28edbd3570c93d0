// The view's "View Star Information" and "Add to Active Comp Stars" commands at the view centre
// of a plate-solved frame, with the main window holding the Star Information window.

#include <gtest/gtest.h>

#include "shell/ui/test_program.h"
#include "viewer/ui/img_viewer_test_fixture.h"
#include "viewer/ui/star_info_dlg.h"

namespace {

constexpr const char* kNoStar = "There is no catalog star at this location";

struct ProgramWithViewer {
  varnu::test::LoadedSet set{true};
  Program program;
  CImgViewerDlg* viewer = nullptr;
  ProgramWithViewer() {
    program.main.runFrames = std::move(set.main.runFrames);
    viewer = program.window.OpenImageViewer();
  }
  ~ProgramWithViewer() {
    program.window.CloseImageViewer();
    program.main.runFrames.clear();
  }
  // A UCAC4 star with B and V half a pixel from the view centre.
  CatalogStar& AddStarAtCentre() {
    const WCSSolution& wcs = program.main.FirstFrame()->plateSolution();
    const SkyPosition sky = wcs.PixelToSky(viewer->centreX + 0.5, viewer->centreY);
    BandMagnitudes bands;
    bands.value[kSlotB] = 13.625;
    bands.value[kSlotV] = 12.875;
    return program.main.starCatalog.AddStar("c", "", sky.ra, sky.dec, 12.875, bands, kCatalogUcac4,
                                            kStarFromCatalog | kStarInMagnitudeLimits | kStarHasBV);
  }
  void Command(int id) { viewer->View().OnCommand(id, 0); }
};

TEST(StarInfoCommandUiTest, ViewStarInformationOpensTheOneWindow) {
  ProgramWithViewer p;
  ASSERT_NE(p.viewer, nullptr);
  varnu::test::MessageBoxRecorder boxes;
  const CatalogStar& star = p.AddStarAtCentre();
  p.Command(kCmdViewStarInfo);
  EXPECT_TRUE(boxes.boxes().empty());
  CStarInfoDlg* window = p.program.window.StarInfo();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  const std::string left = window->GetDlgItemText(kStarInfoLeftBox);
  EXPECT_EQ(left.rfind("Catalog=[UCAC4]\nRA= ", 0), 0u) << left;
  EXPECT_NE(left.find("  (B-V)=[  0.750]"), std::string::npos) << left;
  EXPECT_NE(window->GetDlgItemText(kStarInfoRightBox).find("Classification: K0"),
            std::string::npos);
  EXPECT_EQ(window->ColorStrip().Strip().starBV, StarColorIndex(star));

  p.Command(kCmdViewStarInfo);
  EXPECT_EQ(p.program.window.StarInfo(), window);
}

TEST(StarInfoCommandUiTest, NoCatalogStarAtTheCentreAsksInfo) {
  ProgramWithViewer p;
  ASSERT_NE(p.viewer, nullptr);
  varnu::test::MessageBoxRecorder boxes;
  for (int id : {kCmdViewStarInfo, kCmdAddActiveCompStar}) {
    boxes.clear();
    p.Command(id);
    ASSERT_EQ(boxes.boxes().size(), 1u) << id;
    EXPECT_EQ(boxes.boxes()[0].text, kNoStar);
    EXPECT_EQ(boxes.boxes()[0].caption, "Info");
  }
  EXPECT_EQ(p.program.window.StarInfo(), nullptr);

  p.AddStarAtCentre();
  boxes.clear();
  p.Command(kCmdAddActiveCompStar);
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
