#include "viewer/ui/marker_settings_dlg.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::string FilePath() {
  return DataFolderFile("/settings_marker_conf.dat");
}

struct Window {
  ScopedDataDir data;
  MarkerSettings viewerRecord{1, 1, 1, 1, 1, 1, 1, 1, 1};
  int redraws = 0;
  std::optional<COLORREF> colourAnswer;
  int colourAsked = 0;
  std::unique_ptr<CMarkerSettingsDlg> dlg;

  void Open() {
    dlg = std::make_unique<CMarkerSettingsDlg>(
        viewerRecord, [this] { ++redraws; }, nullptr);
    dlg->SetColorChooser([this](CWnd*) {
      ++colourAsked;
      return colourAnswer;
    });
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  // What the save timer does when it fires.
  void SaveTimerFires() {
    ASSERT_TRUE(dlg->SavePending());
    dlg->OnTimer(CMarkerSettingsDlg::kTimerSave);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
};

TEST(MarkerSettingsUiTest, TextsFitTheirControls) {
  varnu::test::ExpectTemplateTextsFit(553);
}

TEST(MarkerSettingsUiTest, OpensWithTheStoredCopyAndTheDefaults) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->Settings(), MarkerSettings{});
  EXPECT_EQ(w.viewerRecord.markerRadius, 1);  // the viewer's record waits for a change
  EXPECT_TRUE(w.dlg->StyleButton(0, kMarkerCircle).Selected());
  EXPECT_TRUE(w.dlg->StyleButton(1, kMarkerDiamond).Selected());
  EXPECT_FALSE(w.dlg->StyleButton(1, kMarkerCircle).Selected());
  EXPECT_EQ(w.dlg->Swatch(0).Color(), 0xFF80u);
  EXPECT_EQ(w.dlg->Swatch(1).Color(), 0xEC9FFu);
  EXPECT_EQ(w.dlg->Swatch(2).Color(), 0x1DE6B5u);
  EXPECT_EQ(w.dlg->GetCheckedRadioButton(1637, 1639), 1638);
  EXPECT_EQ(w.dlg->GetCheckedRadioButton(1640, 1642), 1641);
  EXPECT_EQ(w.dlg->Item<CSliderCtrl>(1105)->GetPos(), 7);
  EXPECT_EQ(w.dlg->Item<CSliderCtrl>(1106)->GetRangeMax(), 3);
  EXPECT_FALSE(w.dlg->SavePending());
  EXPECT_FALSE(FileExists(FilePath()));
}

TEST(MarkerSettingsUiTest, AStyleClickReachesTheViewerAtOnceAndTheFileLater) {
  Window w;
  std::vector<unsigned char> wrongTag(40, 0);
  Put<std::int32_t>(wrongTag, 0, 0x20000);
  WriteFileBytes(FilePath(), wrongTag);
  w.Open();
  w.dlg->StyleButton(1, kMarkerTicks).OnLButtonDown(0, {5, 5});
  EXPECT_EQ(w.viewerRecord.marker2Style, kMarkerTicks);
  EXPECT_EQ(w.viewerRecord.marker1Style, kMarkerCircle);
  EXPECT_EQ(w.viewerRecord.markerRadius, 7);  // the whole copy
  EXPECT_EQ(w.redraws, 1);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(w.dlg->StyleButton(1, s).Selected(), s == kMarkerTicks) << s;
    EXPECT_EQ(w.dlg->StyleButton(0, s).Selected(), s == kMarkerCircle) << s;
  }
  EXPECT_EQ(ReadFileBytes(FilePath()), wrongTag);
  w.SaveTimerFires();
  EXPECT_FALSE(w.dlg->SavePending());
  MarkerSettings stored;
  ASSERT_TRUE(ReadMarkerSettings(stored));
  EXPECT_EQ(stored, w.dlg->Settings());

  w.dlg->StyleButton(0, kMarkerSquare).OnLButtonDown(0, {5, 5});  // a swatch does nothing
  w.dlg->Swatch(0).OnLButtonDown(0, {5, 5});
  EXPECT_EQ(w.viewerRecord.marker1Style, kMarkerSquare);
  EXPECT_EQ(w.redraws, 2);
}

TEST(MarkerSettingsUiTest, SliderMovesRedrawEachTimeAndSaveOnce) {
  Window w;
  w.Open();
  CWnd* radius = w.dlg->GetDlgItem(1105);
  CWnd* size = w.dlg->GetDlgItem(1106);
  for (int position : {8, 12, 30}) w.dlg->OnHScroll(TB_THUMBTRACK, position, radius);
  w.dlg->OnHScroll(TB_THUMBTRACK, 2, size);
  EXPECT_EQ(w.redraws, 4);
  EXPECT_EQ(w.viewerRecord.markerRadius, 30);
  EXPECT_EQ(w.viewerRecord.markerThickness, 2);
  EXPECT_FALSE(FileExists(FilePath()));
  w.SaveTimerFires();
  MarkerSettings stored;
  ASSERT_TRUE(ReadMarkerSettings(stored));
  EXPECT_EQ(stored.markerRadius, 30);

  static_cast<CMySliderCtrl*>(radius)->OnLButtonDblClk(0, {1, 1});
  static_cast<CMySliderCtrl*>(size)->OnLButtonDblClk(0, {1, 1});
  EXPECT_EQ(w.viewerRecord.markerRadius, 7);
  EXPECT_EQ(w.viewerRecord.markerThickness, 0);
  EXPECT_EQ(w.dlg->Item<CSliderCtrl>(1105)->GetPos(), 7);
}

TEST(MarkerSettingsUiTest, ColoursRadiosAndDefaults) {
  Window w;
  w.Open();
  w.dlg->SendCommand(1131);  // cancelled
  EXPECT_EQ(w.colourAsked, 1);
  EXPECT_EQ(w.redraws, 0);
  EXPECT_FALSE(w.dlg->SavePending());

  w.colourAnswer = 0x123456;
  w.dlg->SendCommand(1136);
  EXPECT_EQ(w.viewerRecord.lineColor, 0x123456);
  EXPECT_EQ(w.viewerRecord.marker2Color, 0xEC9FF);
  EXPECT_EQ(w.dlg->Swatch(2).Color(), 0x123456u);

  w.dlg->SendCommand(1639);
  w.dlg->SendCommand(1640);
  EXPECT_EQ(w.viewerRecord.markerVisibility, 2);
  EXPECT_EQ(w.viewerRecord.lineMode, 0);
  EXPECT_EQ(w.redraws, 3);

  w.dlg->SendCommand(1643);
  EXPECT_EQ(w.viewerRecord, MarkerSettings{});
  EXPECT_EQ(w.dlg->GetCheckedRadioButton(1637, 1639), 1638);
  EXPECT_EQ(w.dlg->Swatch(2).Color(), 0x1DE6B5u);
}

}  // namespace
