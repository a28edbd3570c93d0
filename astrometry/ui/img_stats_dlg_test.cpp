#include "astrometry/ui/img_stats_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "astrometry/img_stats_test_frame.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "foundation/paths.h"
#include "platform/cpu_count.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"

namespace {

using namespace platform::ui;
using namespace varnu::test;

constexpr int kMaxStarsEdit = 1328;
constexpr int kSelectionCombo = 1361;
constexpr int kThreadsCombo = 1507;
constexpr int kStartButton = 1412;
constexpr int kProgressBar = 1395;

// The statistics window over the fixture's main dialog (settings stored first when given);
// the report windows it asks for are kept here.
struct StatsWindow {
  StatsFixtureOf<CSkyloomDlg> f;
  std::unique_ptr<CImgStatsReportDlg> report;
  int reportsMade = 0;
  std::unique_ptr<CImgStatsDlg> dlg;

  explicit StatsWindow(const std::vector<PixelStar>& stars,
                       std::optional<ImgStatsSettings> stored = std::nullopt)
      : f(stars) {
    if (stored) {
      EXPECT_TRUE(WriteImgStatsSettings(*stored));
    }
    ImgStatsWindowLinks links;
    links.newReport = [this] {
      report = std::make_unique<CImgStatsReportDlg>(ImgStatsReportLinks{}, nullptr);
      report->Create();
      ++reportsMade;
      return report.get();
    };
    links.shownImage = [this] { return std::optional<ShownImage>(f.Shown()); };
    dlg = std::make_unique<CImgStatsDlg>(&f.t.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  CComboBox& Combo(int id) { return *dlg->Item<CComboBox>(id); }
  std::string ButtonText() { return dlg->GetDlgItemText(kStartButton); }
  void Start() { dlg->SendCommand(kStartButton); }
  void WaitForEnd() {
    platform::WaitUntil([this] { return !dlg->InProgress(); });
  }
};

TEST(ImgStatsUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(435);
}

TEST(ImgStatsUiTest, ControlsShowTheStoredSettings) {
  const int processors = platform::UsableCpuCount();
  struct Case {
    std::optional<ImgStatsSettings> stored;
    const char* maxStars;
    int selection, threads;
  } cases[] = {
      {std::nullopt, "2000", 1, processors > 2 ? 2 : 0},
      {ImgStatsSettings{150, 0, 0}, "150", 0, 0},
      {ImgStatsSettings{7, 5, 999}, "7", 0, 0},  // out of range: the first entry
  };
  for (const Case& c : cases) {
    StatsWindow w(StarGrid(1), c.stored);
    EXPECT_EQ(w.dlg->GetDlgItemText(kMaxStarsEdit), c.maxStars);
    EXPECT_EQ(w.Combo(kSelectionCombo).GetCurSel(), c.selection);
    EXPECT_EQ(w.Combo(kSelectionCombo).GetLBText(0), "Fixed");
    EXPECT_EQ(w.Combo(kSelectionCombo).GetLBText(1), "Random");
    EXPECT_EQ(w.Combo(kThreadsCombo).GetCurSel(), c.threads);
    ASSERT_EQ(w.Combo(kThreadsCombo).GetCount(), processors);
    EXPECT_EQ(w.Combo(kThreadsCombo).GetLBText(processors - 1), std::to_string(processors));
    EXPECT_EQ(w.ButtonText(), "Start");
  }
}

TEST(ImgStatsUiTest, StartRefusesInTheOrderOfItsChecks) {
  struct Case {
    const char* maxStars;
    int selection;
    bool emptyCatalog;
    const char* text;
    bool written;
  } cases[] = {
      {"0", -1, true, "'Max Stars' must be at least 1", false},
      {"", 1, false, "'Max Stars' must be at least 1", false},
      {"5", -1, true, "Please choose a valid star selection", false},
      {"5", 0, true, "Star catalog not loaded (3)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StatsWindow w(StarGrid(2));
    if (c.emptyCatalog) w.f.catalog.Clear();
    w.dlg->SetDlgItemText(kMaxStarsEdit, c.maxStars);
    w.Combo(kSelectionCombo).SetCurSel(c.selection);
    w.Combo(kThreadsCombo).SetCurSel(0);
    w.Start();
    ASSERT_EQ(w.f.t.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.f.t.boxes.boxes()[0].text, c.text);
    EXPECT_EQ(w.f.t.boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(w.reportsMade, 0);
    EXPECT_FALSE(w.dlg->InProgress());
    ImgStatsSettings stored;
    EXPECT_EQ(ReadImgStatsSettings(stored), c.written);
    if (c.written) {
      EXPECT_EQ(stored, (ImgStatsSettings{5, 0, 0}));
    }
  }
}

TEST(ImgStatsUiTest, StartFillsANewReportFromTheCollectingThreads) {
  StatsWindow w(StarGrid(12));
  w.dlg->SetDlgItemText(kMaxStarsEdit, "9");
  w.Combo(kSelectionCombo).SetCurSel(0);
  w.Combo(kThreadsCombo).SetCurSel(std::min(2, w.Combo(kThreadsCombo).GetCount() - 1));
  w.Start();
  EXPECT_EQ(w.ButtonText(), "Cancel");
  ASSERT_EQ(w.reportsMade, 1);
  EXPECT_FALSE(w.report->IsWindowVisible());
  w.WaitForEnd();
  EXPECT_TRUE(w.f.t.boxes.boxes().empty());
  EXPECT_EQ(w.ButtonText(), "Start");
  EXPECT_EQ(w.dlg->Item<CProgressCtrl>(kProgressBar)->GetPos(), 0);
  EXPECT_TRUE(w.report->IsWindowVisible());
  const auto& records = w.report->Report().records();
  ASSERT_EQ(records.size(), 9u);
  CListCtrl& list = w.report->List();
  ASSERT_EQ(list.GetItemCount(), 9);
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(list.GetItemText(row, 0), std::to_string(row + 1));
    EXPECT_EQ(list.GetItemText(row, 1), std::to_string(static_cast<int>(records[row].ctX)));
    EXPECT_NEAR(records[row].ctX, records[row].inX, 0.3);
  }
  EXPECT_EQ(w.report->GetDlgItemText(1506), w.report->Report().MedianLabel());
  ImgStatsSettings stored;
  ASSERT_TRUE(ReadImgStatsSettings(stored));
  EXPECT_EQ(stored.maxStars, 9);
  EXPECT_EQ(stored.selection, 0);

  // A second run replaces the report.
  w.Start();
  EXPECT_EQ(w.reportsMade, 2);
  w.WaitForEnd();
  EXPECT_EQ(w.report->List().GetItemCount(), 9);
}

// The flux column counts electrons: counts times the active observatory's camera gain.
TEST(ImgStatsUiTest, FluxIsScaledByTheObservatoryGain) {
  std::vector<double> fluxes[2];
  const double gains[] = {1.0, 2.5};
  for (int i = 0; i < 2; ++i) {
    StatsWindow w(StarGrid(12));  // enough comparison stars for a magnitude
    w.f.t.main.activeObservatoryFlag = true;
    w.f.t.main.observatory.timing.cameraGain = gains[i];
    w.Start();
    w.WaitForEnd();
    for (const auto& r : w.report->Report().records()) fluxes[i].push_back(r.flux);
  }
  ASSERT_EQ(fluxes[0].size(), fluxes[1].size());
  ASSERT_FALSE(fluxes[0].empty());
  for (std::size_t i = 0; i < fluxes[0].size(); ++i) {
    EXPECT_GT(fluxes[0][i], 0.0);
    EXPECT_NEAR(fluxes[1][i], 2.5 * fluxes[0][i], 1e-9 * fluxes[1][i]);
  }
}

TEST(ImgStatsUiTest, CancelAbortsAndTheReportShowsWhatWasMeasured) {
  StatsWindow w(StarGrid(24));
  w.Combo(kThreadsCombo).SetCurSel(0);
  w.Start();
  w.Start();
  EXPECT_EQ(w.ButtonText(), "Aborting...");
  w.WaitForEnd();
  EXPECT_EQ(w.ButtonText(), "Start");
  EXPECT_TRUE(w.report->IsWindowVisible());
  EXPECT_LE(w.report->List().GetItemCount(), 24);
}

TEST(ImgStatsUiTest, ClosingWhileCollectingWaitsForTheThreads) {
  for (const bool destroyObject : {false, true}) {
    SCOPED_TRACE(destroyObject ? "object deleted" : "window closed");
    StatsWindow w(StarGrid(24));
    w.Start();
    ASSERT_TRUE(w.dlg->InProgress());
    if (destroyObject) {
      w.dlg.reset();
    } else {
      w.dlg->SendCommand(IDCANCEL);
      EXPECT_FALSE(w.dlg->IsWindow());
      EXPECT_FALSE(w.dlg->InProgress());
    }
    // The last thread still ended the report's run.
    EXPECT_TRUE(w.report->IsWindowVisible());
  }
}

TEST(ImgStatsUiTest, WithoutAFirstFrameTheReportShowsAnEmptyRun) {
  StatsWindow w(StarGrid(3));
  w.f.t.main.runFrames.clear();
  w.Start();
  ASSERT_EQ(w.reportsMade, 1);
  EXPECT_FALSE(w.dlg->InProgress());
  EXPECT_EQ(w.ButtonText(), "Start");
  EXPECT_TRUE(w.report->IsWindowVisible());
  EXPECT_EQ(w.report->List().GetItemCount(), 0);
  EXPECT_EQ(w.report->GetDlgItemText(1506), "Median(admag)=0.000000");
}

}  // namespace
