// The "Dynamic Stacking" controls of the viewer and a caller's image shown through message 32799.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;
using varnu::test::kSide;
using varnu::test::Viewer;

ImgViewerSettings Stored(std::int32_t stackMode, std::int32_t viewLayer) {
  ImgViewerSettings s;
  s.stackMode = stackMode;
  s.viewLayer = viewLayer;
  return s;
}

TEST(ImgViewerStackControlsUiTest, TheModeRowChoosesTheLayer) {
  const struct {
    std::int32_t layer, row, expectedLayer;
  } cases[] = {
      {1, 0, 2},             // "Abv (motion layer)" always shows the above-background layer
      {0, 0, 2}, {2, 3, 1},  // any other mode leaves layer 2 for "Tracked"
      {2, 4, 1}, {0, 1, 0}, {1, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " row " << c.row);
    const ImgViewerSettings stored = Stored(c.row == 3 ? 1 : 3, c.layer);
    Viewer v(&stored);
    auto* combo = v.dlg->Item<CComboBox>(kStackModeCombo);
    ASSERT_EQ(combo->GetCurSel(), stored.stackMode);
    combo->SetCurSel(c.row);
    v.dlg->SendCommand(kStackModeCombo, CBN_SELCHANGE);
    EXPECT_EQ(v.dlg->settings.stackMode, c.row);
    EXPECT_EQ(v.dlg->settings.viewLayer, c.expectedLayer);
    EXPECT_EQ(v.Stored().stackMode, c.row);
    EXPECT_EQ(v.Stored().viewLayer, c.expectedLayer);
    EXPECT_EQ(combo->GetCurSel(), c.row);
    EXPECT_EQ(v.dlg->IsDlgButtonChecked(kZeroMotionRadio),
              c.expectedLayer == 0 ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(v.dlg->IsDlgButtonChecked(kTrackedRadio),
              c.expectedLayer != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
}

TEST(ImgViewerStackControlsUiTest, TheLayerButtonsKeepTheAboveBackgroundLayerUnderTracked) {
  const struct {
    std::int32_t layer;
    int radio;
    std::int32_t expectedLayer;
  } cases[] = {
      {2, kTrackedRadio, 2},    {0, kTrackedRadio, 1},    {1, kTrackedRadio, 1},
      {2, kZeroMotionRadio, 0}, {1, kZeroMotionRadio, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " radio " << c.radio);
    const ImgViewerSettings stored = Stored(0, c.layer);
    Viewer v(&stored);
    v.dlg->SendCommand(c.radio);
    EXPECT_EQ(v.dlg->settings.viewLayer, c.expectedLayer);
    EXPECT_EQ(v.Stored().viewLayer, c.expectedLayer);
    EXPECT_EQ(v.dlg->IsDlgButtonChecked(c.radio), BST_CHECKED);
  }
}

TEST(ImgViewerStackControlsUiTest, TheComboListsTheModesAndEnablesKSigmaForItsTwoModes) {
  Viewer v;
  auto* combo = v.dlg->Item<CComboBox>(kStackModeCombo);
  const char* rows[] = {"Abv (motion layer)", "Average",         "Maximum", "Median",
                        "K-Sigma (Regular)",  "K-Sigma (Median)"};
  ASSERT_EQ(combo->GetCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(combo->GetLBText(i), rows[i]);
  EXPECT_EQ(v.dlg->GetDlgItemText(kIterEdit), "5");
  EXPECT_EQ(v.dlg->GetDlgItemText(kKappaEdit), "2.00");
  for (int row = 0; row < 6; ++row) {
    combo->SetCurSel(row);
    v.dlg->SendCommand(kStackModeCombo, CBN_SELCHANGE);
    for (int id : {kIterLabel, kIterEdit, kKappaLabel, kKappaEdit})
      EXPECT_EQ(v.dlg->GetDlgItem(id)->IsWindowEnabled(), row == 4 || row == 5)
          << "row " << row << " control " << id;
  }
  v.dlg->ksKappa = 2.345f;
  v.dlg->FillStackModeCombo();
  EXPECT_EQ(v.dlg->GetDlgItemText(kKappaEdit), "2.35");
}

TEST(ImgViewerStackControlsUiTest, AnOutsideImageShowsAsTheTrackedLayerAndEndsABlink) {
  const ImgViewerSettings stored = Stored(3, 0);
  Viewer v(&stored);
  CImgViewerDlg& d = *v.dlg;
  const std::vector<std::uint16_t> blinkFrame(std::size_t(kSide) * kSide, 9);
  d.layers.blinkPixels = blinkFrame;
  d.layers.blinking = true;
  d.panels.stackLabels.resize(3);
  d.panels.stackInfoValid = 1;

  // The wrong size is refused and changes nothing.
  const std::vector<std::uint16_t> small(16, 5000);
  EXPECT_FALSE(d.ShowExternalImage(small));
  EXPECT_TRUE(d.layers.blinking);
  EXPECT_EQ(d.settings.viewLayer, 0);

  std::vector<std::uint16_t> image(std::size_t(kSide) * kSide, 3000);
  image[5] = 3100;
  const std::span<const std::uint16_t> sent(image);
  d.SendMessage(MSG_VIEWER_SHOW_BUFFER, reinterpret_cast<platform::WPARAM>(&sent), 0);
  EXPECT_EQ(d.layers.layers[kTrackedLayer], image);
  EXPECT_EQ(d.layers.motion.xRateFirst, kNoMotionRate);
  EXPECT_EQ(d.layers.motion.yRateLast, kNoMotionRate);
  EXPECT_EQ(d.settings.viewLayer, kTrackedLayer);
  EXPECT_TRUE(d.layers.hasStacks);
  EXPECT_FALSE(d.layers.blinking);
  EXPECT_TRUE(d.panels.stackLabels.empty());
  EXPECT_EQ(d.panels.stackInfoValid, 0);
  EXPECT_EQ(d.stackSource, 2);
  const ShownPixels shown = d.GetDisplayedPixels();
  ASSERT_EQ(shown.pixels.size(), image.size());
  EXPECT_EQ(shown.pixels[5], 3100);
  EXPECT_NEAR(d.levels.levelMid, 3000.0, 1.0);  // the image's levels, not the ramp frame's
}

}  // namespace
