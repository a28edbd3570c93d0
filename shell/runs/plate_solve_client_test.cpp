#include "astrometry/plate_solve_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "astrometry/apply_solution.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/plate_solve_token.h"
#include "astrometry/plate_solve_work_folder.h"
#include "shell/runs/solve_input_test_frames.h"
#include "tests/loopback_connection.h"
#include "tests/python_oracle.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

class PlateSolveClientTest : public ::testing::Test {
 protected:
  PlateSolveClientTest() { EXPECT_TRUE(CreateOpsFolder()); }
  PlateSolveClient Client() {
    return PlateSolveClient(t.main.EnsurePlateSolveState(), service.Service(), clock.Polling());
  }
  void Uploaded() { WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [1234-abcd]\n"); }
  // Every step of a single-image solve of image 0, in the order of a solving pass; the
  // solution's pixel scale is 0.0003 degrees.
  bool SolveFirstImage(PlateSolveClient& client, PlateSolveImageInfo& info) {
    if (!client.PlateSolve_SubmitImage({}, 1, 0, false, info) ||
        !client.PlateSolve_CheckQueueStatus(false) || !client.PlateSolve_CheckSolveStatus() ||
        !client.PlateSolve_CheckVerification())
      return false;
    const auto id = LoadResponseFile(t.main, PlateSolveWorkPath(kUploadResponseFile), false);
    double scale = 0.0;
    if (!id || !client.PlateSolve_DownloadSolution(*id) ||
        !client.PlateSolve_ApplyDownloadedSolution(0, &scale))
      return false;
    EXPECT_NEAR(scale, 1.08, 1e-3);
    return true;
  }

  SolveInputSet t;
  ScriptedService service;
  FakeClock clock;
};

TEST_F(PlateSolveClientTest, WorkFolderBelongsToThisProcessAndGoesWithItsFiles) {
  const fs::path folder = t.data.path() / "ops" / ("p" + std::to_string(::getpid()));
  EXPECT_EQ(PlateSolveWorkFolder(), folder.string());
  EXPECT_EQ(PlateSolveWorkPath(kDoneFile), (folder / "response_plate_solve_done.txt").string());
  EXPECT_TRUE(CreateOpsFolder());  // again: the folder exists already
  WriteBytes(PlateSolveWorkPath(kDoneFile), "solved\n");
  EXPECT_TRUE(DeleteOpsFolder());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::is_directory(t.data.path() / "ops"));
}

TEST_F(PlateSolveClientTest, SolvedReferenceImageGainsTheSolutionAndKeepsItsData) {
  t.List({StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0)}, 300, 200);
  const std::string image = t.set.entries[0].path;
  FitsFile before;
  ASSERT_TRUE(before.Read(image, false));
  const std::string original = ReadBytes(image);
  service.Script("/upload.php", {{200, "OK [1234-abcd]\n"}});
  service.Script("/plate_solve_queue/1234-abcd", {{200, "0\n"}});
  service.Script("/plate_solve_results/1234-abcd/done.txt", {{200, "solved\n"}});
  service.Script("/plate_solve_results/1234-abcd/my3.solved", {{200, ""}});
  service.Script("/plate_solve_results/1234-abcd/my3.wcs", {{200, TanHeader()}});

  PlateSolveClient client = Client();
  PlateSolveImageInfo info;
  ASSERT_TRUE(SolveFirstImage(client, info));
  EXPECT_EQ(info.imageCount, 1);
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(service.requests,
            (std::vector<std::string>{"POST /upload.php", "GET /plate_solve_queue/1234-abcd",
                                      "GET /plate_solve_results/1234-abcd/done.txt",
                                      "GET /plate_solve_results/1234-abcd/my3.solved",
                                      "GET /plate_solve_results/1234-abcd/my3.wcs"}));
  ASSERT_FALSE(service.uploadParts.empty());
  EXPECT_EQ(service.uploadParts[0], "fileToUpload|varnu-file.fits|application/octet-stream|" +
                                        ReadBytes(PlateSolveWorkPath(kXYListFile)));

  std::vector<std::string> expected = HeaderKeywords(image);
  expected.resize(before.cards().size());
  for (const char* name : {"CTYPE1", "CTYPE2", "EQUINOX", "CRPIX1", "CRPIX2", "CRVAL1", "CRVAL2",
                           "CD1_1", "CD1_2", "CD2_1", "CD2_2", "T_IS_REF"})
    expected.push_back(name);
  EXPECT_EQ(HeaderKeywords(image), expected);
  FitsFile after;
  ASSERT_TRUE(after.Read(image, false));
  EXPECT_EQ(ParseFitsValue(*after.Lookup("T_IS_REF")), "T");
  EXPECT_EQ(after.Lookup("CRVAL1")->substr(0, 40),
            FitsCardText("CRVAL1", "187.5 / RA of reference point").substr(8, 40));
  const std::string now = ReadBytes(image);
  EXPECT_EQ(now.substr(static_cast<std::size_t>(after.headerSize())),
            original.substr(static_cast<std::size_t>(before.headerSize())));

  const std::vector<std::string> lines = t.TakeLines();
  for (const char* text :
       {"Starting plate solve.", "Use Expected=[0]", "Using default star extraction.",
        "XY list generated OK", "Upload complete", "CheckQueueStatus: Solving has now started.",
        "CheckSolveStatus: A solution has been found", "Verification OK"})
    EXPECT_TRUE(Logged(lines, text)) << text;
}

TEST_F(PlateSolveClientTest, SubmitReportsWhereItStopped) {
  t.List({StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 2, 1.5, 1000.0, 0.0)}, 300, 200);
  service.Script("/upload.php", {{503, "busy"}});
  const struct {
    int index, mode;
    std::vector<std::string> present, absent;
  } cases[] = {
      {3,
       1,
       {"Loading image for source extraction...", "Could not load image."},
       {"Generating XY list..."}},
      {0,
       2,
       {"Using extended star extraction.", "XY list generated OK",
        "HTTP response '503' returned for '127.0.0.1' (response should be 200)", "Upload failed."},
       {"Upload complete", "Using default star extraction."}},
  };
  PlateSolveClient client = Client();
  PlateSolveSearch search;
  search.useExpected = true;
  search.expectedRA = 187.5;
  for (const auto& c : cases) {
    PlateSolveImageInfo info{1, 2, 3, 4, 5};
    EXPECT_FALSE(client.PlateSolve_SubmitImage(search, c.mode, c.index, false, info));
    EXPECT_EQ(info.imageCount, 1);
    const std::vector<std::string> lines = t.TakeLines();
    EXPECT_TRUE(Logged(lines, " Expected RA=[187.50000] deg"));
    for (const std::string& text : c.present) EXPECT_TRUE(Logged(lines, text)) << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(Logged(lines, text)) << text;
  }
}

TEST_F(PlateSolveClientTest, PollsActOnEachAnswerOfTheService) {
  enum Poll { kQueue, kSolve, kVerify };
  const std::string queue = "/plate_solve_queue/1234-abcd";
  const std::string done = "/plate_solve_results/1234-abcd/done.txt";
  const std::string verified = "/plate_solve_results/1234-abcd/my3.solved";
  const struct {
    Poll poll;
    std::vector<Answer> answers;
    bool result;
    std::vector<std::string> lines;  // after the checking text
    std::vector<int> sleeps;
  } cases[] = {
      {kQueue, {{200, "-3\n"}}, false, {"CheckQueueStatus: Blacklisted."}, {3000}},
      {kQueue,
       {{200, "3\n"}, {200, "-2"}, {404}, {200, "0"}},
       true,
       {"Waiting on 3 request(s) to complete...", "CheckQueueStatus: Waiting for queue status...",
        "CheckQueueStatus: Waiting for queue status...",
        "CheckQueueStatus: Solving has now started."},
       {3000, 6000, 6000, 6000}},
      {kQueue,
       {{200, "-4"}},
       false,
       {"CheckQueueStatus: Too many requests in the past 1 min."},
       {3000}},
      {kQueue,
       {{200, "-5"}},
       false,
       {"CheckQueueStatus: Too many requests in the past 15 min."},
       {3000}},
      {kQueue,
       {{200, "-6"}},
       false,
       {"CheckQueueStatus: Too many requests in the past 1 hour."},
       {3000}},
      {kQueue, {{200, "-1"}}, false, {"CheckQueueStatus: Unable to check queue status"}, {3000}},
      {kQueue,
       {{200, "\r\n"}},
       false,
       {"CheckQueueFile: Invalid response file received (2)",
        "CheckQueueStatus: Unable to check queue status"},
       {3000}},
      {kQueue,
       {{200, ""}},
       false,
       {"CheckQueueFile: Invalid response file received (1)",
        "CheckQueueStatus: Unable to check queue status"},
       {3000}},
      {kQueue,
       {{500, "0"}},
       false,
       {"HTTP response '500' returned for '127.0.0.1' (response should be or 404 or 200)",
        "CheckQueueStatus: Unable to check queue status"},
       {3000}},
      {kSolve, {{200, "NoSolution\n"}}, false, {"CheckSolveStatus: No solution found"}, {3000}},
      {kSolve,
       {{200, "NoSolution\ntime limit of 120 s reached\r\n"}},
       false,
       {"CheckSolveStatus: No solution found (time limit of 120 s reached)"},
       {3000}},
      {kSolve,
       {{200, "NoSolution\nno match\n"}},
       false,
       {"CheckSolveStatus: No solution found (no match)"},
       {3000}},
      {kSolve,
       {{404}, {200, ""}},
       true,
       {"CheckSolveStatus: Solving still in progress...",
        "CheckSolveStatus: A solution has been found"},
       {3000, 6000}},
      {kSolve,
       {{200, "solved: NoSolutionFile\n"}},
       false,
       {"CheckSolveStatus: No solution found"},
       {3000}},
      {kVerify,
       {{404}, {200, "x"}},
       true,
       {"Verification still in progress...", "Verification OK"},
       {3000, 6000}},
      {kVerify,
       {{403}},
       false,
       {"HTTP response '403' returned for '127.0.0.1' (response should be or 404 or 200)",
        "Unable to check verification status"},
       {3000}},
  };
  const char* checking[] = {"CheckQueueStatus: Checking queue status...",
                            "CheckSolveStatus: Checking solve status...",
                            "Checking verification status..."};
  Uploaded();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    service.Script(c.poll == kQueue ? queue : c.poll == kSolve ? done : verified, c.answers);
    clock = {};
    PlateSolveClient client = Client();
    const bool result = c.poll == kQueue   ? client.PlateSolve_CheckQueueStatus(false)
                        : c.poll == kSolve ? client.PlateSolve_CheckSolveStatus()
                                           : client.PlateSolve_CheckVerification();
    EXPECT_EQ(result, c.result);
    std::vector<std::string> lines = {checking[c.poll]};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(t.TakeLines(), lines);
    EXPECT_EQ(clock.sleeps, c.sleeps);
  }
}

TEST_F(PlateSolveClientTest, PollEndsAfterItsLocalWaitAndOnAbort) {
  Uploaded();
  PlateSolveClient client = Client();
  EXPECT_FALSE(client.PlateSolve_CheckSolveStatus());
  // Requests at 3, 9, ..., 117 s; the check at 123 s ends the poll.
  EXPECT_EQ(service.requests.size(), 20u);
  EXPECT_EQ(clock.milliseconds, 123000);
  std::vector<std::string> lines = t.TakeLines();
  EXPECT_EQ(lines.back(), "CheckSolveStatus: Local wait time expired; no solution");
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "CheckSolveStatus: Solving still in progress..."), 20);

  // A request exactly at the local wait is still made.
  service.requests.clear();
  clock = {};
  PlateSolvePolling atTheLimit = clock.Polling();
  atTheLimit.firstSleepMs = 0;
  EXPECT_FALSE(PlateSolveClient(t.main.EnsurePlateSolveState(), service.Service(), atTheLimit)
                   .PlateSolve_CheckSolveStatus());
  EXPECT_EQ(service.requests.size(), 21u);
  t.TakeLines();

  t.main.EnsurePlateSolveState().abortRequested = true;
  EXPECT_FALSE(client.PlateSolve_CheckQueueStatus(false));
  EXPECT_EQ(t.TakeLines(), (std::vector<std::string>{"CheckQueueStatus: Received abort request."}));
  EXPECT_EQ(service.requests.size(), 21u);
}

TEST_F(PlateSolveClientTest, RequestIdentifierOfTheUploadResponse) {
  const std::string id101(101, 'x');
  const struct {
    std::string line;
    std::string id1, id2, error;
  } cases[] = {
      {"OK [1234-abcd]\n", "1234", "abcd", ""},
      {"[12-ab-cd]", "12", "ab-cd", ""},
      {"[-abc]", "", "", "LoadResponseFile: Unrecognized response (103)."},
      {"[abc]", "", "", "LoadResponseFile: Unrecognized response (102)."},
      {"[abc-", "", "", "LoadResponseFile: Unrecognized response (104)."},
      {"[abc-]", "", "", "LoadResponseFile: Unrecognized response (105)."},
      {"abc-def]", "", "", "LoadResponseFile: Unrecognized response (101)."},
      {"[" + id101 + "-a]", "", "", "LoadResponseFile: Unrecognized response (103)."},
      {"[a-" + id101 + "]", "", "", "LoadResponseFile: Unrecognized response (105)."},
      {"[" + id101.substr(1) + "-" + id101.substr(1) + "]", id101.substr(1), id101.substr(1), ""},
      {"Not a valid request [1-2]", "", "", "LoadResponseFile: Not a valid request."},
  };
  const std::string path = PlateSolveWorkPath(kUploadResponseFile);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes(path, c.line + "\nOK [9-9]\n");
    const auto id = LoadResponseFile(t.main, path, false);
    EXPECT_EQ(id.has_value(), c.error.empty());
    EXPECT_EQ(id ? id->id1 + " " + id->id2 : " ", c.id1 + " " + c.id2);
    EXPECT_EQ(t.TakeLines(),
              c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
  }
  WriteBytes(path, "");
  EXPECT_FALSE(LoadResponseFile(t.main, path, false));
  EXPECT_FALSE(LoadResponseFile(t.main, path + ".absent", true));
  t.window.Flush();
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{"LoadResponseFile: Unable to read response file"}));
  EXPECT_EQ(t.window.logLines,
            (std::vector<std::string>{"LoadResponseFile: Unable to open response file"}));
}

UploadFields SampleFields() {
  UploadFields fields;
  fields.userName = "observer";
  fields.passwordDigest = "5CA2E8E5";
  fields.osInfo = "linux.6.1.0";
  fields.processors = 8;
  fields.physicalMemoryKb = 16000000;
  fields.dataFolder = "/home/o/.local/share/Varnu";
  fields.version = 1000;
  fields.image = {1700000000.25, 30, 5, 300, 200};
  fields.search = {2, true, 187.5, -0.5, 1.5, 0.5, 3.25};
  fields.wantBatch = true;
  return fields;
}

TEST_F(PlateSolveClientTest, UploadBodyIsTheMultipartFormByteForByte) {
  const std::string xy("SIMPLE\0\r\n--x", 12);
  const std::string b = "---------------------------5162762053845219211291399795";
  const auto part = [&](const char* name, const char* value) {
    return "--" + b + "\r\nContent-Disposition: form-data; name=\"" + name +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + value + "\r\n";
  };
  const std::string expected =
      "--" + b +
      "\r\nContent-Disposition: form-data; name=\"fileToUpload\"; filename=\"varnu-file.fits\""
      "\r\nContent-Type: application/octet-stream\r\n\r\n" +
      xy + "\r\n" + part("username", "observer") + part("password", "5CA2E8E5") +
      part("os_info", "linux.6.1.0") + part("num_procs", "8") + part("physical_mem", "16000000") +
      part("path_app_data", "/home/o/.local/share/Varnu") + part("varnu_version", "1000") +
      part("obs_code", "none") + part("img_info", "1700000000.250000x30.000000x5x300x200") +
      part("svr_info", "2x1x187.500000x-0.500000x1.500000x0.500000x3.250000") +
      part("want_batch", "1x0x0x0x0") + "--" + b +
      "\r\nContent-Disposition: form-data; name=\"submit\"\r\n\r\nUpload Image\r\n--" + b +
      "--\r\n";
  EXPECT_EQ(FormatUploadBody(xy, kPlateSolveBoundary, SampleFields()), expected);

  // What goes over the wire: that body for the file's bytes, with its own Content-Type.
  const std::string xyPath = PlateSolveWorkPath(kXYListFile);
  WriteBytes(xyPath, xy);
  service.Script("/upload.php", {{200, "OK [1-2]\n"}});
  const UploadFields& sample = SampleFields();
  ASSERT_TRUE(Client().PlateSolve_UploadXYList("/upload.php", xyPath, "none", sample.image,
                                               sample.search, true));
  const UploadFields machine = MachineUploadFields();
  const std::string octet = "|application/octet-stream|";
  EXPECT_EQ(service.uploadParts,
            (std::vector<std::string>{
                "fileToUpload|varnu-file.fits|application/octet-stream|" + xy,
                "username|" + octet + "observer", "password|" + octet + "5CA2E8E5",
                "os_info|" + octet + machine.osInfo,
                "num_procs|" + octet + std::to_string(machine.processors),
                "physical_mem|" + octet + std::to_string(machine.physicalMemoryKb),
                "path_app_data|" + octet + t.data.str(), "varnu_version|" + octet + "1000",
                "obs_code|" + octet + "none",
                "img_info|" + octet + "1700000000.250000x30.000000x5x300x200",
                "svr_info|" + octet + "2x1x187.500000x-0.500000x1.500000x0.500000x3.250000",
                "want_batch|" + octet + "1x0x0x0x0", "submit|||Upload Image"}));
  EXPECT_EQ(service.uploadType, "multipart/form-data; boundary=" + b);
  UploadFields sent = machine;
  sent.userName = "observer";
  sent.passwordDigest = "5CA2E8E5";
  sent.image = sample.image;
  sent.search = sample.search;
  sent.wantBatch = true;
  EXPECT_EQ(service.uploadLength,
            std::to_string(FormatUploadBody(xy, kPlateSolveBoundary, sent).size()));
  EXPECT_EQ(ReadBytes(PlateSolveWorkPath(kUploadResponseFile)), "OK [1-2]\n");
  EXPECT_EQ(t.TakeLines(), (std::vector<std::string>{"Beginning upload...", "Upload complete"}));
}

TEST_F(PlateSolveClientTest, PasswordDigestIsZlibsCrc32) {
  const std::vector<std::string> passwords = {"secret", "+void-pw+", "", "p\xc3\xa4ss w0rd!"};
  std::string ours;
  for (const std::string& password : passwords) ours += PasswordDigest(password) + "\n";
  const auto oracle = PythonOutput(
      "import sys, zlib",
      "for p in sys.argv[1:]: print('%08X' % zlib.crc32(p.encode('utf-8', 'surrogateescape')))",
      passwords);
  if (!oracle) GTEST_SKIP() << "python3 with zlib is not available";
  EXPECT_EQ(ours, *oracle);
  EXPECT_EQ(PasswordDigest("123456789"), "CBF43926");
}

TEST_F(PlateSolveClientTest, XYListSizeLimits) {
  const std::string path = PlateSolveWorkPath(kXYListFile);
  const struct {
    std::size_t size;
    const char* error;
  } cases[] = {{2097152, nullptr},
               {2097153, "FormatContentFromFile: File size exceeds limit"},
               {0, "FormatContentFromFile: File is empty"}};
  for (const auto& c : cases) {
    WriteBytes(path, std::string(c.size, 'x'));
    const auto body = FormatContentFromFile(t.main, path, kPlateSolveBoundary, SampleFields());
    EXPECT_EQ(body.has_value(), c.error == nullptr) << c.size;
    EXPECT_GT(body ? body->size() : c.size + 1, c.size);
    EXPECT_EQ(t.TakeLines(),
              c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  EXPECT_FALSE(FormatContentFromFile(t.main, path + ".absent", kPlateSolveBoundary, {}));
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{"FormatContentFromFile: Could not open file for reading"}));
}

TEST_F(PlateSolveClientTest, DownloadSavesOnlyWhatAnsweredOk) {
  const std::string local = PlateSolveWorkPath(kDoneFile);
  const struct {
    Answer answer;
    int result;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {{200, "solved\n"}, 0, "solved\n", {}},
      {{404, "missing"}, 2, "solved\n", {}},
      {{500, "oops"},
       -1,
       "solved\n",
       {"HTTP response '500' returned for '127.0.0.1' (response should be or 404 or 200)"}},
  };
  PlateSolveClient client = Client();
  for (const auto& c : cases) {
    service.Script("/f", {c.answer});
    EXPECT_EQ(client.DownloadFile("/f", local, false), c.result);
    EXPECT_EQ(ReadBytes(local), c.content);
    EXPECT_EQ(t.TakeLines(), c.lines);
  }
  service.Script("/f", {{200, "x"}});
  EXPECT_EQ(client.DownloadFile("/f", t.dir.str() + "/absent/x", false), -1);
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{"DownloadFile: Could not open file for writing"}));

  // Nothing listens on a port that was just released.
  int closedPort = 0;
  {
    Loopback<> gone;
    gone.Start();
    closedPort = gone.port();
  }
  PlateSolveService nowhere =
      *PlateSolveServiceAt("http://127.0.0.1:" + std::to_string(closedPort), "observer");
  EXPECT_EQ(
      PlateSolveClient(t.main.EnsurePlateSolveState(), nowhere).DownloadFile("/f", local, false),
      -1);
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{"Unable to establish a connection with '127.0.0.1'"}));
}

TEST_F(PlateSolveClientTest, SolutionAndVerificationDownloadsNeedOk) {
  const RequestId id{"7", "x"};
  service.Script("/plate_solve_results/7-x/my3.wcs", {{404}});
  PlateSolveClient client = Client();
  EXPECT_FALSE(client.PlateSolve_DownloadSolution(id));
  EXPECT_EQ(client.CheckVerificationFile(id), 2);
  EXPECT_EQ(t.TakeLines(),
            (std::vector<std::string>{
                "HTTP response '404' returned for '127.0.0.1' (response should be 200)"}));
  Uploaded();
  service.Script("/plate_solve_results/1234-abcd/my3.wcs_idx", {{404}, {200, "index-4107"}});
  EXPECT_FALSE(client.DownloadSolvedFilename());
  EXPECT_EQ(
      t.TakeLines(),
      (std::vector<std::string>{"DownloadSolvedFilename: Unable to download solved filename."}));
  EXPECT_TRUE(client.DownloadSolvedFilename());
  EXPECT_EQ(ReadBytes(PlateSolveWorkPath(kSolvedIndexFile)), "index-4107");
}

// An image with an old solution, T_IS_REF and EQUINOX, and an extension after its data.
std::string ImageWithOldSolution() {
  std::vector<unsigned char> bytes = FitsHeaderBytes(
      ImageCards(16, 4, 3,
                 {FitsCardText("EXTEND", "T"), FitsCardText("EQUINOX", "2000"),
                  FitsCardText("CTYPE1", "'RA---TAN-SIP'"), FitsCardText("A_ORDER", "2"),
                  FitsCardText("A_2_0", "1E-7"), FitsCardText("T_IS_REF", "'T'"),
                  FitsCardText("OBJECT", "'field'"), FitsCardText("BP_3_0", "1E-9")}));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>{1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Append(bytes, FitsHeaderBytes(ImageCards(8, 2, 2, {}, false)));
  Append(bytes, FitsDataBytes(std::vector<std::uint8_t>{1, 2, 3, 4}));
  return Text(bytes);
}

TEST_F(PlateSolveClientTest, ApplySolutionReplacesTheCardsAndKeepsEveryByteAfterTheHeader) {
  const std::string image = t.dir.str() + "/image.fits";
  const std::string original = ImageWithOldSolution();
  const std::string solution = TanHeader();
  const std::string solutionPath = t.dir.str() + "/my3.wcs";
  WriteBytes(solutionPath, solution);
  // The same header as a block without its padding and without END.
  const std::size_t endAt = solution.find("END     ");
  const std::string block = solution.substr(0, endAt);
  ASSERT_NE(block.size() % kFitsBlockSize, 0u);

  const std::vector<std::string> kept = {"SIMPLE", "BITPIX", "NAXIS", "NAXIS1",
                                         "NAXIS2", "EXTEND", "OBJECT"};
  const struct {
    bool fromBlock;
    bool reference;
    std::vector<std::string> added;
  } cases[] = {
      {false,
       true,
       {"CTYPE1", "CTYPE2", "EQUINOX", "CRPIX1", "CRPIX2", "CRVAL1", "CRVAL2", "CD1_1", "CD1_2",
        "CD2_1", "CD2_2", "T_IS_REF"}},
      {true,
       false,
       {"CTYPE1", "CTYPE2", "EQUINOX", "CRPIX1", "CRPIX2", "CRVAL1", "CRVAL2", "CD1_1", "CD1_2",
        "CD2_1", "CD2_2", "T_IS_REF"}},
  };
  for (const auto& c : cases) {
    WriteBytes(image, original);
    ASSERT_TRUE(c.fromBlock ? ApplySolution(t.main, image, Bytes(block), c.reference)
                            : ApplySolution(t.main, image, solutionPath, c.reference));
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(HeaderKeywords(image), expected);
    FitsFile header;
    ASSERT_TRUE(header.Read(image, false));
    EXPECT_EQ(header.cards().back().value.substr(0, 12),
              c.reference ? "= 'T'       " : "= 'F'       ");
    EXPECT_EQ(ReadBytes(image).substr(static_cast<std::size_t>(header.headerSize())),
              original.substr(kFitsBlockSize));
  }

  // A source that is no FITS header, or a header without a full solution, leaves the image as
  // it was.
  WriteBytes(solutionPath, "no header");
  WriteBytes(image, original);
  EXPECT_FALSE(ApplySolution(t.main, image, solutionPath, true));
  EXPECT_FALSE(ApplySolution(t.main, image + ".absent", Bytes(solution), true));
  EXPECT_FALSE(ApplySolution(t.main, image, Bytes(solution.substr(0, endAt - 80 * 3)), true));
  EXPECT_EQ(ReadBytes(image), original);
  EXPECT_EQ(t.TakeLines(), (std::vector<std::string>{
                               "ApplySolution: Unable to read source FITS header",
                               "ApplySolution: Unable to read destination FITS header",
                               "ApplySolution: Source FITS header holds no plate solution"}));
}

// Our own service program with the stand-in solver, and a set of one star field.
class PlateSolveRealServiceTest : public PlateSolveClientTest {
 protected:
  void SetUp() override {
    if (!RealSolveService::Built())
      GTEST_SKIP() << "the service program and its stand-in solver are not built";
    service_.emplace(t.dir.path() / "service");
    ASSERT_GT(service_->port(), 0) << service_->Log();
    t.List({StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0)}, 300, 200);
  }
  PlateSolveClient RealClient() {
    return PlateSolveClient(t.main.EnsurePlateSolveState(), service_->Service(),
                            RealSolveService::QuickPolling());
  }

  std::optional<RealSolveService> service_;
};

// Walked from upload to solution.
TEST_F(PlateSolveRealServiceTest, SolvesTheUploadedImage) {
  RealSolveService& real = *service_;
  PlateSolveClient client = RealClient();
  PlateSolveImageInfo info;
  ASSERT_TRUE(SolveFirstImage(client, info));
  ASSERT_TRUE(client.DownloadSolvedFilename());
  FitsFile header;
  ASSERT_TRUE(header.Read(t.set.entries[0].path, false));
  EXPECT_EQ(ParseFitsValue(*header.Lookup("CTYPE1")), "RA---TAN");
  EXPECT_EQ(ParseFitsValue(*header.Lookup("T_IS_REF")), "T");
  EXPECT_NE(ReadBytes(PlateSolveWorkPath(kSolvedIndexFile)).find("index"), std::string::npos);
  EXPECT_TRUE(real.Stop());
}

// The status of an upload of body sent from the loopback address given; 0 without an answer.
int StatusOfUploadFrom(int port, const std::string& from, const std::string& body) {
  const UniqueFd fd = OpenLoopbackConnection(port, from);
  const std::string request =
      "POST /upload.php HTTP/1.1\r\nContent-Type: multipart/form-data; "
      "boundary=" +
      std::string(kPlateSolveBoundary) + "\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  char head[12] = {};
  if (!fd ||
      ::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(request.size()) ||
      ::recv(fd.get(), head, sizeof head, MSG_WAITALL) != sizeof head)
    return 0;
  return std::atoi(head + 9);
}

// Another local process guesses the account's password from 127.0.0.0/8, this client's own
// address first; the client still solves with the token of its earlier good login.
TEST_F(PlateSolveRealServiceTest, SolvesForItsClientDuringAFloodOfTheAccountsName) {
  RealSolveService& real = *service_;
  PlateSolveClient client = RealClient();
  PlateSolveImageInfo info;
  ASSERT_TRUE(SolveFirstImage(client, info));
  ASSERT_FALSE(LoadPlateSolveToken().empty());
  EXPECT_EQ(fs::status(PlateSolveTokenPath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  UploadFields guess = MachineUploadFields();
  guess.userName = "observer";
  guess.passwordDigest = PasswordDigest("guess");
  const std::string body = FormatUploadBody("x", kPlateSolveBoundary, guess);
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0}, held{0};
  std::thread flood([&] {
    for (int i = 0; !stop; ++i) {
      const std::string from = i < 8 ? "127.0.0.1" : "127.0.0." + std::to_string(2 + i % 200);
      const int status = StatusOfUploadFrom(real.port(), from, body);
      if (status == 403) ++refused;
      if (status == 429) ++held;
    }
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (held < 10 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  const bool solved = held >= 10 && SolveFirstImage(client, info);
  stop = true;
  flood.join();
  ASSERT_GE(held, 10) << real.Log();
  EXPECT_GE(refused, 5);
  EXPECT_TRUE(solved) << real.Log();
  EXPECT_TRUE(real.Stop());
}

}  // namespace
