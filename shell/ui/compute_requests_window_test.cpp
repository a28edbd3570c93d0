// The program's compute-request engine against the loopback service: an image-set ephemeris
// reaches the image manager by 32838 and is attached to its entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/binary_io.h"
#include "imagemodel/ephemeris_sources.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/compute_request_engine.h"
#include "orbits/fake_compute_service.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;

constexpr double kMidTime = 1709258430.0;  // 2024-03-01 02:00:30 UTC, mid-exposure of the image

// One ephemeris point whose right ascension is ra, at kMidTime.
std::vector<unsigned char> EphemerisResult(double ra) {
  ByteWriter w;
  for (std::int32_t v : {kEphemerisTag, kOnlineResultEphemeris, 1, 1000}) w.Int32(v);
  w.Int32(8 + static_cast<std::int32_t>(kEphemerisRecordBytes));
  w.Int32(kEphemerisTag);
  w.Int32(1);
  std::vector<double> record(kEphemerisRecordBytes / 8, 0.0);
  record[168 / 8] = ra;
  record[312 / 8] = 2440587.5 + kMidTime / 86400.0;
  for (double v : record) w.Double(v);
  return w.Take();
}

TEST(ComputeRequestsUiTest, ImageSetEphemerisIsAttachedByTheImageManager) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir files;
  varnu::test::FakeComputeService service;
  std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
  const ZipHelpers zip{.folder = varnu::test::BinDir() + "/bin/000_misc"};
  const auto plain = files.path() / "result.dat", packed = files.path() / "result.dat.gz";
  varnu::test::WriteFileBytes(plain, EphemerisResult(77.0));
  ASSERT_TRUE(ZipFile(plain.string(), packed.string(), true, {}, zip));
  const auto gz = varnu::test::ReadFileBytes(packed);
  service.result.assign(gz.begin(), gz.end());

  Program p;
  p.main.activeObservatoryFlag = true;
  p.main.observatory.mpcCode = "Z99";
  p.main.observatory.latitude = 45.5;
  p.main.observatory.longitude = 10.25;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  const auto image = files.path() / "img0.fits";
  varnu::test::WriteFileBytes(
      image, FitsHeaderBytes(ImageCards(16, 8, 8,
                                        {FitsCardText("DATE-OBS", "'2024-03-01T02:00:00'"),
                                         FitsCardText("EXPTIME", "60")})));
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, {image.string()}, false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->IsAdding(); }, 60000));

  auto target = std::make_unique<TargetElements>();
  target->kind = kTargetImageSet;
  target->orbit.name = "[K24A01A][][]";
  p.main.ComputeRequests().SetZipHelpers(zip);
  ASSERT_TRUE(p.main.ComputeRequests().StartOnlineRequestThreadEx(std::move(target)));
  p.main.ComputeRequests().Wait();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return manager->list().GetItemText(0, 12) == "77.000000"; }, 10000));
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "100");
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "1");  // one image, no grid
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
