#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>

#include "astrometry/zip_file.h"
#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "foundation/paths.h"
#include "orbits/artsat_positions.h"
#include "orbits/fake_compute_service.h"
#include "orbits/result_file_fixture.h"
#include "satellites/iod_test_text.h"
#include "satellites/ui/plot_sat_gnss_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using iod_test::At;
using iod_test::Line;
using platform::ui::SW_SHOW;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr int kText = 1808, kEvaluate = 34015;

std::string ReadData(std::string_view name) {
  const auto bytes = ReadWholeFile(DataFolderFile(name), 1 << 24);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

ZipHelpers TestZip() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

// One satellite record of the TLE-text kinds: identification, source, three texts, store id.
void AddTexts(ByteWriter& w, const std::string& a, const std::string& b, const std::string& c) {
  WriteTextField(w, a, 32);
  WriteTextField(w, "", 32);
  w.Int32(301);
  WriteTextField(w, a, 100);
  WriteTextField(w, b, 100);
  WriteTextField(w, c, 100);
  w.Int32(0);
}

std::vector<unsigned char> PairBlock(const std::vector<std::array<std::string, 3>>& entries) {
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(static_cast<std::int32_t>(entries.size()));
  w.Int32(1);
  for (const auto& e : entries) AddTexts(w, e[0], e[1], e[2]);
  return w.Take();
}

const std::string kStation = iod_test::StationLine("0001", 28.5, -81.25, 12);

struct GnssWindow {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  varnu::test::FakeComputeService service;
  Observatory observatory;
  ReportIodLinks links;
  std::unique_ptr<CReportIODDlg> dlg;
  std::unique_ptr<CPlotSatGNSSDlg> gnss;
  std::mutex logMutex;
  std::vector<std::string> log;

  GnssWindow() {
    std::ofstream(data.path() / "service_hosts.txt")
        << "orbit_service=" << service.Url() << "\ngnss_astrometry_module=https://gnss.example/m\n";
    observatory.mpcCode = "Z99";
    observatory.latitude = 28.5;
    observatory.longitude = 81.25;
    observatory.lonHemisphere = 1;
    links.artSatCompute = [this](ArtSatRequest& request) {
      ArtSatRunContext run;
      run.inputs.observatory = &observatory;
      run.zip = TestZip();
      run.polling.sleep = [](int) {};
      run.log = [this](std::string text, int) { Log(std::move(text)); };
      return ComputeArtSatPositions(request, run);
    };
    links.log = [this](std::string text) { Log(std::move(text)); };
    links.showGnssReport = [this] {
      if (gnss) gnss->DestroyWindow();
      gnss = std::make_unique<CPlotSatGNSSDlg>(nullptr);
      ASSERT_TRUE(gnss->Create());
      gnss->ShowWindow(SW_SHOW);
    };
  }
  ~GnssWindow() {
    if (dlg) dlg->DestroyWindow();
    dlg.reset();
    if (gnss) gnss->DestroyWindow();
  }
  void Log(std::string text) {
    std::lock_guard held(logMutex);
    log.push_back(std::move(text));
  }
  bool Logged(std::string_view text) {
    std::lock_guard held(logMutex);
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  void Open(const std::string& report) {
    dlg = std::make_unique<CReportIODDlg>(nullptr, links);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
    dlg->SetDlgItemText(kText, report);
  }
  void Serve(const std::vector<std::array<std::string, 3>>& entries) {
    const std::string plain = (data.path() / "result.dat").string();
    const std::string packed = (data.path() / "result.gz").string();
    varnu::test::WriteFileBytes(
        plain, varnu::test::ResultFileBytes({.kind = 700, .blocks = {PairBlock(entries)}}));
    ASSERT_TRUE(ZipFile(plain, packed, true, {}, TestZip()));
    const auto bytes = varnu::test::ReadFileBytes(packed);
    service.result.assign(bytes.begin(), bytes.end());
  }
  void WaitForCheck() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->GnssBusy(); }, 60000));
    QCoreApplication::processEvents();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
};

// The packed upload's fourth file is the request of observations.
std::string UploadedRequestFile() {
  const auto packed = ReadWholeFile(GetOpsPath("online_findorb_request.dat"), 1 << 20);
  if (!packed) return "<missing>";
  ByteReader r(*packed);
  r.Skip(12);
  std::string text;
  for (int i = 0; i < 4; ++i) {
    text.assign(static_cast<std::size_t>(r.Int32().value_or(0)), '\0');
    if (!r.Bytes({reinterpret_cast<unsigned char*>(text.data()), text.size()})) return "<short>";
  }
  return text;
}

TEST(ReportIodGnssUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(833);
}

TEST(ReportIodGnssUiTest, CheckAgainstTheServiceWritesTheReportAndShowsIt) {
  GnssWindow w;
  w.Serve({{"GPS BIIR-2 (PRN 13)", "1 24876U", "2 24876"}, {"0", "0.5", "-0.2"}});
  w.Open(iod_test::Report({kStation}, {Line(At(1, 0, 0.0), 100.0, 20.0)}));
  w.dlg->SendCommand(kEvaluate);
  EXPECT_TRUE(w.dlg->GnssBusy());
  w.WaitForCheck();
  EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{});

  const std::string request = ReadData("/tle_propagator/000-request-tle-gen.txt");
  EXPECT_EQ(request.substr(0, 12), "131071\n\r\n1\r\n");
  EXPECT_EQ(UploadedRequestFile(), request);
  ASSERT_EQ(w.service.uploads.size(), 1u);
  EXPECT_EQ(w.service.uploads[0].Field("req_type"), "700");
  EXPECT_TRUE(w.Logged("Checking GNSS astrometry..."));
  EXPECT_TRUE(w.Logged("GNSS astrometry check complete."));

  const std::string report = ReadData("/observations_gnss_check.txt");
  EXPECT_NE(report.find("   0.5000    |    -0.2000    |  [GPS BIIR-2 (PRN 13)] [1 24876U] "
                        "[2 24876]\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("1 observations found (1 matched)\r\n"), std::string::npos);
  EXPECT_NE(report.find("Avg cross-track:  0.5000 +/-  0.0000\"\r\n"), std::string::npos);
  EXPECT_NE(report.find("Avg along-track (timing): -0.2000 +/-  0.0000 seconds\r\n"),
            std::string::npos);
  EXPECT_TRUE(report.ends_with("can be found here:\r\nhttps://gnss.example/m\r\n")) << report;
  ASSERT_NE(w.gnss, nullptr);
  ASSERT_TRUE(w.gnss->IsWindow());
  std::string shown = report;
  std::erase(shown, '\r');
  std::string inBox = w.gnss->GetDlgItemText(1377);
  std::erase(inBox, '\r');
  EXPECT_EQ(inBox, shown);
  QCoreApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.gnss->GetWidget(), "gnss_evaluation"));
}

TEST(ReportIodGnssUiTest, RefusedObservationsStartNothing) {
  std::vector<std::string> many;
  for (int i = 0; i < 1001; ++i) many.push_back(Line(At(1, 0, i * 0.5), 100.0, 20.0));
  struct Case {
    const char* name;
    std::string report;
    const char* box;
  } cases[] = {
      {"1001 observations", iod_test::Report({kStation}, many),
       "Please provide no more than 1000 observations."},
      {"more than a day",
       iod_test::Report({kStation}, {Line(At(1, 0, 0.0), 100.0, 20.0),
                                     Line(At(1, 0, 0.0) + 86400.5, 101.0, 21.0)}),
       "Observations must not span more than 1 day"},
      {"no observations", iod_test::Report({kStation}, {}),
       "At least one observation is required."},
  };
  for (const Case& c : cases) {
    GnssWindow w;
    w.Open(c.report);
    w.dlg->SendCommand(kEvaluate);
    EXPECT_FALSE(w.dlg->GnssBusy()) << c.name;
    ASSERT_EQ(w.boxes.boxes().size(), 1u) << c.name;
    EXPECT_EQ(w.boxes.boxes()[0].text, c.box) << c.name;
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(w.boxes.boxes()[0].owner, w.dlg->GetSafeHwnd());
    EXPECT_TRUE(w.service.uploads.empty()) << c.name;
  }
}

// A second check while one runs is refused without touching the running one's request file,
// and an empty answer writes no report.
TEST(ReportIodGnssUiTest, SecondCheckWhileOneRunsIsRefused) {
  GnssWindow w;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  int computes = 0;
  w.links.artSatCompute = [&, released](ArtSatRequest&) {
    ++computes;
    released.wait();
    return true;  // no entries
  };
  w.Open(iod_test::Report({kStation}, {Line(At(1, 0, 0.0), 100.0, 20.0)}));
  w.dlg->SendCommand(kEvaluate);
  ASSERT_TRUE(w.dlg->GnssBusy());
  const std::string first = ReadData("/tle_propagator/000-request-tle-gen.txt");
  w.dlg->SetDlgItemText(kText, iod_test::Report({kStation}, {Line(At(2, 0, 0.0), 50.0, 10.0),
                                                             Line(At(2, 1, 0.0), 51.0, 11.0)}));
  w.dlg->SendCommand(kEvaluate);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "ArtSat query in progress -- please wait");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(w.boxes.boxes()[0].owner, platform::WindowHandle{});
  EXPECT_EQ(ReadData("/tle_propagator/000-request-tle-gen.txt"), first);
  release.set_value();
  w.WaitForCheck();
  EXPECT_EQ(computes, 1);
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{
                              "Error: ArtSat query in progress -- please wait",
                              "Error: No results returned",
                          }));
  EXPECT_EQ(ReadData("/observations_gnss_check.txt"), "<missing>");
  EXPECT_EQ(w.gnss, nullptr);
}

// A failed service run writes no report and frees the window for the next one.
TEST(ReportIodGnssUiTest, FailedRunEndsQuietly) {
  GnssWindow w;
  w.service.uploadStatus = 500;
  w.Open(iod_test::Report({kStation}, {Line(At(1, 0, 0.0), 100.0, 20.0)}));
  w.dlg->SendCommand(kEvaluate);
  w.WaitForCheck();
  // Only the upload's own box: the check adds none.
  EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{"Error: HTTP response '500' returned for "
                                                   "'127.0.0.1' (response should be 200)"});
  EXPECT_TRUE(w.Logged("Failed to upload request file"));
  EXPECT_FALSE(w.Logged("GNSS astrometry check complete."));
  EXPECT_EQ(ReadData("/observations_gnss_check.txt"), "<missing>");
  EXPECT_EQ(w.gnss, nullptr);
}

TEST(ReportIodGnssUiTest, WindowOfAMissingReportIsEmpty) {
  ScopedDataDir data;
  CPlotSatGNSSDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetDlgItemText(1377), "");
  dlg.DestroyWindow();
}

}  // namespace
