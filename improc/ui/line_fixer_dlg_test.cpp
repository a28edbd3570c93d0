#include "improc/ui/line_fixer_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "improc/test_sky_images.h"
#include "improc/ui/line_fixer_preview.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

constexpr int kChecks[] = {1867, 1868, 1869, 1870, 1871};
constexpr int kEdits[] = {1238, 1324, 1325};

class RecordingViewer : public LineFixerPreview {
 public:
  std::optional<PreviewFrame> frame;
  std::vector<std::vector<std::uint16_t>> shown;
  int reverts = 0;

  std::optional<PreviewFrame> ShownFrame() override { return frame; }
  void ShowZeroMotionImage(std::span<const std::uint16_t> pixels) override {
    shown.emplace_back(pixels.begin(), pixels.end());
  }
  void RevertPreview() override { ++reverts; }
};

struct OpenWindow {
  CLineFixerDlg dlg{nullptr};
  OpenWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
};

void ExpectShown(CLineFixerDlg& dlg, const LineFixerSettings& s) {
  const bool flags[] = {s.fixHorizontal, s.fixVertical, s.compareMax, s.compareMin, s.firstOrder};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(dlg.IsDlgButtonChecked(kChecks[i]), flags[i] ? BST_CHECKED : BST_UNCHECKED)
        << kChecks[i];
  EXPECT_EQ(dlg.GetDlgItemText(1238), std::to_string(s.passes));
  EXPECT_EQ(dlg.GetDlgItemText(1324), std::to_string(s.windowSize));
  EXPECT_EQ(dlg.GetDlgItemText(1325), std::to_string(s.aduOffset));
}

std::optional<LineFixerSettings> Stored(bool perObservatory) {
  const auto bytes =
      varnu::test::ReadFileBytes(GetObsDataPath(kLineFixerSettingsFile, perObservatory));
  return DecodeLineFixerSettingsFile(bytes);
}

TEST(LineFixerUiTest, OpensOnTheStoredSettingsWithThePreviewDisabled) {
  ScopedDataDir data;
  LineFixerSettings stored;
  stored.fixHorizontal = true;
  stored.firstOrder = false;
  stored.passes = 3;
  ASSERT_TRUE(SaveLineFixerSettings(false, stored));
  OpenWindow w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Line Fix");
  EXPECT_EQ(w.dlg.GetPlacementVersion(), 0x20000);
  ExpectShown(w.dlg, stored);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_UNCHECKED);
  RecordingViewer viewer;
  for (LineFixerPreview* v :
       {static_cast<LineFixerPreview*>(nullptr), static_cast<LineFixerPreview*>(&viewer)}) {
    if (v) w.dlg.EnablePreview(v);
    for (int id : {1124, 1130}) EXPECT_EQ(w.dlg.GetDlgItem(id)->IsWindowEnabled(), v != nullptr);
  }
  varnu::test::ExpectTemplateTextsFit(772);
}

TEST(LineFixerUiTest, SaveAndOkReadTheEditsAndWriteBothCopies) {
  ScopedDataDir data;
  OpenWindow w;
  for (int id : {1867, 1868, 1871}) w.dlg.SendCommand(id);
  LineFixerSettings expected;
  expected.fixHorizontal = true;
  expected.fixVertical = false;
  expected.firstOrder = false;
  ExpectShown(w.dlg, expected);
  EXPECT_FALSE(Stored(false));  // toggling writes nothing

  struct Case {
    const char* passes;
    const char* window;
    const char* offset;
    int command;
    int expectedPasses, expectedWindow, expectedOffset;
  };
  for (const Case& c :
       {Case{"3", "60", "-5", 1638, 3, 60, -5}, Case{"two", "70", "12", 1638, 0, 70, 12},
        Case{"2", "40", "8", 1002, 2, 40, 8}}) {
    SCOPED_TRACE(c.passes);
    w.dlg.SetDlgItemText(1238, c.passes);
    w.dlg.SetDlgItemText(1324, c.window);
    w.dlg.SetDlgItemText(1325, c.offset);
    w.dlg.SendCommand(c.command);
    expected.passes = c.expectedPasses;
    expected.windowSize = c.expectedWindow;
    expected.aduOffset = c.expectedOffset;
    EXPECT_EQ(w.dlg.Settings(), expected);
    EXPECT_EQ(Stored(false), expected);
    EXPECT_EQ(Stored(true), expected);
    EXPECT_EQ(w.dlg.IsWindow() && w.dlg.IsWindowVisible(), c.command == 1638);
  }
  OpenWindow again;
  ExpectShown(again.dlg, expected);
}

TEST(LineFixerUiTest, LoadDefaultsRefillsTheControlsWithoutSaving) {
  ScopedDataDir data;
  LineFixerSettings stored;
  stored.fixVertical = false;
  stored.compareMin = false;
  stored.windowSize = 80;
  ASSERT_TRUE(SaveLineFixerSettings(false, stored));
  OpenWindow w;
  w.dlg.SetDlgItemText(1325, "33");
  w.dlg.SendCommand(1479);
  ExpectShown(w.dlg, LineFixerSettings{});
  EXPECT_EQ(Stored(false), stored);
}

TEST(LineFixerUiTest, ObservatoryFlagIsStoredAtOnceAndChoosesTheFile) {
  ScopedDataDir data;
  LineFixerSettings own;
  own.passes = 4;
  ASSERT_TRUE(SaveLineFixerSettings(false, LineFixerSettings{}));
  ASSERT_TRUE(SaveLineFixerSettings(true, own));
  {
    OpenWindow w;
    ExpectShown(w.dlg, LineFixerSettings{});
    w.dlg.SendCommand(1205);
    EXPECT_EQ(ReadObsFlag(kLineFixerSettingsFile), 1);
    EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_CHECKED);
  }
  OpenWindow w;
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_CHECKED);
  ExpectShown(w.dlg, own);
  w.dlg.SendCommand(1205);
  EXPECT_EQ(ReadObsFlag(kLineFixerSettingsFile), 0);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1205), BST_UNCHECKED);
}

TEST(LineFixerUiTest, PreviewFixesTheViewersFrameWithTheSavedSettings) {
  ScopedDataDir data;
  varnu::test::SkyImage frame = varnu::test::ScatteredSky(200, 160);
  for (int y = 0; y < frame.height; ++y) frame.at(77, y) = 900;
  RecordingViewer viewer;
  OpenWindow w;
  w.dlg.EnablePreview(&viewer);
  w.dlg.SendCommand(1124);  // no frame shown: nothing to do
  EXPECT_TRUE(viewer.shown.empty());

  viewer.frame = PreviewFrame{frame.pixels, frame.width, frame.height};
  struct Case {
    const char* name;
    int toggle;
    const char* passes;
    bool fixed;
  };
  for (const Case& c : {Case{"columns", 0, "1", true}, Case{"no passes", 0, "0", false},
                        Case{"neither direction", 1868, "1", false}}) {
    SCOPED_TRACE(c.name);
    if (c.toggle) w.dlg.SendCommand(c.toggle);
    w.dlg.SetDlgItemText(1238, c.passes);
    w.dlg.SendCommand(1124);
    ASSERT_FALSE(viewer.shown.empty());
    varnu::test::SkyImage shown{frame.width, frame.height, viewer.shown.back()};
    for (int y = 0; y < frame.height; ++y) ASSERT_EQ(shown.at(76, y), frame.at(76, y));
    EXPECT_EQ(shown.at(77, 80) != 900, c.fixed);
  }
  EXPECT_EQ(viewer.frame->pixels, frame.pixels);
  w.dlg.SendCommand(1130);
  EXPECT_EQ(viewer.reverts, 1);
}

}  // namespace
