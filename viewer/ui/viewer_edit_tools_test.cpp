// The viewer's editing and colour windows on a loaded set: region edits with revert and redo,
// the convolution test, the smoothing preview and the colour presets.

#include "viewer/ui/viewer_edit_tools.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>
#include <filesystem>

#include "foundation/paths.h"
#include "improc/ui/color_calibration_dlg.h"
#include "improc/ui/convolve2_dlg.h"
#include "improc/ui/img_apply_bkgnd_dlg.h"
#include "improc/ui/img_sub_signal_dlg.h"
#include "improc/ui/smooth_kernel_dlg.h"
#include "tests/template_checks.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;
using varnu::test::LoadedSet;
using Pixels = std::vector<std::uint16_t>;

// Large enough that the background samples of the region edits, drawn within 400 pixels of
// the region, are mostly sky.
constexpr int kSide = 256;
constexpr int kLast = kSide - 1;
constexpr std::uint16_t kStar = 60000;

// A checkerboard sky of 900 and 1100 with a bright block over x 9..14, y 19..23, which holds
// the edited region and a ring of pixels around it.
Pixels Sky(int frames) {
  Pixels p(static_cast<std::size_t>(frames) * kSide * kSide);
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const bool star = x >= 9 && x <= 14 && y >= 19 && y <= 23;
        p[(k * kSide + y) * kSide + x] = star ? kStar : ((x + y) % 2 ? 1100 : 900);
      }
  return p;
}

Pixels SkyFrame(int k) {
  const Pixels sky = Sky(k + 1);
  return Pixels(sky.begin() + k * kSide * kSide, sky.end());
}

struct EditViewer {
  LoadedSet set{Sky(2), kSide};
  std::unique_ptr<CImgViewerDlg> dlg;

  EditViewer() {
    dlg = std::make_unique<CImgViewerDlg>(&set.main, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~EditViewer() { dlg.reset(); }
  ViewerEditTools& Tools() { return dlg->EditTools(); }
  Pixels Frame(int k) const {
    const auto p = set.main.runFrames[k]->pixels();
    return {p.begin(), p.end()};
  }
  const Pixels& Layer(int layer) const { return dlg->layers.layers[layer]; }
};

// The pixels (x, y) where two frames differ.
std::vector<std::pair<int, int>> Changed(const Pixels& a, const Pixels& b) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (a[y * kSide + x] != b[y * kSide + x]) out.emplace_back(x, y);
  return out;
}

const std::vector<std::pair<int, int>> kRegionPixels = {{10, 20}, {11, 20}, {12, 20},
                                                        {10, 21}, {11, 21}, {12, 21}};

bool Enabled(CDialog& dlg, int id) {
  return dlg.GetDlgItem(id)->IsWindowEnabled();
}

TEST(ViewerEditToolsUiTest, TextsFitTheirControls) {
  for (int id : {768, 649, 647, 425, 400}) {
    SCOPED_TRACE(id);
    varnu::test::ExpectTemplateTextsFit(id);
  }
}

TEST(ViewerEditToolsUiTest, ApplyBackgroundOnTheCurrentFrameRevertsAndRedoes) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  v.dlg->SendCommand(kCmdApplyBackground);
  CImgApplyBkgndDlg* bg = v.Tools().ApplyBackgroundWindow();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetWindowText(), "Apply Background to Region");
  EXPECT_EQ(bg->GetDlgItemText(1783), "50.0%");
  EXPECT_FALSE(Enabled(*bg, 1130));
  EXPECT_FALSE(Enabled(*bg, 1784));

  v.Tools().SetSelectedRegion({10, 20, 13, 22});
  const Pixels before = v.Frame(0);
  bg->SendCommand(1434);
  const Pixels after = v.Frame(0);
  EXPECT_EQ(Changed(before, after), kRegionPixels);
  for (auto [x, y] : kRegionPixels) EXPECT_LT(after[y * kSide + x], 5000);
  EXPECT_EQ(v.Frame(1), SkyFrame(1));
  EXPECT_TRUE(Enabled(*bg, 1130));
  EXPECT_FALSE(Enabled(*bg, 1784));
  EXPECT_EQ(std::filesystem::file_size(DataFolderFile("/settings_img_apply_bkgnd.dat")), 20u);

  v.Tools().SetSelectedRegion({0, 0, 5, 5});  // moved since: Revert puts the applied one back
  bg->SendCommand(1130);
  EXPECT_EQ(v.Frame(0), before);
  EXPECT_EQ(v.Tools().SelectedRegion(), (EditRegion{10, 20, 13, 22}));
  EXPECT_FALSE(Enabled(*bg, 1130));
  EXPECT_TRUE(Enabled(*bg, 1784));
  bg->SendCommand(1784);
  EXPECT_EQ(v.Frame(0), after);
  EXPECT_TRUE(Enabled(*bg, 1130));
  EXPECT_FALSE(Enabled(*bg, 1784));
  bg->SendCommand(1130);
  EXPECT_EQ(v.Frame(0), before);
}

TEST(ViewerEditToolsUiTest, ApplyBackgroundToSelectedOrAllFramesFillsEachAndCannotRevert) {
  for (int scope : {1647, 1648}) {
    SCOPED_TRACE(scope);
    varnu::test::ScopedDataDir data;
    EditViewer v;
    v.dlg->SendCommand(kCmdApplyBackground);
    CImgApplyBkgndDlg* bg = v.Tools().ApplyBackgroundWindow();
    bg->SendCommand(scope);
    v.Tools().SetSelectedRegion({10, 20, 13, 22});
    bg->SendCommand(1434);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(Changed(SkyFrame(k), v.Frame(k)), kRegionPixels) << k;
    EXPECT_FALSE(Enabled(*bg, 1130));
    bg->SendCommand(1130);
    EXPECT_NE(v.Frame(0), SkyFrame(0));
  }
}

TEST(ViewerEditToolsUiTest, SubtractSignalTakesTheStaticStarOffTheRegion) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  v.dlg->SendCommand(kCmdSubtractSignal);
  CImgSubSignalDlg* sub = v.Tools().SubtractSignalWindow();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetDlgItemText(1783), "50.00%");
  EXPECT_EQ(sub->GetDlgItemText(1785), "25.00%");
  v.Tools().SetSelectedRegion({10, 20, 13, 22});
  const Pixels before = v.Frame(0);
  sub->SendCommand(1530);
  const Pixels after = v.Frame(0);
  EXPECT_EQ(Changed(before, after), kRegionPixels);
  for (auto [x, y] : kRegionPixels) EXPECT_LT(after[y * kSide + x], 5000);
  sub->SendCommand(1130);
  EXPECT_EQ(v.Frame(0), before);
}

TEST(ViewerEditToolsUiTest, SubtractSignalStacksTheFramesAsTheyAreNow) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  ASSERT_FALSE(v.set.main.runFrames[0]->GetMedianStack().empty());  // drawn with the view
  // A star that arrived after that stack, in both frames, as an earlier edit would leave it.
  for (int k = 0; k < 2; ++k)
    for (int y = 40; y < 45; ++y)
      for (int x = 40; x < 46; ++x) v.set.main.runFrames[k]->pixels()[y * kSide + x] = kStar;
  v.dlg->SendCommand(kCmdSubtractSignal);
  v.Tools().SetSelectedRegion({41, 41, 44, 43});
  v.Tools().SubtractSignalWindow()->SendCommand(1530);
  for (int y = 41; y < 43; ++y)
    for (int x = 41; x < 44; ++x) EXPECT_LT(v.Frame(0)[y * kSide + x], 5000) << x << "," << y;
}

TEST(ViewerEditToolsUiTest, ConvolveShowsTheKernelsResponseAndLeavesTheFrame) {
  EditViewer v;
  v.dlg->SendCommand(kCmdConvolveTest);
  CConvolve2Dlg* conv = v.Tools().ConvolveWindow();
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(conv->GetDlgItemText(1376).substr(0, 9), "0.111111,");
  const Pixels frame = v.Frame(0);
  auto at = [&](int x, int y) { return static_cast<double>(frame[y * kSide + x]); };
  struct Case {
    const char* text;
    int x, y;
    double expected;
  } cases[] = {
      {"", 30, 30, 50000},
      {"", kLast, kLast, 50000},
      {"1,1\n1", 30, 30, (at(30, 30) + at(31, 30) + at(30, 31)) / 3 + 50000},
      {"1,1\n1", kLast, 10, (at(kLast, 10) + at(kLast, 11)) / 3 + 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    conv->SetDlgItemText(1376, c.text);
    conv->SendCommand(1472);
    ASSERT_EQ(v.Layer(0).size(), frame.size());
    EXPECT_EQ(v.Layer(0)[c.y * kSide + c.x], static_cast<std::uint16_t>(c.expected));
    EXPECT_EQ(v.dlg->settings.viewLayer, 0);
    EXPECT_EQ(v.Frame(0), frame);
  }
}

TEST(ViewerEditToolsUiTest, ConvolvePresetsFillTheEditAndATooLongNumberIsRefused) {
  varnu::test::MessageBoxRecorder boxes;
  EditViewer v;
  v.dlg->SendCommand(kCmdConvolveTest);
  CConvolve2Dlg* conv = v.Tools().ConvolveWindow();
  auto* combo = conv->Item<CComboBox>(1361);
  ASSERT_EQ(combo->GetCount(), 9);
  EXPECT_EQ(combo->GetLBText(8), "Laplacian Gaussian");
  combo->SetCurSel(6);
  conv->SendCommand(1361, CBN_SELCHANGE);
  EXPECT_EQ(conv->GetDlgItemText(1376).substr(0, 8), "-1, 0, 1");
  v.dlg->layers.layers[0].clear();
  EXPECT_FALSE(conv->ApplyKernelText(std::string(300, '1')));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_TRUE(v.Layer(0).empty());
}

TEST(ViewerEditToolsUiTest, CalibrationKernelPreviewLeavesTheSetAndShowsTheTrackedLayer) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  v.dlg->SendCommand(kCmdCalibrationKernel);
  CSmoothKernelDlg* kernel = v.Tools().SmoothKernelWindow();
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(kernel->GetDlgItemText(1324), "41");
  EXPECT_EQ(kernel->GetDlgItemText(1238), "3");
  EXPECT_EQ(kernel->GetDlgItemText(1239), "33");
  EXPECT_EQ(kernel->IsDlgButtonChecked(1357), BST_CHECKED);
  const Pixels frame0 = v.Frame(0), frame1 = v.Frame(1);

  // Preview off: no pass, the pre-smoothed frame, which with unit scales is the frame.
  kernel->SetDlgItemText(1324, "3");
  kernel->SendCommand(1357);
  EXPECT_EQ(kernel->IsDlgButtonChecked(1357), BST_UNCHECKED);
  EXPECT_EQ(v.Layer(1), frame0);
  EXPECT_EQ(v.dlg->settings.viewLayer, 1);
  EXPECT_TRUE(v.dlg->layers.hasStacks);

  kernel->SendCommand(1357);  // on again: three passes of a 3-pixel window
  EXPECT_NE(v.Layer(1), frame0);
  EXPECT_EQ(v.Frame(0), frame0);
  EXPECT_EQ(v.Frame(1), frame1);
  SmoothKernelSettings stored{false, 0, 0, 0};
  ASSERT_TRUE(LoadSmoothKernelSettings(stored));
  EXPECT_EQ(stored, (SmoothKernelSettings{true, 3, 3, 33}));
}

TEST(ViewerEditToolsUiTest, ColourPresetTwoRestoresAllTenValuesInANewWindow) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  v.dlg->SendCommand(kCmdColorCalibration);
  CColorCalibrationDlg* cal = v.Tools().ColorCalibrationWindow();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->GetWindowText(), "Color Calibration");
  const int sliders[10] = {1113, 1114, 1115, 1110, 1111, 1112, 1108, 1107, 1106, 1105};
  for (int i = 0; i < 10; ++i) {
    auto* slider = cal->Item<CSliderCtrl>(sliders[i]);
    slider->SetPos(100 * (i + 1));
    cal->OnHScroll(TB_THUMBTRACK, 100 * (i + 1), slider);
  }
  cal->SendCommand(1902);  // "Add:" off
  const ColorCalibrationSettings saved = cal->Settings();
  EXPECT_EQ(saved.multiply, (std::array<double, 3>{0.1, 0.2, 0.3}));
  EXPECT_EQ(saved.topEnd, (std::array<double, 3>{0.9, 0.8, 0.7}));
  EXPECT_EQ(saved.topEndThreshold, 1.0);
  EXPECT_EQ(cal->GetDlgItemText(1898), "1.000");
  EXPECT_FALSE(saved.addOn);
  cal->SendCommand(1909);  // "Save 2"
  cal->DestroyWindow();

  v.dlg->SendCommand(kCmdColorCalibration);
  CColorCalibrationDlg* fresh = v.Tools().ColorCalibrationWindow();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Settings(), ColorCalibrationSettings{});
  fresh->SendCommand(1491);  // "Load 2"
  EXPECT_EQ(fresh->Settings(), saved);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(fresh->Item<CSliderCtrl>(sliders[i])->GetPos(), 100 * (i + 1)) << sliders[i];
  EXPECT_EQ(fresh->IsDlgButtonChecked(1902), BST_UNCHECKED);
  ASSERT_TRUE(v.Tools().ColourCalibration());
  EXPECT_EQ(v.Tools().ColourCalibration()->scaleFactors, saved.multiply);

  fresh->SendCommand(1490);  // "Load 1" with no file: every default
  EXPECT_EQ(fresh->Settings(), ColorCalibrationSettings{});
  EXPECT_EQ(fresh->Item<CSliderCtrl>(1114)->GetPos(), 1000);
}

TEST(ViewerEditToolsUiTest, ColourSliderDoubleClicksResetAndLabelsShowThousandths) {
  EditViewer v;
  v.dlg->SendCommand(kCmdColorCalibration);
  CColorCalibrationDlg* cal = v.Tools().ColorCalibrationWindow();
  struct Case {
    int slider, label, position;
    const char* text;
    int reset;
  } cases[] = {{1114, 1907, 2000, "2.000", 1000},
               {1110, 1903, 1000, "1.000", 0},
               {1105, 1898, 250, "0.250", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    auto* slider = cal->Item<CSliderCtrl>(c.slider);
    slider->SetPos(c.position);
    cal->OnHScroll(TB_THUMBTRACK, c.position, slider);
    EXPECT_EQ(cal->GetDlgItemText(c.label), c.text);
    cal->ResetSlider(c.slider);
    EXPECT_EQ(slider->GetPos(), c.reset);
  }
  EXPECT_EQ(cal->Settings(), ColorCalibrationSettings{});
}

// One picture of each window in viewer_shots/ under the current folder, to look at.
TEST(ViewerEditToolsUiTest, EachWindowOpensFromItsMenuCommandAndIsPictured) {
  varnu::test::ScopedDataDir data;
  EditViewer v;
  std::filesystem::create_directories("viewer_shots");
  ViewerEditTools& t = v.Tools();
  struct Case {
    int command;
    const char* name;
    std::function<CMyDialog*()> window;
  } cases[] = {
      {kCmdSubtractSignal, "subtract_signal", [&] { return t.SubtractSignalWindow(); }},
      {kCmdApplyBackground, "apply_background", [&] { return t.ApplyBackgroundWindow(); }},
      {kCmdConvolveTest, "convolve", [&] { return t.ConvolveWindow(); }},
      {kCmdCalibrationKernel, "calibration_kernel", [&] { return t.SmoothKernelWindow(); }},
      {kCmdColorCalibration, "color_calibration", [&] { return t.ColorCalibrationWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.dlg->SendCommand(c.command);
    CMyDialog* window = c.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    const QPixmap shot = window->GetWidget()->grab();
    EXPECT_GT(shot.width(), 0);
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string("viewer_shots/") + c.name + ".png")));
  }
  // A second command replaces the region windows but keeps the open colour window.
  CMyDialog* colour = t.ColorCalibrationWindow();
  v.dlg->SendCommand(kCmdColorCalibration);
  EXPECT_EQ(t.ColorCalibrationWindow(), colour);
  v.dlg->SendCommand(kCmdApplyBackground);
  EXPECT_TRUE(t.ApplyBackgroundWindow()->IsWindowVisible());
}

}  // namespace
