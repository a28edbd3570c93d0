#include "orbits/compute_request_upload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "foundation/service_hosts.h"
#include "orbits/compute_request_package.h"
#include "orbits/fake_compute_service.h"
#include "orbits/online_compute_client.h"
#include "reports/obs_line_test_lines.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FakeComputeService;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

ZipHelpers TestZip() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

TEST(ComputeRequestUploadTest, BodyLimitsAndFieldOrder) {
  ScopedDataDir data;
  const std::string path = (data.path() / "req.gz").string();
  const std::string boundary = "BOUND";
  RequestFields fields;
  AddRequestFieldText(fields, "t", "x");
  AddRequestFieldDouble(fields, "d", 1.5);
  AddRequestFieldInt(fields, "i", -3);
  const struct {
    std::size_t size;
    const char* error;
  } cases[] = {{0, "FormatContentFromFile: File is empty"},
               {8388608, ""},
               {8388609, "FormatContentFromFile: File size exceeds limit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    varnu::test::WriteFileBytes(path, std::vector<unsigned char>(c.size, 'z'));
    const RequestBody body = FormatContentFromFile(path, fields, boundary);
    EXPECT_EQ(body.error, c.error);
    EXPECT_EQ(body.body.has_value(), std::string(c.error).empty());
  }
  varnu::test::WriteFileBytes(path, {'A', 'B'});
  const std::string body = *FormatContentFromFile(path, fields, boundary).body;
  EXPECT_EQ(body,
            "--BOUND\r\nContent-Disposition: form-data; name=\"fileToUpload\"; "
            "filename=\"varnu-file.dat\"\r\nContent-Type: application/octet-stream\r\n\r\nAB\r\n"
            "--BOUND\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\nx\r\n"
            "--BOUND\r\nContent-Disposition: form-data; name=\"d\"\r\n\r\n1.500000\r\n"
            "--BOUND\r\nContent-Disposition: form-data; name=\"i\"\r\n\r\n-3\r\n"
            "--BOUND\r\nContent-Disposition: form-data; name=\"submit\"\r\n\r\nUpload File\r\n"
            "--BOUND--\r\n");
  EXPECT_EQ(FormatContentFromFile((data.path() / "none").string(), fields, boundary).error,
            "FormatContentFromFile: Could not open file for reading");
}

class ComputeRequestUploadServiceTest : public ::testing::Test {
 protected:
  ComputeRequestUploadServiceTest() {
    observatory.mpcCode = "Z99";
    observatory.latitude = 45.5;
    observatory.longitude = 10.25;
    observatory.lonHemisphere = 1;
    std::ofstream(data.path() / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n";
    EXPECT_TRUE(CreateComputeWorkFolder());
  }
  // The client of the orbit_service setting, on a clock that the sleeps move.
  OnlineComputeClient Client() {
    PlateSolvePolling polling = ComputePolling();
    polling.sleep = [this](int ms) { elapsedMs += ms; };
    polling.clockSeconds = [this] { return elapsedMs / 1000; };
    return OnlineComputeClient(
        LoadServiceHosts().orbitService,
        [this](std::string text, int) { log.push_back(std::move(text)); }, polling, TestZip());
  }
  std::string Gzip(const std::string& plain) {
    const std::string in = (data.path() / "plain").string();
    const std::string out = (data.path() / "plain.gz").string();
    std::ofstream(in, std::ios::binary) << plain;
    EXPECT_TRUE(ZipFile(in, out, true, {}, TestZip()));
    const auto bytes = varnu::test::ReadFileBytes(out);
    return {bytes.begin(), bytes.end()};
  }

  ScopedDataDir data;
  MessageBoxRecorder boxes;
  FakeComputeService service;
  Observatory observatory;
  std::vector<std::string> log;
  std::int64_t elapsedMs = 0;
};

TEST_F(ComputeRequestUploadServiceTest, OrbitRequestGoesOutInTableOrderAndWaitsOnTheQueue) {
  const std::string obs = (data.path() / "obs.txt").string();
  std::ofstream(obs, std::ios::binary)
      << obs_line_test::Observation("     K20A00B").At(16, "2023 02 24.75000 ").text << "\r\n";
  ComputeRequest request;
  request.observationFile = obs;
  ObservationCopyCounter counter;
  RequestPackageContext context;
  context.observatory = &observatory;
  context.zip = TestZip();
  ComputeRequestHeader header;
  ASSERT_TRUE(BuildOrbitRequestPackage(request, counter, context, header));
  service.queue = {"5", "3", "0"};
  service.result = Gzip("result bytes");

  ASSERT_TRUE(Client().Run(header, &observatory));
  const std::vector<std::string> queueLines(log.begin() + 4, log.begin() + 7);
  EXPECT_EQ(queueLines, (std::vector<std::string>{"Waiting on 5 request(s) to complete...",
                                                  "Waiting on 3 request(s) to complete...",
                                                  "CheckQueueStatus: Solving has now started."}));
  const auto result = ReadWholeFile(GetOpsPath("online_findorb_result.dat"), 1 << 20);
  ASSERT_TRUE(result);
  EXPECT_EQ(std::string(result->begin(), result->end()), "result bytes");

  ASSERT_EQ(service.uploads.size(), 1u);
  const varnu::test::Upload& upload = service.uploads[0];
  EXPECT_EQ(upload.Names(),
            (std::vector<std::string>{"fileToUpload", "os_name", "num_procs", "physical_mem",
                                      "varnu_version", "obs_code", "obs_lat", "obs_lon", "obj_name",
                                      "num_objs", "num_jd", "first_jd", "req_type", "submit"}));
  const auto packed = varnu::test::ReadFileBytes(GetOpsPath("online_findorb_request.dat.gz"));
  EXPECT_EQ(upload.Field("fileToUpload"), std::string(packed.begin(), packed.end()));
  EXPECT_EQ(upload.Part("fileToUpload")->filename, "varnu-file.dat");
  EXPECT_EQ(upload.Field("obs_code"), "Z99");
  EXPECT_EQ(upload.Field("obs_lat"), "45.500000");
  EXPECT_EQ(upload.Field("obs_lon"), "-10.250000");
  EXPECT_EQ(upload.Field("obj_name"), "     K20A00B");
  EXPECT_EQ(upload.Field("num_objs"), "1");
  EXPECT_EQ(upload.Field("num_jd"), "0");
  EXPECT_EQ(upload.Field("first_jd"), "1677261600.000000");  // 2023-02-24 18:00:00 UTC
  EXPECT_EQ(upload.Field("req_type"), "400");
  EXPECT_EQ(upload.Field("submit"), "Upload File");
}

TEST_F(ComputeRequestUploadServiceTest, RequestSizeAndStatusDecideTheUpload) {
  const struct {
    const char* name;
    std::size_t size;
    int status;
    const char* box;  // empty: sent
  } cases[] = {
      {"at the limit", 8388608, 200, ""},
      {"one byte more", 8388609, 200, "FormatContentFromFile: File size exceeds limit"},
      {"empty", 0, 200, "FormatContentFromFile: File is empty"},
      {"not found", 10, 404,
       "HTTP response '404' returned for '127.0.0.1' (response should be 200)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    service.uploads.clear();
    service.uploadStatus = c.status;
    std::filesystem::remove(GetOpsPath("online_findorb_response.dat"));
    varnu::test::WriteFileBytes(GetOpsPath("online_findorb_request.dat.gz"),
                                std::vector<unsigned char>(c.size, 'r'));
    const ComputeRequestHeader header{"multiple", 3, 1, 2460000.25, 300};
    const bool sent = Client().UploadComputeRequest(header, &observatory);
    const bool expectSent = std::string(c.box).empty();
    EXPECT_EQ(sent, expectSent);
    EXPECT_EQ(std::filesystem::exists(GetOpsPath("online_findorb_response.dat")), expectSent);
    if (expectSent) {
      ASSERT_EQ(service.uploads.size(), 1u);
      EXPECT_EQ(service.uploads[0].Field("fileToUpload").size(), c.size);
      EXPECT_TRUE(boxes.boxes().empty());
      continue;
    }
    EXPECT_EQ(service.uploads.size(), c.status == 200 ? 0u : 1u);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  }
}

}  // namespace
