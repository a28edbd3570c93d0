#include "tracker/ui/config_tracker_adaptive_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Three steps of 60, 120 and 240 s per pixel; a limited count of 7.
AdaptiveTrackerContext Context(bool solved) {
  AdaptiveTrackerContext c;
  c.hasPlateSolution = solved;
  c.pixelScale = 2.0;
  c.medianExposure = 60.0;
  c.imageCount = 10;
  c.naxis1 = 1000;
  c.naxis2 = 1000;
  c.buildSteps = [](const AdaptiveTrackerSettings&) {
    return std::vector<MotionStepRow>{{60.0, 1, 10}, {120.0, 2, 5}, {240.0, 4, 2}};
  };
  c.countLimited = [](const AdaptiveTrackerSettings&, std::span<const MotionStepRow>) { return 7; };
  return c;
}

int RunModal(CConfigTrackerAdaptiveDlg& dlg, const std::function<void()>& steps) {
  QTimer::singleShot(0, steps);
  return dlg.DoModal();
}

// Lets timers and the refresh thread finish; a minute at most.
bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, 60000);
}

std::string CountText(CConfigTrackerAdaptiveDlg& dlg) {
  WaitFor([&] { return dlg.GetDlgItemText(1123).rfind(')') != std::string::npos; });
  return dlg.GetDlgItemText(1123);
}

void Click(CConfigTrackerAdaptiveDlg& dlg, int check, int state) {
  dlg.CheckDlgButton(check, state);
  dlg.SendCommand(check);
}

TEST(ConfigTrackerAdaptiveUiTest, TemplateTextsFit) {
  varnu::test::ExpectTemplateTextsFit(152);
}

TEST(ConfigTrackerAdaptiveUiTest, OpensWithRatesFromExposureAndListsSteps) {
  ScopedDataDir data;
  AdaptiveTrackerSettings stored;
  stored.LimitSpeed = 1;
  stored.LimitPA = 1;
  stored.Granularity = 40;
  stored.ForceGranularity = 1;
  stored.RateStart = 99;
  ASSERT_TRUE(SaveAdaptiveTrackerConfig(stored));
  CConfigTrackerAdaptiveDlg dlg(nullptr, Context(false));
  std::string count, firstRow, speed, memory, granularity;
  int limitSpeed = -1, limitPA = -1, rows = 0;
  bool minEnabled = true;
  RunModal(dlg, [&] {
    count = CountText(dlg);
    speed = dlg.GetDlgItemText(1119);
    memory = dlg.GetDlgItemText(1666);
    granularity = dlg.GetDlgItemText(1345);
    limitSpeed = dlg.IsDlgButtonChecked(1213);
    limitPA = dlg.IsDlgButtonChecked(1204);
    minEnabled = dlg.GetDlgItem(1211)->IsWindowEnabled();
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(1122));
    rows = list->GetItemCount();
    firstRow = list->GetItemText(0, 0) + "|" + list->GetItemText(0, 1) + "|" +
               list->GetItemText(0, 2) + "|" + list->GetItemText(0, 3) + "|" +
               list->GetItemText(0, 4);
    dlg.SendCommand(IDCANCEL);
  });
  EXPECT_EQ(dlg.settings.RateStart, 15.0);  // 60 s x 0.25
  EXPECT_EQ(speed, "8.000000");             // 1/15 px/s x 60 x 2"/px
  EXPECT_EQ(limitSpeed, 0);                 // no plate solution: limits off
  EXPECT_EQ(limitPA, 0);
  EXPECT_FALSE(minEnabled);
  EXPECT_EQ(granularity, "40%");
  EXPECT_EQ(memory, "Estimated memory usage = 121.01 MB");
  EXPECT_EQ(count, "Total number of motion vectors = 36 (4*X*Y)");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(firstRow, "0|60.000000|1|10|2.000000");
  EXPECT_EQ(dlg.settings.VectorCount, 36);
}

TEST(ConfigTrackerAdaptiveUiTest, LimitsNeedPlateSolution) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CConfigTrackerAdaptiveDlg dlg(nullptr, Context(false));
  int speedAfter = -1, paAfter = -1;
  RunModal(dlg, [&] {
    Click(dlg, 1213, 1);
    speedAfter = dlg.IsDlgButtonChecked(1213);
    Click(dlg, 1204, 1);
    paAfter = dlg.IsDlgButtonChecked(1204);
    dlg.SendCommand(IDCANCEL);
  });
  EXPECT_EQ(speedAfter, 0);
  EXPECT_EQ(paAfter, 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "WCS information is required in order to determine speed in arcsec/min\r\nPlease "
            "plate solve at least the first image to use this feature");
  EXPECT_EQ(boxes.boxes()[1].text,
            "WCS information is required in order to determine PA\r\nPlease plate solve at "
            "least the first image to use this feature");
  EXPECT_EQ(boxes.boxes()[1].caption, "Error");
}

TEST(ConfigTrackerAdaptiveUiTest, OkRefusesBadValuesThenSaves) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CConfigTrackerAdaptiveDlg dlg(nullptr, Context(true));
  std::vector<std::string> texts;
  const int result = RunModal(dlg, [&] {
    CountText(dlg);
    for (const char* speed : {"0", "10000000"}) {
      dlg.SetDlgItemText(1119, speed);
      dlg.SendCommand(1002);
    }
    Click(dlg, 1219, 1);
    dlg.SetDlgItemText(1119, "8");
    dlg.SetDlgItemText(1121, "0.00001");
    dlg.SendCommand(1002);
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    dlg.SetDlgItemText(1121, "0.75");
    dlg.SetDlgItemText(1123, "");
    Click(dlg, 1213, 1);
    EXPECT_EQ(CountText(dlg), "Total number of motion vectors = 7 (limits)");
    dlg.SetDlgItemText(1210, "12");
    Click(dlg, 1225, 1);
    static_cast<CComboBox*>(dlg.GetDlgItem(1226))->SetCurSel(3);
    dlg.SendCommand(1226, CBN_SELCHANGE);
    EXPECT_EQ(dlg.GetDlgItemText(1666),
              "Estimated memory usage = 121.01 MB");  // threads take little
    dlg.SendCommand(1002);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Varnu: Start value must be less than stop value",
                       "Varnu: Start value must be 0.0001 or greater",
                       "Varnu: Step must be 0.0001 or greater",
                   }));
  AdaptiveTrackerSettings saved;
  saved.Step = 9;
  LoadAdaptiveTrackerConfig(saved);
  EXPECT_EQ(saved.Step, 0.75);
  EXPECT_EQ(saved.CropPixels, 12);
  EXPECT_EQ(saved.LimitSpeed, 1);
  EXPECT_EQ(saved.Threads, 5);
  EXPECT_EQ(saved.Multithreading, 1);
  EXPECT_NEAR(saved.RateStart, 15.0, 1e-12);
}

TEST(ConfigTrackerAdaptiveUiTest, GranularityAndShiftFallBackToStandard) {
  ScopedDataDir data;
  AdaptiveTrackerSettings stored;
  stored.ForceGranularity = 1;
  stored.Granularity = 20;
  ASSERT_TRUE(SaveAdaptiveTrackerConfig(stored));
  CConfigTrackerAdaptiveDlg dlg(nullptr, Context(true));
  std::string text, step;
  RunModal(dlg, [&] {
    Click(dlg, 1207, 0);
    text = dlg.GetDlgItemText(1345);
    Click(dlg, 1219, 1);
    dlg.SetDlgItemText(1121, "2");
    Click(dlg, 1219, 0);
    step = dlg.GetDlgItemText(1121);
    dlg.SendCommand(IDCANCEL);
  });
  EXPECT_EQ(text, "67%");
  EXPECT_EQ(dlg.settings.Granularity, 67);
  EXPECT_EQ(step, "0.500000");
}

TEST(ConfigTrackerAdaptiveUiTest, DatasetEphemeris) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  AdaptiveTrackerContext context = Context(true);
  CConfigTrackerAdaptiveDlg missing(nullptr, context);
  missing.UseDatasetEphemeris(true);
  context.firstEphemeris = ImageEphemerisRate{1.0, 355.0};
  CConfigTrackerAdaptiveDlg noLast(nullptr, context);
  noLast.UseDatasetEphemeris(true);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Ephemeris has not been loaded for this dataset");
  EXPECT_EQ(boxes.boxes()[1].text, "Error retrieving ephemeris for last image");
  EXPECT_EQ(noLast.settings.LimitPA, 0);

  context.lastEphemeris = ImageEphemerisRate{2.0, 5.0};
  CConfigTrackerAdaptiveDlg dlg(nullptr, context);
  std::string paMin, paMax, speed;
  RunModal(dlg, [&] {
    dlg.SendCommand(1465);
    paMin = dlg.GetDlgItemText(1205);
    paMax = dlg.GetDlgItemText(1206);
    speed = dlg.GetDlgItemText(1119);
    dlg.SendCommand(IDCANCEL);
  });
  EXPECT_EQ(paMin, "345.0");
  EXPECT_EQ(paMax, "015.0");
  EXPECT_EQ(speed, "3.300000");
  EXPECT_EQ(dlg.settings.LimitSpeed, 1);
}

TEST(ConfigTrackerAdaptiveUiTest, SetFromAutoRunCountsWithoutWindow) {
  ScopedDataDir data;
  AdaptiveTrackerContext context = Context(true);
  context.firstEphemeris = ImageEphemerisRate{1.0, 100.0};
  context.lastEphemeris = ImageEphemerisRate{1.0, 100.0};
  CConfigTrackerAdaptiveDlg dlg(nullptr, context);
  dlg.SetFromAutoRun(AutoRunTrackerValues{}, 1, "");
  EXPECT_EQ(dlg.settings.VectorCount, 36);
  EXPECT_EQ(dlg.settings.RateStop, 999999.0);
  dlg.SetFromAutoRun(AutoRunTrackerValues{}, 2, "");
  EXPECT_EQ(dlg.settings.PAMin, 90.0);
  EXPECT_EQ(dlg.settings.VectorCount, 7);
}

}  // namespace
