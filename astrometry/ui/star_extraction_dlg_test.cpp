/*
 * Runs the extraction window on two synthetic star frames that are written as FITS files and
 * loaded like a real run. Extraction sets up the device, the frames and the dialog, while
 * FakeViewer stands in for the image viewer and records what the dialog asks of it. The tests
 * press Update (1472) and compare the list, the dialog's stars and the viewer's record.
 * Timer-driven behaviour needs the Qt event loop, which WaitFor() turns.
 */
#include "astrometry/ui/star_extraction_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "astrometry/test_star_field.h"
#include "astrometry/ui/star_extraction_viewer.h"
#include "compute/compute_device.h"
#include "compute/opencl_test_support.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace platform::ui;
using varnu::test::StarField;
using varnu::test::TestStar;

constexpr int kSide = 192;
constexpr int kList = 1544;

// Copies the stars it is given, since the span refers to the caller's storage, and logs each
// redraw and centring so that tests can count them.
class FakeViewer : public StarExtractionViewer {
 public:
  int index = 0;
  int redraws = 0;
  std::vector<StarMeasurement> drawn;
  std::vector<std::pair<double, double>> centres;

  int CurrentImageIndex() const override { return index; }
  void SetExtractedStars(std::span<const StarMeasurement> stars) override {
    drawn.assign(stars.begin(), stars.end());
  }
  void Redraw() override { ++redraws; }
  void CenterOnPixel(double x, double y) override { centres.emplace_back(x, y); }
};

// Two frames written as FITS files and loaded as the run's frames, on the CPU or on the
// OpenCL device, and the window over them.
struct Extraction {
  DeviceTestContext context;
  varnu::test::TempDir dir;
  CSkyloomDlg main;
  ComputeDevice device;
  FakeViewer viewer;
  std::unique_ptr<CStarExtractionDlg> dlg;

  // The two frames hold different star positions, so a result shows which image was extracted.
  // Without a viewer the dialog gets null.
  explicit Extraction(bool openCl, bool withViewer = true) : device(openCl ? &main : nullptr) {
    const std::vector<TestStar> stars[] = {{{60.2, 50.7, 3000}, {140.6, 90.1, 1500}},
                                           {{100.3, 120.4, 2500}, {40.7, 150.2, 1200}}};
    std::vector<std::uint16_t> pixels;
    for (unsigned k = 0; k < 2; ++k) {
      const auto frame = StarField(kSide, kSide, stars[k], 31 + k);
      const PixelFrame view = frame.view();
      pixels.insert(pixels.end(), view.pixels.begin(), view.pixels.end());
    }
    const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, false);
    // The size is in bytes: 2 frames of 192 by 192 pixels at 2 bytes each make 147456.
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, !openCl));
    for (int k = 0; k < 2; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      // The device is attached before the load, and its buffer is updated once after both frames
      // are in.
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      main.runFrames.push_back(std::move(frame));
    }
    device.UpdateDeviceBuffer();
    dlg = std::make_unique<CStarExtractionDlg>(&main, withViewer ? &viewer : nullptr, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  // The frames point to the device, which is declared after main and would be destroyed before it.
  // They are released here while the device still exists; the dialog goes first because it points
  // to main and the viewer.
  ~Extraction() {
    dlg.reset();
    main.runFrames.clear();
  }
  CListCtrl& List() { return *dlg->Item<CListCtrl>(kList); }
  double Cell(int row, int column) { return std::stod(List().GetItemText(row, column)); }
  void Choose(int combo, int index) {
    dlg->Item<CComboBox>(combo)->SetCurSel(index);
    dlg->SendCommand(combo, CBN_SELCHANGE);
  }
  // The row whose X and Y lie within reach of (x, y), or -1.
  int RowNear(double x, double y, double reach) {
    // Returns the first match from the top, so with rows sorted by brightness the result also
    // tells a star's rank.
    for (int row = 0; row < List().GetItemCount(); ++row)
      if (std::hypot(Cell(row, 5) - x, Cell(row, 6) - y) <= reach) return row;
    return -1;
  }
};

// Lets the window's timers run; bounded by a count, not by time.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000000 && !done(); ++i) QCoreApplication::processEvents();
}

TEST(StarExtractionUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(429);
}

TEST(StarExtractionUiTest, ColumnsAndChoicesStartAsListed) {
  Extraction e(false);
  const std::pair<const char*, int> columns[] = {
      {"Num", 50}, {"Flux", 70}, {"Sat", 50}, {"PSF", 50}, {"Sky", 70}, {"X", 60}, {"Y", 60}};
  ASSERT_EQ(e.List().GetColumnCount(), 7);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(e.List().GetColumnWidth(c), columns[c].second) << c;
  auto* downsample = e.dlg->Item<CComboBox>(1361);
  auto* mode = e.dlg->Item<CComboBox>(1831);
  EXPECT_EQ(downsample->GetCount(), 10);
  EXPECT_EQ(downsample->GetLBText(9), "10");
  EXPECT_EQ(downsample->GetCurSel(), 0);
  EXPECT_EQ(mode->GetLBText(mode->GetCurSel()), "Default");
  EXPECT_EQ(mode->GetLBText(1), "Extended");
  e.Choose(1361, 3);
  e.Choose(1831, 1);
  EXPECT_EQ(e.dlg->DownsampleIndex(), 3);
  EXPECT_EQ(e.dlg->Extractor(), 1);
}

TEST(StarExtractionUiTest, UpdateListsTheStarsOfTheViewedImage) {
  for (const bool openCl : {false, true}) {
    SCOPED_TRACE(openCl ? "OpenCL" : "CPU");
    Extraction e(openCl);
    // Leaves out the OpenCL pass on machines without a usable device.
    if (openCl && !e.context.available()) continue;
    EXPECT_EQ(e.device.CpuMode(), !openCl);
    e.viewer.index = 1;
    e.dlg->SendCommand(1472);
    const auto& stars = e.dlg->Stars();
    ASSERT_GE(stars.size(), 2u);
    EXPECT_EQ(e.List().GetItemCount(), static_cast<int>(stars.size()));
    EXPECT_EQ(e.viewer.redraws, 1);
    ASSERT_EQ(e.viewer.drawn.size(), stars.size());
    EXPECT_EQ(e.viewer.drawn[0].x, stars[0].x);
    // The stars of image 2, brightest first, positions in the pixel-centre convention.
    EXPECT_EQ(e.RowNear(100.8, 120.9, 0.3), 0);
    // Listed positions lie half a pixel above the generated ones: 40.7 becomes 41.2 and 150.2
    // becomes 150.7.
    EXPECT_EQ(e.RowNear(41.2, 150.7, 0.3), 1);
    // This star exists only in the first frame, so finding it would mean that the wrong image was
    // used.
    EXPECT_EQ(e.RowNear(60.7, 51.2, 3.0), -1);
    EXPECT_EQ(e.List().GetItemText(0, 0), "1");
    EXPECT_EQ(e.List().GetItemText(1, 0), "2");
    EXPECT_EQ(e.List().GetItemText(0, 1), std::to_string(stars[0].sum));
    EXPECT_GT(stars[0].sum, stars[1].sum);
    EXPECT_EQ(e.List().GetItemText(0, 2), "0");
    EXPECT_EQ(e.List().GetItemText(0, 3), "1");
    EXPECT_NEAR(e.Cell(0, 4), 1000.0, 5.0);
    // Two decimals: in "100.80" the point is at 3, and 3 + 3 is the length 6.
    EXPECT_EQ(e.List().GetItemText(0, 5).find('.') + 3, e.List().GetItemText(0, 5).size());
  }
}

TEST(StarExtractionUiTest, ChoicesReachTheExtractor) {
  struct Case {
    int downsample, mode;
    const char* sky;  // column "Sky" of the brightest star; empty: near the sky level
    const char* psf;
  };
  // The extended mode reports neither sky nor PSF, with or without downsampling. A null psf leaves
  // that column unchecked.
  const Case cases[] = {{0, 1, "0.00", "0"}, {1, 0, "", nullptr}, {1, 1, "0.00", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.downsample) + " " + std::to_string(c.mode));
    Extraction e(false);
    e.Choose(1361, c.downsample);
    e.Choose(1831, c.mode);
    e.dlg->SendCommand(1472);
    ASSERT_GE(e.List().GetItemCount(), 1);
    // Full-resolution positions whatever the factor.
    const int brightest = e.RowNear(60.7, 51.2, 1.0);
    EXPECT_GE(brightest, 0);
    // A missing star ends this case only; row -1 must not be read below.
    if (brightest < 0) continue;
    EXPECT_EQ(e.List().GetItemText(brightest, 2), "0");
    if (*c.sky) {
      EXPECT_EQ(e.List().GetItemText(brightest, 4), c.sky);
    } else {
      EXPECT_NEAR(e.Cell(brightest, 4), 1000.0, 5.0);
    }
    if (c.psf) {
      EXPECT_EQ(e.List().GetItemText(brightest, 3), c.psf);
    }
  }
}

TEST(StarExtractionUiTest, UpdateWithoutViewerOrFrameDoesNothing) {
  {
    Extraction e(false, false);
    e.dlg->SendCommand(1472);
    EXPECT_EQ(e.List().GetItemCount(), 0);
    EXPECT_TRUE(e.dlg->Stars().empty());
  }
  struct Case {
    const char* what;
    std::function<void(Extraction&)> change;
  };
  const Case cases[] = {
      {"no frames", [](Extraction& e) { e.main.runFrames.clear(); }},
      {"index past the frames", [](Extraction& e) { e.viewer.index = 2; }},
      {"negative index", [](Extraction& e) { e.viewer.index = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Extraction e(false);
    // The first Update fills the list, so the test can see that the refused second one keeps the
    // rows and does not redraw.
    e.dlg->SendCommand(1472);
    const int rows = e.List().GetItemCount();
    ASSERT_GT(rows, 0);
    const double firstX = e.Cell(0, 5);
    c.change(e);
    e.dlg->SendCommand(1472);
    EXPECT_EQ(e.List().GetItemCount(), rows);
    EXPECT_EQ(e.Cell(0, 5), firstX);
    EXPECT_EQ(e.viewer.redraws, 1);
  }
}

TEST(StarExtractionUiTest, ChoosingARowCentresTheViewerOnItsStar) {
  Extraction e(false);
  e.dlg->SendCommand(1472);
  ASSERT_GE(e.List().GetItemCount(), 2);
  e.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(e.viewer.centres.empty());  // not before the timer
  // Selecting the row only started the timer; the centring comes when the event loop delivers it.
  WaitFor([&] { return !e.viewer.centres.empty(); });
  ASSERT_EQ(e.viewer.centres.size(), 1u);
  EXPECT_EQ(e.viewer.centres[0].first, e.dlg->Stars()[1].x);
  EXPECT_EQ(e.viewer.centres[0].second, e.dlg->Stars()[1].y);
  // The timer ran once.
  for (int i = 0; i < 1000; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(e.viewer.centres.size(), 1u);

  // Several rows: the first selected one.
  e.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Calls the handler directly, with rows 0 and 1 both selected, instead of waiting for the timer
  // again.
  e.dlg->OnTimer(CStarExtractionDlg::kTimerCentreOnStar);
  ASSERT_EQ(e.viewer.centres.size(), 2u);
  EXPECT_EQ(e.viewer.centres[1].first, e.dlg->Stars()[0].x);
}

TEST(StarExtractionUiTest, ClosingTheWindowTakesItsStarsOffTheViewer) {
  Extraction e(false);
  e.dlg->SendCommand(1472);
  ASSERT_FALSE(e.viewer.drawn.empty());
  // Destroys the window but not the dialog object, so its emptied star list can still be read.
  e.dlg->DestroyWindow();
  EXPECT_TRUE(e.viewer.drawn.empty());
  EXPECT_TRUE(e.dlg->Stars().empty());
}

}  // namespace
