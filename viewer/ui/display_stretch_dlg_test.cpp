// The Display Stretch window: its sliders' values and derived levels, the check box, the preset
// file, and the viewer's picture while the window is open.

#include "viewer/ui/display_stretch_dlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/binary_io.h"
#include "viewer/ui/img_viewer_display_tools.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_program_fixture.h"

namespace {

using namespace platform::ui;

constexpr int kMin = 1105, kMax = 1106, kAdd = 1107;
constexpr int kHyperbolic = 1867, kSavePreset = 1042, kLoadPreset = 1479;

// An id that is neither Min nor Max gets the label of Add.
int LabelOf(int slider) {
  return slider == kMin ? 1365 : slider == kMax ? 1366 : 1611;
}

// An open window on its own data folder, with its redraws counted. The member order matters: the
// folder and the counter are made before the dialog and outlive it, so its callback always has a
// live counter.
struct StretchWindow {
  varnu::test::ScopedDataDir data;
  int redraws = 0;
  CDisplayStretchDlg dlg{[this] { ++redraws; }, nullptr};

  StretchWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  CSliderCtrl& Slider(int id) { return *dlg.Item<CSliderCtrl>(id); }
  // SetPos alone notifies nobody, so the handler is called by hand, as a drag would do. The redraw
  // counts in the tests rely on this giving one call per scroll.
  void Scroll(int id, int position) {
    Slider(id).SetPos(position);
    dlg.OnHScroll(TB_THUMBTRACK, position, &Slider(id));
  }
  std::string Label(int slider) const { return dlg.GetDlgItemText(LabelOf(slider)); }
  std::filesystem::path PresetFile() const { return data.path() / "settings_display_stretch.dat"; }
};

TEST(DisplayStretchUiTest, OpensNeutralWithTheStretchOn) {
  StretchWindow w;
  EXPECT_EQ(w.dlg.Settings(), DisplayStretchSettings{});
  for (int id : {kMin, kMax, kAdd}) EXPECT_EQ(w.Slider(id).GetPos(), 1000) << id;
  EXPECT_EQ(w.Label(kMin), "1.000");
  EXPECT_EQ(w.Label(kMax), "1.000");
  EXPECT_EQ(w.Label(kAdd), "0.000");
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(kHyperbolic), BST_CHECKED);
  ASSERT_TRUE(w.dlg.Stretch().has_value());
  // White is the sixth power of Max times 10000, so 1.0 gives 10000. Beta is the fifth power of
  // Add plus 5, times 100: for 0.0 that is 3125 x 100 = 312500.
  EXPECT_DOUBLE_EQ(w.dlg.stretchWhite(), 10000.0);
  EXPECT_DOUBLE_EQ(w.dlg.stretchBeta(), 312500.0);
  EXPECT_DOUBLE_EQ(w.dlg.stretchAsinhBeta(), std::asinh(312500.0));
}

TEST(DisplayStretchUiTest, SlidersSetTheValuesAndDerivedLevels) {
  struct Case {
    int slider, position;
    const char* label;
    double white, beta, blackFactor;
  };
  // Each case moves one slider of a new window, so the other levels must stay neutral. Max at 2.0
  // gives 64 x 10000 = 640000. Add at -5 gives beta 0, at 1 it gives 6^5 x 100, and at 5 it gives
  // 10^5 x 100 = 1e7. Min touches neither white nor beta, only the black factor.
  const Case cases[] = {
      {kAdd, 0, "-5.000", 10000.0, 0.0, 1.0},
      {kAdd, 2000, "5.000", 10000.0, 1e7, 1.0},
      {kAdd, 1200, "1.000", 10000.0, std::pow(6.0, 5.0) * 100.0, 1.0},
      {kMax, 2000, "2.000", 640000.0, 312500.0, 1.0},
      {kMax, 1000, "1.000", 10000.0, 312500.0, 1.0},
      {kMax, 0, "0.000", 0.0, 312500.0, 1.0},
      {kMin, 250, "0.250", 10000.0, 312500.0, 0.25},
  };
  for (const Case& c : cases) {
    StretchWindow w;
    w.Scroll(c.slider, c.position);
    EXPECT_EQ(w.Label(c.slider), c.label) << c.slider << " " << c.position;
    EXPECT_DOUBLE_EQ(w.dlg.stretchWhite(), c.white) << c.slider << " " << c.position;
    // The tolerance scales with beta, so where beta is 0 the match must be exact.
    EXPECT_NEAR(w.dlg.stretchBeta(), c.beta, 1e-6 * c.beta) << c.slider << " " << c.position;
    ASSERT_TRUE(w.dlg.Stretch().has_value());
    EXPECT_DOUBLE_EQ(w.dlg.Stretch()->blackFactor, c.blackFactor);
    EXPECT_EQ(w.redraws, 1);
  }
}

TEST(DisplayStretchUiTest, NoStrengthStretchesLinearlyFromBlackToWhite) {
  StretchWindow w;
  // Position 0 is strength -5, where beta is 0 and the curve becomes a straight line. Level 5300
  // lies halfway from 600 to 10000 and gives 127.5; 12000 gives about 309, so values above white
  // are not cut at 255 here.
  w.Scroll(kAdd, 0);
  const std::optional<DisplayStretch> stretch = w.dlg.Stretch();
  ASSERT_TRUE(stretch.has_value());
  // Levels 1000 +- 4 x 100: black 600, white 10000.
  for (double v : {600.0, 5300.0, 10000.0, 12000.0})
    EXPECT_NEAR(*ApplyDisplayStretch(v, 1000.0, 100.0, stretch), (v - 600.0) / 9400.0 * 255.0, 1e-9)
        << v;
}

TEST(DisplayStretchUiTest, DoubleClickResetsOneSliderAndTheBoxSwitchesTheStretch) {
  StretchWindow w;
  w.Scroll(kAdd, 300);
  w.Scroll(kMin, 1500);
  w.dlg.ResetSlider(kAdd);
  EXPECT_EQ(w.Slider(kAdd).GetPos(), 1000);
  EXPECT_EQ(w.Label(kAdd), "0.000");
  EXPECT_DOUBLE_EQ(w.dlg.stretchBeta(), 312500.0);
  // Min keeps its moved value, which shows that the reset touches one slider only.
  EXPECT_EQ(w.Label(kMin), "1.500");
  // Two scrolls and one reset, with one redraw each.
  EXPECT_EQ(w.redraws, 3);

  w.dlg.SendCommand(kHyperbolic);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(kHyperbolic), BST_UNCHECKED);
  EXPECT_FALSE(w.dlg.Stretch().has_value());
  EXPECT_EQ(w.redraws, 4);
  w.dlg.SendCommand(kHyperbolic);
  EXPECT_TRUE(w.dlg.Stretch().has_value());
}

TEST(DisplayStretchUiTest, PresetRoundTripsAndOtherVersionsLeaveTheDefaults) {
  StretchWindow w;
  w.Scroll(kMin, 500);
  w.Scroll(kMax, 1500);
  w.Scroll(kAdd, 1600);
  // The switch is turned off before saving, so that loading has to bring back a value other than
  // its default.
  w.dlg.SendCommand(kHyperbolic);
  w.dlg.SendCommand(kSavePreset);
  const auto bytes = ReadWholeFile(w.PresetFile().string(), 1000);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 92u);
  EXPECT_EQ(ByteReader(*bytes).Int32(), 0x1ffff);

  // A second window on the same data folder, with an empty redraw callback. It opens at the
  // defaults, which shows that a preset is read only on request.
  CDisplayStretchDlg fresh{{}, nullptr};
  ASSERT_TRUE(fresh.Create());
  EXPECT_EQ(fresh.Settings(), DisplayStretchSettings{});
  fresh.SendCommand(kLoadPreset);
  EXPECT_EQ(fresh.Settings(), w.dlg.Settings());
  EXPECT_EQ(fresh.Item<CSliderCtrl>(kMax)->GetPos(), 1500);
  // Position 1600 is (1600 - 1000) / 200 = 3 on the strength scale.
  EXPECT_EQ(fresh.GetDlgItemText(1611), "3.000");
  EXPECT_EQ(fresh.IsDlgButtonChecked(kHyperbolic), BST_UNCHECKED);
  EXPECT_DOUBLE_EQ(fresh.stretchWhite(), std::pow(1.5, 6.0) * 10000.0);

  // The same record under the version word 0x20000.
  std::vector<unsigned char> other = *bytes;
  // The word is little-endian, so its bytes go from ff ff 01 00 to 00 00 02 00 and the rest of the
  // record stays valid.
  other[2] = 0x02;
  other[0] = other[1] = 0x00;
  varnu::test::WriteFileBytes(w.PresetFile(), other);
  // The window still holds the moved sliders and the switch turned off, so reaching the defaults
  // proves that the refused file resets them all.
  w.dlg.SendCommand(kLoadPreset);
  EXPECT_EQ(w.dlg.Settings(), DisplayStretchSettings{});
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(kHyperbolic), BST_CHECKED);
  EXPECT_EQ(w.Label(kMin), "1.000");
  EXPECT_EQ(w.Label(kMax), "1.000");
  EXPECT_EQ(w.Label(kAdd), "0.000");
  EXPECT_DOUBLE_EQ(w.dlg.stretchWhite(), 10000.0);

  // Values outside the sliders' ranges come in at the nearest end, a non-number at its default.
  DisplayStretchSettings wild;
  wild.blackFactor = -3.0;
  wild.whiteControl = std::nan("");
  wild.strength = 1e300;
  // Encoding the record the regular way gives it the accepted version word, so the load gets as
  // far as checking the values.
  varnu::test::WriteFileBytes(w.PresetFile(), EncodeDisplayStretchFile(wild));
  w.dlg.SendCommand(kLoadPreset);
  EXPECT_EQ(w.dlg.Settings().blackFactor, 0.0);
  EXPECT_EQ(w.dlg.Settings().whiteControl, 1.0);
  EXPECT_EQ(w.dlg.Settings().strength, 5.0);
  EXPECT_EQ(w.Slider(kAdd).GetPos(), 2000);
  EXPECT_EQ(w.Label(kAdd), "5.000");
}

TEST(DisplayStretchUiTest, OpeningTheWindowChangesTheViewUntilItCloses) {
  varnu::test::ProgramViewer p;
  ASSERT_NE(p.viewer, nullptr);
  // The picture before the window opens is the reference for the switch and for closing.
  const std::vector<std::uint32_t> plain = p.ViewPixels();
  p.viewer->SendCommand(kCmdDisplayStretch);
  CDisplayStretchDlg* window = p.program.window.DisplayStretchWindow();
  ASSERT_NE(window, nullptr);
  const std::vector<std::uint32_t> stretched = p.ViewPixels();
  // Opening alone changes the picture, since the switch starts on.
  EXPECT_NE(stretched, plain);
  varnu::test::SaveWindowShot(*window->GetWidget(), "display_stretch");

  // Raised, not rebuilt, when open.
  window->Item<CSliderCtrl>(kAdd)->SetPos(0);
  // OnHScroll compares addresses, so it has to be given the bound slider that GetDlgItem returns.
  window->OnHScroll(TB_THUMBTRACK, 0, window->GetDlgItem(kAdd));
  EXPECT_NE(p.ViewPixels(), stretched);
  p.viewer->SendCommand(kCmdDisplayStretch);
  EXPECT_EQ(p.program.window.DisplayStretchWindow(), window);
  // The pointer alone could match a window rebuilt at the same address; the kept strength shows
  // that it is the same window.
  EXPECT_EQ(window->Settings().strength, -5.0);

  window->SendCommand(kHyperbolic);
  EXPECT_EQ(p.ViewPixels(), plain);
  // The switch goes back on before closing, so the last comparison shows that closing by itself
  // ends the stretch.
  window->SendCommand(kHyperbolic);
  window->SendCommand(IDCANCEL);
  EXPECT_EQ(p.program.window.DisplayStretchWindow(), nullptr);
  EXPECT_EQ(p.ViewPixels(), plain);
}

}  // namespace
