// The statistics measure the image the viewer shows, through the observation engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "astrometry/ui/img_stats_dlg.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "astrometry/ui/two_frame_star_field.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/viewer_shown_image.h"

namespace {

using namespace platform::ui;
using varnu::test::TwoFrameStarField;

constexpr int kStartButton = 1412;
constexpr int kMedianLabel = 1506;

struct ShownStats {
  TwoFrameStarField field;
  CImgViewerDlg viewer{&field.main, nullptr};
  std::unique_ptr<CImgStatsReportDlg> report;
  std::unique_ptr<CImgStatsDlg> dlg;

  ShownStats() {
    EXPECT_TRUE(viewer.Create());
    ImgStatsWindowLinks links;
    links.newReport = [this] {
      report = std::make_unique<CImgStatsReportDlg>(ImgStatsReportLinks{}, nullptr);
      report->Create();
      return report.get();
    };
    links.shownImage = [this] { return ShownImageOf(viewer); };
    dlg = std::make_unique<CImgStatsDlg>(&field.main, std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
  }
  // The label's median after a run over every star.
  double Run() {
    dlg->SendCommand(kStartButton);
    platform::WaitUntil([this] { return !dlg->InProgress(); });
    const std::string label = report->GetDlgItemText(kMedianLabel);
    EXPECT_TRUE(label.starts_with("Median(admag)=")) << label;
    return std::stod(label.substr(14));
  }
};

// Frame 2 holds the stars at the fluxes of their catalog magnitudes, frame 1 in reverse order:
// only frame 2 measured against the catalog's zero point puts every magnitude on its catalog one
// (measured on frame 1 the median is 0.75, without the zero point 24).
TEST(ImgStatsShownImageUiTest, MeasuresTheShownFrameWithTheCatalogZeroPoint) {
  ShownStats s;
  s.viewer.ShowFrame(1);
  EXPECT_LT(s.Run(), 0.03);
  const auto& records = s.report->Report().records();
  ASSERT_EQ(records.size(), std::size_t(TwoFrameStarField::stars));
  for (const StarStatRecord& r : records) {
    EXPECT_NEAR(r.ctX, r.inX, 0.3);
    EXPECT_NEAR(r.cMag, r.tMag, 0.05) << r.tMag;
    EXPECT_NEAR(r.flux, TwoFrameStarField::FluxOf(r.tMag), 0.05 * r.flux) << r.tMag;
    EXPECT_GT(r.snrCcd, 0.0);
  }
  EXPECT_TRUE(s.field.boxes.boxes().empty());

  s.viewer.ShowFrame(0);
  EXPECT_GT(s.Run(), 0.5);
}

}  // namespace
