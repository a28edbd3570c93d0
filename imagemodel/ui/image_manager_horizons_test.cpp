#include <gtest/gtest.h>

#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/jpl_interface_settings.h"
#include "shell/skyloom_dlg.h"
#include "tests/horizons_standin.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::HorizonsStandin;
using varnu::test::ImageCards;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

constexpr double kT0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC

// Two plate-solved 200 x 100 images of 60 s, their mid times at t0 and t0 + 10 min, and a
// Horizons answer with a row a minute: the target crosses the field at 0.1 degree a day.
class ImageManagerHorizonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = std::make_unique<CImageManagerDlg>(&main_, nullptr);
    ASSERT_TRUE(dlg_->Create());
    const char* starts[] = {"2024-01-14T19:59:30", "2024-01-14T20:09:30"};
    for (int i = 0; i < 2; ++i) {
      const auto path = files_.path() / ("img" + std::to_string(i) + ".fits");
      WriteFileBytes(path,
                     FitsHeaderBytes(ImageCards(
                         16, 200, 100,
                         {FitsCardText("DATE-OBS", std::string("'") + starts[i] + "'"),
                          FitsCardText("EXPTIME", "60"), FitsCardText("CRPIX1", "100.5"),
                          FitsCardText("CRPIX2", "50.5"), FitsCardText("CRVAL1", "150.0"),
                          FitsCardText("CRVAL2", "20.0"), FitsCardText("CD1_1", "-0.000277777778"),
                          FitsCardText("CD1_2", "0"), FitsCardText("CD2_1", "0"),
                          FitsCardText("CD2_2", "0.000277777778")})));
      dlg_->AppendEntry(i, path.string());
    }
    dlg_->RefreshEntries();
    standin_.t0 = kT0;
    standin_.raPerDay = 0.1;
  }
  std::string Answer() {
    std::string input = "TLIST=";
    for (int m = -2; m <= 12; ++m) {
      char jd[40];
      std::snprintf(jd, sizeof jd, " '%f'", 2440587.5 + (kT0 + 60.0 * m) / 86400.0);
      input += jd;
    }
    const std::string path = (files_.path() / "response_jpl_horizons.txt").string();
    std::ofstream(path, std::ios::binary) << standin_.Observer(input + "\n");
    return path;
  }
  std::string Cell(int row, int column) { return dlg_->list().GetItemText(row, column); }
  std::string Title(int column) {
    auto* tree = qobject_cast<QTreeWidget*>(dlg_->list().GetWidget());
    return tree->headerItem()->text(column).toStdString();
  }

  ScopedDataDir data_;
  TempDir files_;
  CSkyloomDlg main_;
  MessageBoxRecorder boxes_;
  HorizonsStandin standin_;
  std::unique_ptr<CImageManagerDlg> dlg_;
};

TEST_F(ImageManagerHorizonsTest, RowsBecomePointsOnTheImages) {
  dlg_->AttachEphemeris(Answer(), kEphSourceHorizons);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(dlg_->ephemerides().points.size(), 15u);
  EXPECT_EQ(Title(14), "EPH_MAG");
  char ra[2][32];
  std::snprintf(ra[0], sizeof ra[0], "%f", standin_.RaAt(kT0));
  std::snprintf(ra[1], sizeof ra[1], "%f", standin_.RaAt(kT0 + 600.0));
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Cell(r, 12), ra[r]);
    EXPECT_EQ(Cell(r, 13), "20.000000");
    EXPECT_EQ(Cell(r, 14), "17.300000");
    EXPECT_EQ(Cell(r, 15), "1.250000");
    EXPECT_EQ(Cell(r, 21), "Yes");
  }
  // 0.1 degree of right ascension a day is 2.5 arcseconds in 10 minutes, times cos(20 deg) on
  // the sky, toward the east (smaller x); the reference pixel 100.5 of FITS is 100 here.
  const double x0 = std::stod(Cell(0, 19)), x1 = std::stod(Cell(1, 19));
  EXPECT_NEAR(x0, 100.0, 0.01);
  EXPECT_NEAR(x0 - x1, 2.5 * std::cos(20.0 * M_PI / 180.0), 0.01);
  EXPECT_NEAR(std::stod(Cell(1, 20)), 50.0, 0.01);
}

TEST_F(ImageManagerHorizonsTest, TleTargetsShowTheVisibility) {
  JplInterfaceSettings settings;
  settings.lookupType = kLookupTle;
  ASSERT_TRUE(SaveJplInterfaceSettings(settings));
  dlg_->AttachEphemeris(Answer(), kEphSourceHorizons);
  EXPECT_EQ(Title(14), "EPH_VIS");
  // 1.75 AU away the target is never in the Earth's shadow.
  EXPECT_EQ(Cell(0, 14), "1.000000");
}

TEST_F(ImageManagerHorizonsTest, SmallLetterMonthsGiveNoPoints) {
  standin_.lowerCaseMonths = true;
  dlg_->AttachEphemeris(Answer(), kEphSourceHorizons);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "No ephemeris was generated.");
  EXPECT_EQ(Cell(0, 12), "-");
}

}  // namespace
