// A user asks JPL Horizons (on loopback) for the ephemeris of a comet over a plate-solved image
// set and attaches it: the image manager then shows the object's predicted place on every
// image.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/horizons_rows.h"
#include "imagemodel/image_ephemerides.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/ui/jpl_interface_dlg.h"
#include "orbits/ui/jpl_major_body_dlg.h"
#include "platform/messages.h"
#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/horizons_standin.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

constexpr double kT0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC
constexpr double kMidOffset = 17.0;   // the first image's mid time after t0
constexpr int kJplHorizonsInterface = 33723;
constexpr int kRaColumn = 12, kInFieldColumn = 21, kXColumn = 19;

// 64 x 48 images of 60 s starting 13 s before t0 + 5 min x i, solved at 1"/px around
// RA 150, Dec 20: their mid times fall between whole minutes.
std::vector<std::string> WriteSolvedSet(const fs::path& folder, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char start[32];
    std::snprintf(start, sizeof start, "'2024-01-14T%02d:%02d:47'", 19 + (i * 5 + 59) / 60,
                  (i * 5 + 59) % 60);
    std::vector<unsigned char> bytes = FitsHeaderBytes(
        ImageCards(16, 64, 48,
                   {FitsCardText("DATE-OBS", start), FitsCardText("EXPTIME", "60"),
                    FitsCardText("CRPIX1", "32.5"), FitsCardText("CRPIX2", "24.5"),
                    FitsCardText("CRVAL1", "150.0"), FitsCardText("CRVAL2", "20.0"),
                    FitsCardText("CD1_1", "-0.000277777778"), FitsCardText("CD1_2", "0"),
                    FitsCardText("CD2_1", "0"), FitsCardText("CD2_2", "0.000277777778")}));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>(64 * 48, 1000)));
    const fs::path path = folder / ("comet_" + std::to_string(i) + ".fits");
    WriteFileBytes(path, bytes);
    paths.push_back(path.string());
  }
  return paths;
}

struct Session {
  Session() {
    std::ofstream(data.path() / "service_hosts.txt") << "jpl_horizons=" << horizons.Url() << "\n";
    horizons.t0 = kT0;
    horizons.raPerDay = 0.1;
    p.main.activeObservatoryFlag = true;
    p.main.observatory.name = "Backyard";
  }
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  HorizonsStandin horizons;
  TempDir images;
  Program p;
};

TEST(JplHorizonsScenario, DesignationQueriedAndAttachedToTheImageSet) {
  Session s;
  CImageManagerDlg* manager = s.p.window.ImageManager();
  ASSERT_TRUE(manager);
  const std::vector<std::string> paths = WriteSolvedSet(s.images.path(), 3);
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, paths, false));
  platform::WaitUntil([&] { return !manager->IsAdding(); });
  ASSERT_EQ(manager->list().GetItemCount(), 3);

  s.p.window.SendCommand(kJplHorizonsInterface);
  CJPLInterfaceDlg* horizons = s.p.window.JplInterface();
  ASSERT_TRUE(horizons);
  horizons->Item<platform::ui::CComboBox>(CJPLInterfaceDlg::kLookupCombo)->SetCurSel(3);
  horizons->SendCommand(CJPLInterfaceDlg::kLookupCombo, platform::ui::CBN_SELCHANGE);
  horizons->SetDlgItemText(CJPLInterfaceDlg::kTargetCombo, "29P");
  horizons->SendCommand(CJPLInterfaceDlg::kCmdAttachDataset);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->ephemerides().points.empty(); }, 30000))
      << horizons->GetDlgItem(CJPLInterfaceDlg::kLog)->GetWindowText();

  const std::vector<std::string> batches = s.horizons.Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_NE(batches[0].find("COMMAND='DES=29P;'"), std::string::npos);
  const std::vector<double> asked = s.horizons.RequestedTimes(batches[0]);
  ASSERT_EQ(asked.size(), 3u + 11u);  // the images, then a minute grid over their 10 minutes
  for (int i = 0; i < 3; ++i) {
    // Each image gets the point of its own mid-exposure time.
    std::lock_guard lock(manager->mutex());
    const EphemerisPoint* point = manager->entries()[i]->ephemeris.get();
    ASSERT_TRUE(point) << i;
    // Julian Dates of six decimals carry the time to 0.0864 s; the answer's labels keep it.
    const double mid = kT0 + kMidOffset + 300.0 * i;
    EXPECT_NEAR(point->time(), mid, 0.044) << i;
    EXPECT_NEAR(asked[i], mid, 0.044) << i;
    char ra[32];
    std::snprintf(ra, sizeof ra, "%f", s.horizons.RaAt(point->time()));
    EXPECT_EQ(manager->list().GetItemText(i, kRaColumn), ra) << i;
    EXPECT_EQ(manager->list().GetItemText(i, kInFieldColumn), "Yes") << i;
  }
  // Between the rows the interpolated place is where the comet is then.
  for (double t : {kT0 + kMidOffset + 90.0, kT0 + 412.5}) {
    const std::optional<EphemerisPoint> between =
        InterpolateEphemeris(manager->ephemerides().points, t);
    ASSERT_TRUE(between);
    EXPECT_NEAR(between->values[kEphRa], s.horizons.RaAt(t), 2e-6) << t - kT0;
  }
  // 0.1 degree a day moves the comet east (to smaller x) by 1.17 pixels in 5 minutes.
  const double x0 = std::stod(manager->list().GetItemText(0, kXColumn));
  const double x2 = std::stod(manager->list().GetItemText(2, kXColumn));
  EXPECT_NEAR(x0 - x2, 2.5 * std::cos(20.0 * M_PI / 180.0), 0.01);
  const auto stored = LoadStoredCometName();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->designation, "29P");
  EXPECT_TRUE(s.boxes.boxes().empty());
  EXPECT_TRUE(SaveWindowShot(*horizons->GetWidget(), "jpl_horizons"));

  // The major-body list feeds a spacecraft's ID back to the Horizons window.
  horizons->SendCommand(CJPLInterfaceDlg::kCmdMajorBody);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.p.window.JplMajorBody() != nullptr; }, 30000));
  CJPLMajorBodyDlg* bodies = s.p.window.JplMajorBody();
  ASSERT_EQ(bodies->List().GetItemCount(), 5);
  ASSERT_EQ(bodies->List().GetItemText(4, 1), "-82");
  bodies->List().SetItemState(4, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  bodies->List().SendCommand(CMyJPLMajorBodyListCtrl::kApplyTargetId);
  EXPECT_EQ(horizons->GetDlgItem(CJPLInterfaceDlg::kTargetCombo)->GetWindowText(), "-82");
  EXPECT_EQ(horizons->Item<platform::ui::CComboBox>(CJPLInterfaceDlg::kLookupCombo)->GetCurSel(),
            kLookupMajorBody);
}

}  // namespace

namespace {

TEST(JplHorizonsScenario, ImageManagerMenuOpensTheHorizonsWindow) {
  Session s;
  CImageManagerDlg* manager = s.p.window.ImageManager();
  ASSERT_TRUE(manager && manager->GetMenu());
  EXPECT_TRUE(manager->GetMenu()->IsMenuItemEnabled(33550));
  EXPECT_FALSE(s.p.window.JplInterface());
  manager->SendCommand(33550);
  EXPECT_TRUE(s.p.window.JplInterface());
}

}  // namespace
