// A user's evaluation of a night in the real program: eleven plate-solved frames of a star
// field with its offline catalog, "Evaluate Images" answered with OK (the report fills and the
// graph follows its sets), then "Evaluate Thresholds" over a 2 x 2 grid whose bright targets the
// tracker finds, shown in the Detection Results window's map.

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/runs/eval_images_run.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/ui/test_program.h"
#include "tests/synthetic_star_field.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/eval_result_map.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/eval_images_dlg.h"
#include "tracker/ui/eval_images_graph_dlg.h"
#include "tracker/ui/eval_images_report_dlg.h"
#include "tracker/ui/eval_results_dlg.h"
#include "tracker/ui/eval_thresholds_dlg.h"
#include "tracker/ui/my_eval_result_ctrl.h"

namespace {

using varnu::test::SyntheticStarField;
using varnu::test::ZoneStar;

constexpr int kFrames = 11;
constexpr int kEvaluateImages = 33623, kEvaluateThresholds = 33853;
constexpr int kOk = 1002, kStart = 1412;

// The field in every frame, each with its own sky noise, in a square plane.
std::vector<std::uint16_t> Planes(const SyntheticStarField& field) {
  const int w = field.width, h = field.height;
  std::vector<std::uint16_t> pixels(std::size_t(kFrames) * w * w, 1000);
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 3.0);
  for (int k = 0; k < kFrames; ++k)
    for (int i = 0; i < w * h; ++i)
      pixels[std::size_t(k) * w * w + i] =
          static_cast<std::uint16_t>(std::clamp(field.pixels[i] + noise(random), 0.0, 65535.0));
  return pixels;
}

struct Night {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir, catalog;
  varnu::test::MessageBoxRecorder boxes;
  SyntheticStarField field{20.0};
  std::vector<std::string> files;

  Night() {
    FitsFramesLayout layout{kFrames, field.width, 120.0, field.width, field.height};
    layout.degreesPerPixel = "0.0005";
    std::filesystem::create_directories(dir.path() / "night");
    files = WriteFitsFrames((dir.path() / "night").string(), Planes(field), layout);
    std::map<int, std::vector<ZoneStar>> zones;
    for (const CatalogStar& s : field.stars) {
      const auto milli = static_cast<std::uint16_t>(std::lround(s.magnitude * 1000.0));
      ZoneStar z{s.ra, s.dec, milli};
      z.apass.fill(milli);
      zones[static_cast<int>(std::floor((s.dec + 90.0) / 0.2)) + 1].push_back(z);
    }
    for (const auto& [zone, stars] : zones) varnu::test::WriteZone(catalog.path(), zone, stars);
    StarCatalogSettings s;
    s.online = false;
    s.catalogIndex = kCatalogUcac4;
    s.ucac4Path = catalog.str();
    EXPECT_TRUE(SaveStarCatalogSettings(s));
  }
  std::string Boxes() const {
    std::string texts;
    for (const auto& b : boxes.boxes()) texts += "box: " + b.text + "\n";
    return texts;
  }
};

TEST(EvaluationScenarioUiTest, ImagesReportAndGraphThenThresholdsMap) {
  Night night;
  Program p;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_TRUE(manager->AddFiles(p.window.GetSafeHwnd(), 0, night.files, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == night.files.size() && !manager->IsAdding(); },
      60000));

  p.window.SendCommand(kEvaluateImages);
  CEvalImagesDlg* settings = p.window.EvalImages();
  ASSERT_NE(settings, nullptr);
  settings->SendCommand(kOk);
  const std::size_t sets = kFrames + 2;  // every image, the stack and the summary
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const CEvalImagesReportDlg* r = p.window.EvalImagesReport();
        const bool done = r && r->Sets().size() == sets && !p.main.evalImages->Running() &&
                          !p.main.runActive && !p.main.finishThread.Busy();
        return done || !night.boxes.boxes().empty();
      },
      180000))
      << night.Boxes();
  CEvalImagesReportDlg& report = *p.window.EvalImagesReport();
  EXPECT_EQ(report.List().GetItemCount(), static_cast<int>(sets));
  const EvalResultSet& summary = report.Sets().back();
  EXPECT_EQ(summary.index, kEvalSummaryIndex);
  EXPECT_GE(summary.total.matchCount, 50);
  EXPECT_LT(summary.total.medianResidual, 0.3);  // identical frames: no shift
  EXPECT_NEAR(summary.total.medianFwhm, SyntheticStarField::sigma * 2.35482 * 1.8, 0.4);
  ASSERT_TRUE(p.main.evalVerdicts.has_value());
  EXPECT_TRUE(p.main.evalVerdicts->shiftPassed);
  EXPECT_TRUE(p.main.evalVerdicts->matchPassed);
  CEvalImagesGraphDlg* graph = p.window.EvalImagesGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Series().total.fwhm.size(), static_cast<std::size_t>(kFrames));
  EXPECT_TRUE(night.boxes.boxes().empty()) << night.Boxes();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*report.GetWidget(), "evaluation_images_report"));
  EXPECT_TRUE(varnu::test::SaveWindowShot(*graph->GetWidget(), "evaluation_images_graph"));

  // Two sensitivities and two granularities of bright, slow targets.
  p.window.SendCommand(kEvaluateThresholds);
  CEvalThresholdsDlg* thresholds = p.window.EvalThresholds();
  ASSERT_NE(thresholds, nullptr);
  const std::pair<int, const char*> fields[] = {
      {1324, "3.0"}, {1325, "3.0"}, {1327, "8.0"}, {1328, "8.0"}, {1330, "0"},   {1331, "10"},
      {1332, "10"},  {1333, "40"},  {1334, "67"},  {1335, "27"},  {1648, "1.8"}, {1181, "50"}};
  for (const auto& [id, text] : fields) thresholds->SetDlgItemText(id, text);
  thresholds->SendCommand(1646);  // FWHM in pixels
  thresholds->SendCommand(kStart);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const CEvalResultsDlg* r = p.window.EvalResults();
        const bool done =
            r && r->IsWindow() && r->IsWindowVisible() && !p.main.evalThresholds->Active();
        return done || !night.boxes.boxes().empty();
      },
      600000))
      << night.Boxes();
  ASSERT_TRUE(night.boxes.boxes().empty()) << night.Boxes();
  CEvalResultsDlg& results = *p.window.EvalResults();
  ASSERT_EQ(results.Groups().size(), 1u);
  const std::vector<ThresholdStepResult>& steps = results.Groups()[0].steps;
  ASSERT_EQ(steps.size(), 4u);
  double best = 0.0;
  for (const ThresholdStepResult& s : steps) best = std::max(best, s.percentDetected);
  EXPECT_EQ(best, 100.0);  // the bright targets all found in the best step
  // The target size shows its steps in the map, each cell in its detection band's colour.
  results.GroupList().SelectRow(0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return results.ResultMap().Title().rfind("Detection", 0) == 0; }, 5000));
  int filled = 0;
  for (const ThresholdStepResult& s : steps) {
    const auto cell = CellOfStep(s.sensitivity, s.granularity);
    ASSERT_TRUE(cell.has_value());
    const EvalResultMap& map = results.ResultMap().Map();
    filled += map.At(*cell).filled;
    EXPECT_EQ(map.ColorOf(*cell, 0), DetectionBandColor(s.percentDetected));
  }
  EXPECT_EQ(filled, 4);
  EXPECT_TRUE(varnu::test::SaveWindowShot(*results.GetWidget(), "evaluation_detection_results"));
}

}  // namespace
