// The Object Profile window fed by the viewer's "View PSF..." button and the view's "View Object
// Profile" command, with the main window holding the one window; its menu and settings file.

#include "viewer/ui/object_profile_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/ui/menu.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

constexpr int kSide = 64;
constexpr double kStarX = 31.3, kStarY = 29.6, kStarSigma = 1.5;  // pixel indices

// Two frames of one Gaussian star on a flat sky.
std::vector<std::uint16_t> StarFrames() {
  std::vector<std::uint16_t> pixels(2 * kSide * kSide);
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double r2 = (x - kStarX) * (x - kStarX) + (y - kStarY) * (y - kStarY);
        pixels[static_cast<std::size_t>((f * kSide + y) * kSide + x)] = static_cast<std::uint16_t>(
            1000 + 12000 * std::exp(-r2 / (2 * kStarSigma * kStarSigma)));
      }
  return pixels;
}

struct ProgramWithViewer {
  varnu::test::LoadedSet set{StarFrames(), kSide};
  Program program;
  CImgViewerDlg* viewer = nullptr;
  ProgramWithViewer() {
    program.main.runFrames = std::move(set.main.runFrames);
    viewer = program.window.OpenImageViewer();
    viewer->SetCentre(31, 30);
  }
  ~ProgramWithViewer() {
    program.window.CloseImageViewer();
    program.main.runFrames.clear();
  }
  CObjectProfileDlg* Profile() { return program.window.ObjectProfile(); }
};

std::vector<std::pair<std::string, std::string>> Rows(CMyListCtrlReg& list) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < list.GetItemCount(); ++i)
    rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
  return rows;
}

bool PlotShows(const QImage& plot, QRgb colour) {
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x)
      if ((plot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

TEST(ObjectProfileDlgUiTest, ViewPsfListsTheStarAtTheCentre) {
  ProgramWithViewer p;
  ASSERT_NE(p.viewer, nullptr);
  ASSERT_EQ(p.Profile(), nullptr);
  p.viewer->SendCommand(kViewPsfButton);
  CObjectProfileDlg* w = p.Profile();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowText(), "Object Profile");
  EXPECT_EQ(w->GetPlacementVersion(), 0x20000);

  const auto rows = Rows(w->List());
  const std::vector<std::string> keys = {"SNR",       "Flux",      "C",       "FWHM",
                                         "Peak_ADU",  "Median",    "Average", "Std_Dev",
                                         "Noise_Max", "Noise_Min", "X",       "Y"};
  ASSERT_EQ(rows.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(rows[i].first, keys[i]);
  // No plate solution: no FWHM in arcseconds, but the width in pixels.
  EXPECT_EQ(rows[3].second, "<no WCS>");
  EXPECT_NEAR(std::stod(rows[2].second), kStarSigma, 0.1);
  EXPECT_EQ(rows[2].second, PrintfText("%.3f", w->Profile().sigma));
  EXPECT_NEAR(std::stod(rows[10].second), kStarX + 0.5, 0.1);  // centroids count from 0.5
  EXPECT_NEAR(std::stod(rows[11].second), kStarY + 0.5, 0.1);
  const std::vector<std::uint16_t> frames = StarFrames();
  EXPECT_EQ(rows[4].second, std::to_string(*std::max_element(frames.begin(), frames.end())));
  EXPECT_EQ(rows[5].second, "1000");
  EXPECT_TRUE(PlotShows(w->Plot(), qRgb(255, 255, 255)));  // pixels
  EXPECT_TRUE(PlotShows(w->Plot(), qRgb(255, 0, 0)));      // the Gaussian
  EXPECT_FALSE(PlotShows(w->Plot(), qRgb(0, 255, 0)));     // no apertures

  // The view's command shows the same window again.
  p.viewer->View().OnCommand(kCmdViewObjectProfile, 0);
  EXPECT_EQ(p.Profile(), w);
  w->SendCommand(CObjectProfileDlg::kCmdApertures);
  p.viewer->SendCommand(kViewPsfButton);
  EXPECT_TRUE(PlotShows(w->Plot(), qRgb(0, 255, 0)));
  varnu::test::ExpectTemplateTextsFit(kObjectProfileTemplate);
}

TEST(ObjectProfileDlgUiTest, StoredZoomZeroChecksZoom2xAndMenuChangesAreSaved) {
  ProgramWithViewer p;
  ObjectProfileSettings stored;
  stored.profileZoom = 0;
  WriteFileAtomic(DataFolderFile(kObjectProfileSettingsFile), EncodeObjectProfileSettings(stored));
  CObjectProfileDlg* w = p.program.window.OpenObjectProfile();
  ASSERT_NE(w, nullptr);
  CMenu& menu = *w->GetMenu();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(menu.IsMenuItemChecked(CObjectProfileDlg::kCmdZoom1x + i), i == 1) << i;
  EXPECT_TRUE(menu.IsMenuItemChecked(CObjectProfileDlg::kCmdManual));
  EXPECT_FALSE(w->RefreshTimerRunning());

  w->SendCommand(CObjectProfileDlg::kCmdManual + 2);  // "Auto: 200 ms"
  EXPECT_TRUE(w->RefreshTimerRunning());
  EXPECT_TRUE(menu.IsMenuItemChecked(CObjectProfileDlg::kCmdManual + 2));
  EXPECT_FALSE(menu.IsMenuItemChecked(CObjectProfileDlg::kCmdManual));
  w->SendCommand(CObjectProfileDlg::kCmdZoom1x + 2);
  ObjectProfileSettings read;
  ASSERT_TRUE(ReadObjectProfileSettings(read));
  EXPECT_EQ(read.refreshMode, 2);
  EXPECT_EQ(read.profileZoom, 3);

  // "Manual" stops the timer and measures once: the list fills without the button.
  EXPECT_EQ(w->List().GetItemCount(), 0);
  w->SendCommand(CObjectProfileDlg::kCmdManual);
  EXPECT_FALSE(w->RefreshTimerRunning());
  EXPECT_EQ(w->List().GetItemCount(), 12);
}

}  // namespace
