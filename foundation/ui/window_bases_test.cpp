/*
 * Checks what the dialog base classes do with real windows: saving and restoring placements,
 * hidden mode, and moving or stretching controls on a resize. Each test declares its data folder
 * first, then the main window, then its dialogs. Locals are destroyed in reverse order, so a
 * dialog that saves its placement on destruction still finds the other two. The small dialog
 * classes share one template and differ in their base class and in the controls they register.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/resizing_dialog.h"
#include "foundation/window_placement_file.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

// The template behind every dialog in these tests. Its window is 400 by 300, and the expected
// sizes and positions below depend on that.
constexpr int kHarness = 9000;

class ToolDlg : public CMyDialog {
 public:
  explicit ToolDlg(CWnd* parent = nullptr, int version = kPlacementVersion)
      : CMyDialog(version, kHarness, parent) {}
};

// The template number is padded to five digits, so 9000 becomes wnd_09000.dat.
std::filesystem::path PlacementFile(const ScopedDataDir& data) {
  return data.path() / "window_pos" / "wnd_09000.dat";
}

TEST(WindowPlacementUiTest, SavedFileHoldsTheRecordBetweenMagicAndTrailer) {
  ScopedDataDir data;
  CSkyloomDlg main;
  ToolDlg tool;
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  tool.MoveWindow(40, 50, 420, 330);
  tool.StorePlacement();
  auto bytes = varnu::test::ReadFileBytes(PlacementFile(data));
  // Magic (4 bytes), version word (4), record (44) and trailer (4) make 56.
  ASSERT_EQ(bytes.size(), 56u);
  auto p = ReadWindowPlacementFile(PlacementFile(data).string(), kPlacementVersion);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->showCmd, SW_SHOW);
  EXPECT_EQ(p->length, 44);
  // The record holds edges, not sizes: 40 + 420 = 460 on the right and 50 + 330 = 380 at the
  // bottom.
  EXPECT_EQ(p->normalPosition, (PlacementRect{40, 50, 460, 380}));
  // The words are stored with the low byte first. Both constants are below 2^24, so three bytes
  // hold their whole value. The trailer starts at 8 + 44 = 52.
  EXPECT_EQ(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16), 7337723);
  EXPECT_EQ(bytes[52] | (bytes[53] << 8) | (bytes[54] << 16), 3299859);
}

TEST(WindowPlacementUiTest, RestoringTakesOnlyARectangleAtLeastTheTemplateSize) {
  struct Case {
    int width, height;
    bool applied;
  };
  // The template's own size is the smallest that is accepted; one pixel less in either direction
  // rejects the whole rectangle, its position included.
  const Case cases[] = {{400, 300, true}, {500, 350, true}, {399, 300, false}, {400, 299, false}};
  for (const Case& c : cases) {
    ScopedDataDir data;
    CSkyloomDlg main;
    WindowPlacement saved;
    saved.normalPosition = PlacementRect{70, 80, 70 + c.width, 80 + c.height};
    // The file has to exist before Create, because the saved placement is applied while the window
    // is being created.
    ASSERT_TRUE(WriteWindowPlacementFile(WindowPlacementFilePath(kHarness, "", true), saved,
                                         kPlacementVersion));
    ToolDlg tool;
    ASSERT_TRUE(tool.Create());
    Rect r = tool.GetWindowRect();
    EXPECT_EQ(r.left == 70 && r.Width() == c.width, c.applied) << c.width << "x" << c.height;
    EXPECT_EQ(tool.IsWindowVisible(), c.applied);  // a restored placement shows the window
  }
}

TEST(WindowPlacementUiTest, ANewVersionWordIgnoresTheOldFileAndOverwritesIt) {
  ScopedDataDir data;
  CSkyloomDlg main;
  WindowPlacement saved;
  saved.normalPosition = PlacementRect{70, 80, 600, 600};
  // The file is intact but carries another version word than the 0x20003 used below, so reading it
  // yields nothing and the left edge of 70 must not appear.
  WriteWindowPlacementFile(WindowPlacementFilePath(kHarness, "", true), saved, 0x1ffff);
  {
    ToolDlg tool(nullptr, 0x20003);
    ASSERT_TRUE(tool.Create());
    EXPECT_NE(tool.GetWindowRect().left, 70);
    tool.ShowWindow(SW_SHOW);
  }
  EXPECT_TRUE(ReadWindowPlacementFile(PlacementFile(data).string(), 0x20003));
}

TEST(WindowPlacementUiTest, EachObjectSavesOnceWhenItGoes) {
  ScopedDataDir data;
  CSkyloomDlg main;
  // The file is removed after each round, so the second round passes only if the second object
  // writes a file of its own.
  for (int round = 0; round < 2; ++round) {
    {
      ToolDlg tool;
      ASSERT_TRUE(tool.Create());
      tool.ShowWindow(SW_SHOW);
      EXPECT_EQ(main.OpenDialogList.size(), 1u);
    }
    EXPECT_TRUE(main.OpenDialogList.empty());
    ASSERT_TRUE(std::filesystem::exists(PlacementFile(data))) << round;
    std::filesystem::remove(PlacementFile(data));
  }
  {
    // Create is not called, so the object goes without a window and must leave no file behind.
    ToolDlg modal;  // a modal window is never listed and keeps no file
    EXPECT_FALSE(modal.IsCreated());
  }
  EXPECT_FALSE(std::filesystem::exists(PlacementFile(data)));
}

TEST(HiddenModeUiTest, WindowsShowOffScreenWithoutActivationAndSaveNothing) {
  ScopedDataDir data;
  CSkyloomDlg main;
  // This has to be set before the dialog is created and shown, since it is what switches to the
  // off-screen behaviour.
  main.interactive = false;
  {
    ToolDlg tool;
    ASSERT_TRUE(tool.Create());
    tool.MoveWindow(10, 20, 400, 300);
    tool.ShowWindow(SW_SHOW);
    EXPECT_TRUE(tool.IsWindowVisible());
    // The window counts as visible and keeps its width, but its position is replaced by one far
    // outside the screen. The position asked for is not lost: after hiding, the left edge reads 10
    // again.
    EXPECT_EQ(tool.GetWindowRect().left, -32000);
    EXPECT_EQ(tool.GetWindowRect().top, -32000);
    EXPECT_EQ(tool.GetWindowRect().Width(), 400);
    EXPECT_FALSE(tool.GetWidget()->isActiveWindow());
    tool.MoveWindow(10, 20, 400, 300);
    tool.ShowWindow(SW_HIDE);
    EXPECT_FALSE(tool.IsWindowVisible());
    EXPECT_EQ(tool.GetWindowRect().left, 10);
    // Even an explicit request to store writes nothing in this mode; the folder itself must not
    // appear.
    tool.StorePlacement();
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "window_pos"));
}

TEST(WindowPlacementUiTest, AWindowBelowTheWorkAreaIsCutBackToIt) {
  ScopedDataDir data;
  CSkyloomDlg main;
  ToolDlg tool;
  ASSERT_TRUE(tool.Create());
  tool.ShowWindow(SW_SHOW);
  Rect work = tool.GetMonitorWorkArea();
  // The window would reach 200 pixels past the work area (400 high, starting 200 above its
  // bottom). Its height is reduced, while left edge and width stay as requested.
  tool.MoveWindow(30, work.bottom - 200, 450, 400);
  Rect r = tool.GetWindowRect();
  EXPECT_EQ(tool.ManagedFrameRect().bottom, work.bottom);  // the frame's border counts
  EXPECT_LT(r.bottom, work.bottom + 1);
  EXPECT_EQ(r.Width(), 450);
  EXPECT_EQ(r.left, 30);
}

class AnchoredDlg : public CBaseDialog {
 public:
  AnchoredDlg() : CBaseDialog(kPlacementVersion, kHarness, nullptr) {}
  bool OnInitDialog() override {
    CBaseDialog::OnInitDialog();
    // The four numbers are the percentages of the window's growth added to left, top, width and
    // height. With 100 more in width and 60 in height, control 17 grows by 100 and 60, control 12
    // moves by 100 and 60, and control 18 moves right by 50.
    AddAnchor(17, 0, 0, 100, 100);
    AddAnchor(12, 100, 100, 0, 0);
    AddAnchor(18, 50, 0, 0, 0);
    return true;
  }
};

TEST(ResizableWindowsUiTest, AnchorsMoveAndGrowByTheirPercentages) {
  ScopedDataDir data;
  CSkyloomDlg main;
  AnchoredDlg dlg;
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  Rect list0 = dlg.GetDlgItem(17)->GetWindowRect();
  Rect button0 = dlg.GetDlgItem(12)->GetWindowRect();
  Rect bar0 = dlg.GetDlgItem(18)->GetWindowRect();
  Rect w = dlg.GetWindowRect();
  dlg.MoveWindow(w.left, w.top, w.Width() + 100, w.Height() + 60);
  Rect list = dlg.GetDlgItem(17)->GetWindowRect();
  EXPECT_EQ(list.Width(), list0.Width() + 100);
  EXPECT_EQ(list.Height(), list0.Height() + 60);
  Rect button = dlg.GetDlgItem(12)->GetWindowRect();
  EXPECT_EQ(button.left, button0.left + 100);
  EXPECT_EQ(button.top, button0.top + 60);
  EXPECT_EQ(button.Width(), button0.Width());
  EXPECT_EQ(dlg.GetDlgItem(18)->GetWindowRect().left, bar0.left + 50);
  EXPECT_EQ(dlg.LastLayoutBatchSize(), 4);  // three anchors and the grip, one batch
  dlg.MoveWindow(w.left, w.top, w.Width() - 50, w.Height() - 50);
  EXPECT_EQ(dlg.GetWindowRect().Width(), w.Width());  // never below the initial size
  EXPECT_EQ(dlg.GetWindowRect().Height(), w.Height());
}

class ModesDlg : public CResizingDialog {
 public:
  ModesDlg(bool registerControls, bool verticalResize)
      : CResizingDialog(kPlacementVersion, kHarness, nullptr), register_(registerControls) {
    verticalResize_ = verticalResize;
  }
  bool OnInitDialog() override {
    CResizingDialog::OnInitDialog();
    if (register_) {
      AddControl(12, kProportional, kKeep, false);
      AddControl(17, kStretch, kStretch, false);
      AddControl(18, kMove, kMove, false);
    }
    return true;
  }

 private:
  bool register_;
};

TEST(ResizableWindowsUiTest, ControlModesStretchMoveAndKeepProportion) {
  ScopedDataDir data;
  CSkyloomDlg main;
  ModesDlg dlg(true, true);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  // The grip is created from the event queue, so without this call SizeGrip would still be null.
  QApplication::processEvents();  // the grip comes after initialisation
  ASSERT_NE(dlg.SizeGrip(), nullptr);
  // Button 12 starts at left 230 in a client 400 wide: ratio 230 / 170.
  Rect w = dlg.GetWindowRect();
  dlg.MoveWindow(w.left, w.top, 800, 340);
  // In exact arithmetic this is 800 * 230 / 400 = 460. The cast truncates, so a result a hair
  // below 460 would give 459; the expected value therefore follows the ratio formula step by step.
  EXPECT_EQ(dlg.GetDlgItem(12)->GetWindowRect().left,
            static_cast<int>(800 * (230.0 / 170) / (230.0 / 170 + 1)));
  EXPECT_EQ(dlg.GetDlgItem(17)->GetWindowRect().Width(), 300 + 400);
  EXPECT_EQ(dlg.GetDlgItem(18)->GetWindowRect().left, 10 + 400);
  EXPECT_EQ(dlg.GetDlgItem(18)->GetWindowRect().top, 220 + 40);
  dlg.ShowWindow(SW_SHOWMAXIMIZED);
  // The grip follows the window state through queued events, so they are processed before each
  // look at its visibility.
  QApplication::processEvents();
  EXPECT_FALSE(dlg.SizeGrip()->IsWindowVisible());
  dlg.ShowWindow(SW_RESTORE);
  QApplication::processEvents();
  EXPECT_TRUE(dlg.SizeGrip()->IsWindowVisible());
}

TEST(ResizableWindowsUiTest, FixedHeightAndNoControlsMoveNothing) {
  ScopedDataDir data;
  CSkyloomDlg main;
  // Without vertical resizing the height stays fixed while the width still takes the 80 extra
  // pixels. With no control registered, the grip is not moved either.
  ModesDlg dlg(false, false);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  Rect w = dlg.GetWindowRect();
  Rect grip0 = dlg.SizeGrip()->GetWindowRect();
  dlg.MoveWindow(w.left, w.top, w.Width() + 80, w.Height() + 80);
  EXPECT_EQ(dlg.GetWindowRect().Height(), w.Height());
  EXPECT_EQ(dlg.GetWindowRect().Width(), w.Width() + 80);
  EXPECT_EQ(dlg.SizeGrip()->GetWindowRect(), grip0);
}

}  // namespace
