#include "orbits/artsat_positions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "orbits/artsat_result_blocks.h"
#include "orbits/fake_compute_service.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FakeComputeService;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr double kTime = 1.7e9;  // 2023-11-14 22:13:20 UTC

ZipHelpers TestZip() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

std::vector<unsigned char> SatelliteBlock(std::vector<std::string> names, int sourceKind) {
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(static_cast<std::int32_t>(names.size()));
  w.Int32(1);
  for (const std::string& name : names) {
    WriteTextField(w, name, 32);
    WriteTextField(w, name + "-id", 32);
    w.Int32(sourceKind);
    WriteTextField(w, name, 100);
    WriteTextField(w, "1 25544U 98067A   " + name, 100);
    WriteTextField(w, "2 25544  51.6400", 100);
    w.Zeros(76);
  }
  return w.Take();
}

std::vector<unsigned char> ResultFile(std::int32_t kind,
                                      const std::vector<std::vector<unsigned char>>& blocks) {
  std::size_t largest = 0;
  for (const auto& b : blocks) largest = std::max(largest, b.size());
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(kind);
  w.Int32(static_cast<std::int32_t>(blocks.size()));
  w.Int32(static_cast<std::int32_t>(largest));
  for (const auto& b : blocks) {
    w.Int32(static_cast<std::int32_t>(b.size()));
    w.Bytes(b);
  }
  w.Int32(0);
  w.Int32(0);
  return w.Take();
}

std::vector<std::string> Names(const std::vector<SatEntry>& entries) {
  std::vector<std::string> names;
  for (const SatEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST(ArtSatResultBlocksTest, BlocksInterleaveAndBadHeadsAreRefused) {
  ScopedDataDir data;
  const std::string path = (data.path() / "result.dat").string();
  const auto read = [&](std::int32_t kind, const std::vector<std::vector<unsigned char>>& blocks,
                        std::vector<std::string>& names) {
    varnu::test::WriteFileBytes(path, ResultFile(kind, blocks));
    ArtSatRequest request;
    const bool ok = ReadArtSatPositions(request, path);
    names = Names(request.results);
    return ok;
  };
  std::vector<std::string> names;
  std::vector<unsigned char> bad = SatelliteBlock({"X"}, 1);
  bad[0] = 0;
  ASSERT_TRUE(
      read(700, {SatelliteBlock({"A1", "A2"}, 301), bad, SatelliteBlock({"C1"}, 5)}, names));
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "C1", "A2"}));
  EXPECT_FALSE(read(99, {SatelliteBlock({"A"}, 1)}, names));
  EXPECT_FALSE(read(1000, {SatelliteBlock({"A"}, 1)}, names));

  std::vector<SatEntry> entries;
  ASSERT_TRUE(ParseArtSatBlock(SatelliteBlock({"ISS"}, 301), entries, kArtSatKindFieldMatch));
  const SatEntry& e = entries.at(0);
  EXPECT_EQ(e.designation, "ISS-id");
  EXPECT_EQ(e.sourceKind, 301);
  EXPECT_EQ(e.timeCount, 1);
  EXPECT_STREQ(e.tle.data(), "ISS");
  EXPECT_STREQ(e.tle.data() + 100, "1 25544U 98067A   ISS");
  EXPECT_STREQ(e.tle.data() + 200, "2 25544  51.6400");
}

TEST(ArtSatRequestPackageTest, ObserverInfoFromTheOwnSiteOrTheObservatory) {
  ArtSatPackageInputs inputs;
  EXPECT_FALSE(ObserverInfoText(inputs));
  Observatory east;
  east.latitude = 5.0;
  east.latHemisphere = 0;
  east.longitude = 120.5;
  east.lonHemisphere = 0;
  east.height = 12.5;
  inputs.observatory = &east;
  EXPECT_EQ(ObserverInfoText(inputs), "LAT=N 05.0000\nLON=E 120.5000\nMPC_CODE=12.500000\n");
  inputs.ownSite = OwnObserverSite{-33.5, -70.25, 2400.0};
  EXPECT_EQ(ObserverInfoText(inputs), "LAT=S 33.5000\nLON=W  70.2500\nMPC_CODE=2400.000000\n");
}

struct LogLine {
  std::string text;
  int level;
  bool operator==(const LogLine&) const = default;
};

class ComputeArtSatPositionsTest : public ::testing::Test {
 protected:
  ComputeArtSatPositionsTest() {
    observatory.mpcCode = "Z99";
    observatory.latitude = 45.5;
    observatory.latHemisphere = 0;
    observatory.longitude = 10.25;
    observatory.lonHemisphere = 1;
    observatory.height = 321.0;
    request.times = {kTime};
    request.ra = 123.456;
    request.dec = -7.5;
  }
  void SetResult(const std::vector<unsigned char>& file) {
    ASSERT_TRUE(service.SetResultFile(file, data.path(), TestZip()));
  }
  bool Run() {
    ArtSatRunContext context;
    context.inputs.observatory = &observatory;
    context.log = [this](std::string text, int level) { log.push_back({std::move(text), level}); };
    context.polling.sleep = [this](int ms) { elapsedMs += ms; };
    context.polling.clockSeconds = [this] { return elapsedMs / 1000; };
    context.zip = TestZip();
    return ComputeArtSatPositions(request, context);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const LogLine& l : log) t.push_back(l.text);
    return t;
  }
  bool Logged(std::string_view text) const {
    for (const LogLine& l : log)
      if (l.text == text) return true;
    return false;
  }

  ScopedDataDir data;
  MessageBoxRecorder boxes;
  FakeComputeService service;
  Observatory observatory;
  ArtSatRequest request;
  std::vector<LogLine> log;
  std::int64_t elapsedMs = 0;
  bool hostWritten = [this] {
    std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
    return true;
  }();
};

std::string Field(const varnu::test::Upload& upload, const std::string& name) {
  return upload.Field(name);
}

TEST_F(ComputeArtSatPositionsTest, UploadsPollsAndReadsTheSatellites) {
  SetResult(ResultFile(700, {SatelliteBlock({"SAT A", "SAT B"}, 301)}));
  service.queue = {"404", "5", "3", "0"};
  service.done = {"404", "done"};
  ASSERT_TRUE(Run());
  EXPECT_EQ(Names(request.results), (std::vector<std::string>{"SAT A", "SAT B"}));
  EXPECT_EQ(log.front(), (LogLine{"Uploading request...", 48}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Uploading request...",
                         "Upload OK.",
                         "Checking for response...",
                         "CheckQueueStatus: Checking queue status...",
                         "CheckQueueStatus: Waiting for queue status...",
                         "Waiting on 5 request(s) to complete...",
                         "Waiting on 3 request(s) to complete...",
                         "CheckQueueStatus: Solving has now started.",
                         "CheckSolveStatus: Checking solve status...",
                         "CheckSolveStatus: Solving still in progress...",
                         "CheckSolveStatus: A solution has been found",
                         "Downloading solution file...",
                         "Solution file downloaded OK",
                         "ComputeArtSatPositions OK.",
                     }));
  ASSERT_EQ(service.uploads.size(), 1u);
  const varnu::test::Upload& upload = service.uploads[0];
  EXPECT_EQ(
      upload.contentType,
      "multipart/form-data; boundary=---------------------------5162762053845219211291399795");
  EXPECT_EQ(upload.Part("fileToUpload")->filename, "varnu-file.dat");
  EXPECT_EQ(Field(upload, "os_name"), "windows");
  EXPECT_EQ(Field(upload, "obs_code"), "Z99");
  EXPECT_EQ(Field(upload, "obs_lat"), "45.500000");
  EXPECT_EQ(Field(upload, "obs_lon"), "-10.250000");
  EXPECT_EQ(Field(upload, "obj_name"), "");
  EXPECT_EQ(Field(upload, "num_objs"), "0");
  EXPECT_EQ(Field(upload, "num_jd"), "1");
  EXPECT_NEAR(std::stod(Field(upload, "first_jd")), kTime, 1e-4);  // through a Julian Date
  EXPECT_EQ(Field(upload, "req_type"), "700");
  EXPECT_EQ(Field(upload, "submit"), "Upload File");
  EXPECT_EQ(Field(upload, "varnu_version"), "1000");

  // The packed request: five files in order under kind 700.
  const auto packed = ReadWholeFile(GetOpsPath("online_findorb_request.dat"), 1 << 20);
  ASSERT_TRUE(packed);
  ByteReader r(*packed);
  EXPECT_EQ(r.Int32(), 0x1ffff);
  EXPECT_EQ(r.Int32(), 700);
  ASSERT_EQ(r.Int32(), 5);
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) {
    std::string text(static_cast<std::size_t>(*r.Int32()), '\0');
    ASSERT_TRUE(r.Bytes({reinterpret_cast<unsigned char*>(text.data()), text.size()}));
    files.push_back(text);
  }
  EXPECT_EQ(files[0], "LAT=N 45.5000\nLON=W  10.2500\nMPC_CODE=321.000000\n");
  EXPECT_EQ(files[1], "101\n1\n123.45600000\n-7.50000000\n2460263.42592593\n");
  EXPECT_EQ(files[2], "100\r\n101\r\n100\r\n");
  EXPECT_EQ(files[3], "718\r\n");
  EXPECT_EQ(files[4], std::string("\xce\x02\0\0", 4));
}

TEST_F(ComputeArtSatPositionsTest, FailuresEndTheRunWithTheirTexts) {
  const struct {
    const char* name;
    int uploadStatus;
    std::deque<std::string> queue, done;
    std::vector<std::string> lastLines;
  } cases[] = {
      {"upload refused", 500, {"0"}, {"done"}, {"Failed to upload request file"}},
      {"blacklisted",
       200,
       {"-3"},
       {"done"},
       {"CheckQueueStatus: Blacklisted.", "CheckQueueStatus failed."}},
      {"unknown queue code",
       200,
       {"-9"},
       {"done"},
       {"CheckQueueStatus: Received unrecognized queue code: [-9]", "CheckQueueStatus failed."}},
      {"queue too long",
       200,
       {"5"},
       {"done"},
       {"CheckQueueStatus: Local wait time expired; no solution", "CheckQueueStatus failed."}},
      {"no solution",
       200,
       {"0"},
       {"x NoSolution"},
       {"CheckSolveStatus: No solution found", "CheckSolveStatus failed."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    boxes.clear();
    elapsedMs = 0;
    service.uploadStatus = c.uploadStatus;
    service.queue = c.queue;
    service.done = c.done;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(request.results.empty());
    const std::vector<std::string> texts = Texts();
    ASSERT_GE(texts.size(), c.lastLines.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - c.lastLines.size(), texts.end()), c.lastLines);
    if (c.uploadStatus != 200) {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text,
                "HTTP response '500' returned for '127.0.0.1' (response should be 200)");
      EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
  }
}

std::vector<unsigned char> TleTextBlock(const std::vector<std::pair<std::string, int>>& sets) {
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(static_cast<std::int32_t>(sets.size()));
  w.Int32(1);
  for (const auto& [name, id] : sets) {
    WriteTextField(w, name, 32);
    WriteTextField(w, "", 32);
    w.Int32(301);
    WriteTextField(w, "0 " + name, 100);
    WriteTextField(w, "1 " + name, 100);
    WriteTextField(w, "2 " + name, 100);
    w.Int32(id);
  }
  return w.Take();
}

TEST_F(ComputeArtSatPositionsTest, TleRefreshSendsTheStoreListAndReadsTheTexts) {
  request.kind = kArtSatKindTleRefresh;
  EXPECT_FALSE(Run());
  EXPECT_EQ(Texts().back(), "Unable to create file of requested TLE refresh");
  EXPECT_TRUE(service.uploads.empty());

  const std::string list = "131071\r\n4,25544,98067A  \r\n9,43013,17073A  \r\n";
  std::filesystem::create_directories(data.path() / "tle_propagator");
  std::ofstream(data.path() / "tle_propagator" / "000-request-refresh.txt", std::ios::binary)
      << list;
  SetResult(ResultFile(700, {TleTextBlock({{"ISS", 4}}), TleTextBlock({{"NOAA", 9}})}));
  log.clear();
  ASSERT_TRUE(Run());
  ASSERT_EQ(request.results.size(), 2u);
  const struct {
    const char* name;
    int id;
  } expected[] = {{"ISS", 4}, {"NOAA", 9}};
  for (std::size_t i = 0; i < 2; ++i) {
    const SatEntry& e = request.results[i];
    const std::string name = expected[i].name;
    EXPECT_EQ(e.tleId, expected[i].id);
    EXPECT_EQ(TleBlockLine(e, 0), "0 " + name);
    EXPECT_EQ(TleBlockLine(e, 1), "1 " + name);
    EXPECT_EQ(TleBlockLine(e, 2), "2 " + name);
  }
  const auto packed = ReadWholeFile(GetOpsPath("requested-tle-refresh.dat"), 1 << 20);
  ASSERT_TRUE(packed);
  EXPECT_EQ(std::string(packed->begin(), packed->end()), list);
}

TEST_F(ComputeArtSatPositionsTest, ResultOfAnotherKindIsNotRead) {
  SetResult(ResultFile(99, {SatelliteBlock({"SAT A"}, 301)}));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Texts().back(), "Failed to load artsat positions file.");
  EXPECT_TRUE(request.results.empty());
}

TEST_F(ComputeArtSatPositionsTest, NoSiteShowsTheObservatoryBox) {
  ArtSatRunContext context;
  context.log = [this](std::string text, int level) { log.push_back({std::move(text), level}); };
  EXPECT_FALSE(ComputeArtSatPositions(request, context));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Unable to create file for observer info"}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_TRUE(service.uploads.empty());
}

TEST_F(ComputeArtSatPositionsTest, HeatmapRequestAddsTheBlocksIntoTheHeatmap) {
  request.kind = kArtSatKindHeatmap;
  std::vector<unsigned char> block(4 + 2 * kArtSatHeatmapCells, 0);
  varnu::test::Put<std::int32_t>(block, 0, 0x1ffff);
  varnu::test::Put<std::uint16_t>(block, 4 + 2 * 64800, 9);  // the second layer's first cell
  SetResult(ResultFile(700, {block}));
  ASSERT_TRUE(Run());
  ASSERT_EQ(request.heatmap.size(), kArtSatHeatmapCells);
  EXPECT_EQ(request.heatmap[64800], 9);
  EXPECT_TRUE(request.results.empty());
  EXPECT_EQ(Texts().back(), "ComputeArtSatPositions OK.");

  block[0] = 0;
  SetResult(ResultFile(700, {block}));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Texts().back(), "Failed to load artsat heatmap file.");
}

TEST_F(ComputeArtSatPositionsTest, AnEarlierResultIsGoneBeforeTheRun) {
  std::filesystem::create_directories(OpsFolder());
  const std::string result = GetOpsPath("online_findorb_result.dat");
  varnu::test::WriteFileBytes(result, ResultFile(700, {SatelliteBlock({"OLD"}, 301)}));
  service.queue = {"-3"};
  EXPECT_FALSE(Run());
  EXPECT_FALSE(std::filesystem::exists(result));
  EXPECT_TRUE(request.results.empty());
}

}  // namespace
