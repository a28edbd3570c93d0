#include "tracker/ui/min_threshold_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "imagemodel/img_frame_test_set.h"
#include "platform/ui/controls.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

namespace {

using namespace platform::ui;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

int CheckedPreset(CDialog& dlg) {
  const int ids[] = {1465, 1647, 1648};
  for (int i = 0; i < 3; ++i)
    if (dlg.IsDlgButtonChecked(ids[i]) == BST_CHECKED) return i;
  return -1;
}

TEST(MinThresholdUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(146);
}

TEST(MinThresholdUiTest, SliderAndPresetsMoveTheSensitivityAndThreshold) {
  ScopedDataDir data;
  FrameOnTestSet set(5, 64, 64, [](int f, int x, int y) {
    return static_cast<std::uint16_t>(1000 + ((x * 7 + y * 13 + f * 29) % 61) - 30);
  });
  CMinThresholdDlg dlg(nullptr, &set.frame);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetWindowText(), "Detection Sensitivity Threshold");
  auto* slider = dlg.Item<CSliderCtrl>(1105);
  EXPECT_EQ(slider->GetPos(), 50);
  EXPECT_EQ(dlg.GetDlgItemText(1106), "Sensitivity: 50%");
  EXPECT_EQ(CheckedPreset(dlg), 1);
  EXPECT_GT(dlg.Histogram().counts[0], 0);
  EXPECT_EQ(dlg.Settings().MinThreshold, PickMinThreshold(50, dlg.Histogram().counts));
  dlg.ShowWindow(SW_SHOW);
  dlg.GetWidget()->grab().save(QString::fromStdString(varnu::test::BinDir() + "/screenshots/min_threshold_dlg.png"));

  struct Case {
    int position, sensitivity, preset;
  } cases[] = {{24, 76, 0}, {25, 75, 1}, {75, 25, 2}, {100, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    slider->SetPos(c.position);
    dlg.OnHScroll(TB_THUMBTRACK, c.position, slider);
    EXPECT_EQ(dlg.Settings().Sensitivity, c.sensitivity);
    EXPECT_EQ(CheckedPreset(dlg), c.preset);
    EXPECT_EQ(dlg.Settings().MinThreshold, PickMinThreshold(c.sensitivity, dlg.Histogram().counts));
  }
  struct Preset {
    int radio, sensitivity, position;
  } presets[] = {{1465, 80, 20}, {1648, 0, 100}, {1647, 50, 50}};
  for (const Preset& p : presets) {
    dlg.SendCommand(p.radio);
    EXPECT_EQ(dlg.Settings().Sensitivity, p.sensitivity);
    EXPECT_EQ(slider->GetPos(), p.position);
  }
  dlg.SendCommand(1648);
  QTest::mouseDClick(slider->GetWidget(), Qt::LeftButton);  // the slider's reset
  EXPECT_EQ(dlg.Settings().Sensitivity, 50);
  EXPECT_EQ(dlg.GetDlgItemText(1106), "Sensitivity: 50%");
}

TEST(MinThresholdUiTest, OkStoresTheChoiceAndOtherClosesCancel) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveMinThresholdSettings({140, 0, 0}));  // out of range: shown as 100
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = dynamic_cast<CMinThresholdDlg*>(CWnd::FromWidget(w))) {
        EXPECT_EQ(dlg->Settings().Sensitivity, 100);
        dlg->SendCommand(1465);
        dlg->OnCancel();
      }
  });
  EXPECT_FALSE(RunMinThresholdDialog(nullptr, nullptr));
  ASSERT_TRUE(SaveMinThresholdSettings({90, 0, 0}));
  auto run = [](int command) {
    CMinThresholdDlg dlg(nullptr, nullptr);
    QTimer::singleShot(0, [&] {
      if (command)
        dlg.SendCommand(command);
      else
        dlg.OnCancel();
    });
    return dlg.DoModal();
  };
  EXPECT_EQ(run(0), IDCANCEL);
  MinThresholdSettings s;
  ASSERT_TRUE(LoadMinThresholdSettings(s));
  EXPECT_EQ(s.MinThreshold, 0);
  EXPECT_EQ(run(1002), IDOK);
  ASSERT_TRUE(LoadMinThresholdSettings(s));
  EXPECT_EQ(s.Sensitivity, 90);
  EXPECT_EQ(s.Preset, 0);
  // An empty histogram: every counter equally far, the first counter plus the term.
  EXPECT_EQ(s.MinThreshold, PickMinThreshold(90, std::vector<std::int32_t>(200, 0)));
  EXPECT_EQ(ReadFileBytes(data.path() / "settings_min_threshold.dat").size(), 76u);
}

TEST(MinThresholdUiTest, ChartMarksTheThresholdAndScalesTheBars) {
  ExcessHistogram h;
  h.counts.assign(200, 0);
  h.counts[0] = 1000;
  h.counts[1] = 500;
  h.background = 1000;
  const QImage chart = RenderMinThresholdChart(h, 60);
  ASSERT_EQ(chart.size(), QSize(400, 200));
  EXPECT_EQ(chart.pixelColor(121, 100), QColor(Qt::red));       // bar 60, 2 px wide
  EXPECT_EQ(chart.pixelColor(3, 199 - 90), QColor(Qt::black));  // bar 1 at half height
  EXPECT_EQ(chart.pixelColor(3, 199 - 110), QColor(Qt::white));
  EXPECT_EQ(chart.pixelColor(0, 100), QColor(Qt::black));  // frame
  EXPECT_EQ(chart.pixelColor(200, 100), QColor(Qt::white));
  EXPECT_EQ(chart.pixelColor(398, 3), QColor(Qt::black));  // read-out box
}

}  // namespace
