// Generate Transforms as a user runs it: opened from the image viewer, standard-star
// measurements loaded from a file, "Generate from Measurements" opening the pairs window with
// its graph and fit, "Generate Transform Coefficients" filling the coefficients window, which
// saves the coefficients text; the coefficients come back as the colour terms put in.

#include "photometry/ui/std_transform_dlgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "photometry/transform_measurement_file.h"
#include "platform/ui/choosers.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace varnu::test;

constexpr double kTbBv = 0.07, kTvBv = -0.052;

std::vector<TransformMeasurement> Night() {
  std::vector<TransformMeasurement> m;
  for (int k = 0; k < 12; ++k) {
    const double v = 11.0 + 0.3 * k, bv = 0.1 + 0.127 * k;
    for (int band : {1, 2}) {
      TransformMeasurement t;
      t.ra = 150.0 + 0.01 * k, t.dec = 20.0, t.band = band, t.time = band == 1 ? 1000 : 1060;
      t.errTrue = 0.01, t.errInst = 0.005, t.snr = 200, t.peak = 20000;
      t.trueMag = band == 1 ? v + bv : v;
      t.instMag = band == 1 ? v + bv - 2.0 - kTbBv * bv : v - 1.5 - kTvBv * bv;
      m.push_back(t);
    }
  }
  return m;
}

TEST(StdTransformsUiTest, TemplatesFit) {
  ScopedDataDir data;
  for (int id : {CGenerateTransformsDlg::kTemplate, CStdMagPairsDlg::kTemplate,
                 CStdCoefficientsDlg::kTemplate})
    ExpectTemplateTextsFit(id);
}

TEST(StdTransformsUiTest, MeasurementsToPairsToSavedCoefficients) {
  LoadedSet set{true};
  MessageBoxRecorder boxes;
  Program p;
  p.main.runFrames = std::move(set.main.runFrames);
  CImgViewerDlg* viewer = p.window.OpenImageViewer();
  ASSERT_NE(viewer, nullptr);
  const std::string measured = (set.data.path() / "measured.txt").string();
  const std::string saved = (set.data.path() / "coefficients").string();
  std::ofstream(measured, std::ios::binary) << MeasurementFileText(Night());
  std::vector<std::string> answers = {measured, saved};
  const auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) -> std::optional<std::string> {
        if (answers.empty()) return std::nullopt;
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
      });

  viewer->SendCommand(33737);
  CGenerateTransformsDlg* generate = p.window.GenerateTransforms();
  ASSERT_NE(generate, nullptr);
  ChooseMenuItem(*generate, "&Measurements", "Load (append)...");
  EXPECT_EQ(generate->List().GetItemCount(), 24);
  EXPECT_EQ(generate->List().GetItemText(0, 1), "B");
  EXPECT_TRUE(SaveWindowShot(*generate->GetWidget(), "generate_transforms"));
  ChooseMenuItem(*generate, "&Transforms", "Generate from Measurements");
  CStdMagPairsDlg* pairs = p.window.StdMagPairs();
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->List().GetItemCount(), 12);
  EXPECT_NEAR(1.0 / pairs->Fit().slope, 1.0 / (1.0 - kTbBv + kTvBv), 0.001);
  EXPECT_EQ(pairs->Graph().points.size(), 12u);
  EXPECT_TRUE(SaveWindowShot(*pairs->GetWidget(), "standard_magnitude_pairs"));
  PressButton(*pairs, "Generate Transform Coefficients");
  CStdCoefficientsDlg* coefficients = p.window.StdCoefficients();
  ASSERT_NE(coefficients, nullptr);
  const std::string text = coefficients->Text().GetWindowText();
  char line[64];
  std::snprintf(line, sizeof line, "Tb_bv= %.3f", kTbBv);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  std::snprintf(line, sizeof line, "Tv_bv= %.3f", kTvBv);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_NE(text.find("Telescope= Unspecified"), std::string::npos) << text;
  ChooseMenuItem(*coefficients, "&File", "&Save");
  std::ifstream in(saved + ".txt", std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, coefficients->Text().GetWindowText());
  EXPECT_NE(written.find("[R Squared Values]"), std::string::npos);
  platform::ui::SetChooserHandler(previous);
  p.window.CloseImageViewer();
  p.main.runFrames.clear();
}

}  // namespace
