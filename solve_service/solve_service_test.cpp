/*
 * Runs the service on a loopback port with solve_field_standin as its solver, uploads generated xy
 * lists over HTTP and checks the answers, the result files and the folders left on disk. The lists
 * steer the solver: one or two stars find no match, more give a solution, and certain flux values
 * on the first star make it hang, report its time limit or need a full run. Solving goes on after
 * the upload is answered, so tests wait for a done file before they read other results once.
 * Calling a start helper again on the same fixture restarts the service over the data folder of
 * the previous one, which is how restarts are tested.
 */
#include "solve_service/solve_service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/binary_io.h"
#include "platform/http.h"
#include "solve_service/credentials.h"
#include "solve_service/gzip_codec.h"
#include "tests/solve_service_client.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace solve_service {
namespace {

using test::Fields;
using test::ServiceClient;
using test::SingleFields;
using test::Stars;
using test::UploadBody;
using test::XyListBytes;

constexpr const char* kUser = "observer";
constexpr const char* kPassword = "correct horse";

class SolveServiceTest : public ::testing::Test {
 protected:
  // The digest goes in here and also in the password field of the uploads, so both sides use the
  // same PasswordDigest text. What is not set here keeps its ServiceSettings default, such as one
  // solver and a retention of seven days.
  ServiceSettings Settings(int timeLimitSeconds = 30, RateLimits limits = {}) {
    ServiceSettings settings;
    settings.dataFolder = data_.path() / "service";
    settings.user = kUser;
    settings.passwordDigest = PasswordDigest(kPassword);
    settings.solver = {varnu::test::BinDir() + "/bin/solve_field_standin", timeLimitSeconds};
    settings.limits = limits;
    return settings;
  }

  void StartService(int timeLimitSeconds = 30, RateLimits limits = {}) {
    StartWith(Settings(timeLimitSeconds, limits));
  }

  // A service on the same data folder replaces the running one.
  void StartWith(const ServiceSettings& settings) {
    client_.reset();
    // The old service has to be gone before the next is built: a plain assignment of make_unique
    // would construct the new one first, and two services would exist on one data folder.
    service_.reset();
    service_ = std::make_unique<SolveService>(settings);
    // Port 0 lets the system pick a free port, so test runs do not collide; the client then asks
    // the service which one it got.
    ASSERT_EQ(service_->Start("127.0.0.1", 0), "");
    client_ = std::make_unique<ServiceClient>(service_->port());
  }

  // Must match the folder the service makes under the dataFolder given in Settings.
  std::filesystem::path RequestsFolder() const { return data_.path() / "service" / "requests"; }

  // The batch's "id1-id2" on the reference request; empty when it was not taken.
  std::string UploadBatch(const std::string& reference, const std::vector<std::string>& lists) {
    // The first dash is the right place to split because id1 contains none, whatever id2 holds. An
    // empty reference does not throw: find gives npos, npos + 1 wraps to 0, and both parts come
    // out empty.
    const std::size_t dash = reference.find('-');
    const auto answer = client_->Post(
        "/upload_batch_solve.php",
        UploadBody(test::BatchFile(reference.substr(0, dash), reference.substr(dash + 1), lists),
                   {{"username", kUser}, {"password", PasswordDigest(kPassword)}}));
    // A failed connection and a refused batch both end as an empty string; a test that needs the
    // difference has to post for itself.
    const auto [id1, id2] =
        answer ? ServiceClient::RequestId(answer->body) : std::pair<std::string, std::string>();
    return id1.empty() ? std::string() : id1 + "-" + id2;
  }

  // Uploads an xy list with the right credentials; the request's "id1-id2".
  std::string Upload(const std::string& xyList, const Fields& fields = {}) {
    // Empty fields stand for the default credentials, so this helper cannot send a form without
    // fields.
    const auto result = client_->Post(
        "/upload.php",
        UploadBody(xyList,
                   fields.empty() ? SingleFields(kUser, PasswordDigest(kPassword)) : fields));
    // An upload over a rate limit still gets an id here, since that refusal shows in the queue
    // value. An empty result means no answer, another status than 200, or a body without an id.
    if (!result || result->status != 200) return {};
    const auto [id1, id2] = ServiceClient::RequestId(result->body);
    return id1.empty() ? std::string() : id1 + "-" + id2;
  }

  // Returns after the solution is published, so the id can be used as a batch reference at once.
  // It uses EXPECT because the ASSERT macros need a function that returns void; a failure is
  // recorded and the test goes on.
  std::string SolvedReference() {
    const std::string id = Upload(XyListBytes(300, 200, Stars(5)));
    EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id + "/done.txt"), "solved\n");
    return id;
  }

  // The solver's arguments, one per line, so an option and its value are matched as
  // "--ra\n187.5\n". A single request runs in "solve", the images of a batch in "img0001" and on,
  // counted from 1. A file that cannot be opened gives an empty string.
  std::string StandinArguments(const std::string& id, const char* folder = "solve") {
    std::ifstream file(RequestsFolder() / id / folder / "standin_args.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Members are destroyed in reverse order: the client goes first, then the service, and the
  // temporary folder last, when no solver works in it any more. Keep this order when adding
  // members.
  varnu::test::TempDir data_;
  std::unique_ptr<SolveService> service_;
  std::unique_ptr<ServiceClient> client_;
};

// The time limit decides what the hang is good for: 1 second lets a test see the run end, 600
// seconds keeps the one solver occupied for as long as a test needs.
std::vector<XyStar> HangingStars() {
  auto stars = Stars(4);
  stars.front().flux = 666;  // the stand-in hangs on this list
  return stars;
}

// Counts direct entries, files as well as folders, without going into subfolders. The folder must
// exist, or directory_iterator throws.
std::size_t CountEntries(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

TEST_F(SolveServiceTest, SolvedUploadWalksQueueDoneVerificationAndSolution) {
  StartService();
  // From its third number on, the last field comes back as solver options: 187.5 as --ra, 45.25 as
  // --dec, 1.5 as --radius, 1.8 and 2.2 as the scale bounds. The width of 300 is the one given to
  // XyListBytes.
  const auto answer = client_->Post(
      "/upload.php",
      UploadBody(XyListBytes(300, 200, Stars(3, 187.5f, 45.25f)),
                 SingleFields(kUser, PasswordDigest(kPassword),
                              "2x1x187.500000x45.250000x1.500000x1.800000x2.200000")));
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  const auto [id1, id2] = ServiceClient::RequestId(answer->body);
  ASSERT_FALSE(id1.empty());
  // Paths join the two parts with a dash and the helpers split at the first one, so a dash in id1
  // would break both.
  EXPECT_EQ(id1.find('-'), std::string::npos);
  EXPECT_LE(id2.size(), 100u);
  const std::string id = id1 + "-" + id2;

  // The files below are read once, without waiting, so the service has to publish done.txt after
  // them.
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id + "/done.txt"), "solved\n");
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + id)->body, "0\n");
  EXPECT_EQ(client_->Get("/plate_solve_results/" + id + "/my3.solved")->status, 200);
  EXPECT_EQ(client_->Get("/plate_solve_results/" + id + "/my3.wcs_idx")->body,
            "index-standin-07.fits\n");
  // FITS files come in blocks of 2880 bytes, so a length that is no multiple of that means a cut
  // or unpadded header.
  const std::string wcs = client_->Get("/plate_solve_results/" + id + "/my3.wcs")->body;
  EXPECT_EQ(wcs.size() % 2880, 0u);
  EXPECT_TRUE(IsPlateSolutionHeader(wcs));
  EXPECT_NE(wcs.find("CRVAL1  =                187.5"), std::string::npos);

  const std::string args = StandinArguments(id);
  for (const char* expected : {"--ra\n187.5\n--dec\n45.25\n--radius\n1.5\n",
                               "--scale-low\n1.8\n--scale-high\n2.2\n", "--width\n300\n"}) {
    EXPECT_NE(args.find(expected), std::string::npos) << expected << " in\n" << args;
  }
}

TEST_F(SolveServiceTest, TakesAListOfTheLargestSizeFromTheClientsTransport) {
  StartService();
  std::string xy = XyListBytes(300, 200, Stars(9000));
  // Zeros fill the list up to exactly the limit, which must still be accepted; the "over 2 MiB"
  // case further down covers the other side. The form fields come on top of these 2097152 bytes,
  // so the limit on the whole body has to be higher than the one on the file.
  xy.resize(kMaxXyUploadBytes, '\0');
  // Goes through platform::http instead of ServiceClient, so that transport is tested with a large
  // body too.
  platform::http::Request request;
  request.method = platform::http::Method::kPost;
  request.url = "http://127.0.0.1:" + std::to_string(service_->port()) + "/upload.php";
  request.body = UploadBody(xy, SingleFields(kUser, PasswordDigest(kPassword)));
  request.contentType = "multipart/form-data; boundary=" + std::string(test::kBoundary);
  const auto response = platform::http::Fetch(request);
  ASSERT_TRUE(response.result.ok()) << response.result.detail;
  EXPECT_EQ(response.result.head.status, 200);
  const auto [id1, id2] = ServiceClient::RequestId(response.body);
  ASSERT_FALSE(id1.empty()) << response.body;
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id1 + "-" + id2 + "/done.txt"), "solved\n");
}

TEST_F(SolveServiceTest, UnsolvedListGivesNoSolutionAndNoSolutionFiles) {
  StartService();
  const std::string id = Upload(XyListBytes(300, 200, Stars(2)));
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id + "/done.txt"), "NoSolution\nno match\n");
  // A missing solution has to be a 404, not an empty file that a client could take for a result.
  for (const char* name : {"my3.solved", "my3.wcs", "my3.wcs_idx"}) {
    EXPECT_EQ(client_->Get("/plate_solve_results/" + id + "/" + name)->status, 404) << name;
  }
}

TEST_F(SolveServiceTest, SolverPastItsTimeLimitIsKilledAndGivesNoSolution) {
  // The limit of 1 second set here is also the number in the expected text.
  StartService(1);
  const std::string id = Upload(XyListBytes(300, 200, HangingStars()));
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id + "/done.txt"),
            "NoSolution\ntime limit of 1 s reached\n");
}

TEST_F(SolveServiceTest, SolverThatStopsAtItsOwnTimeLimitSaysSo) {
  StartService();
  auto stars = Stars(4);
  stars.front().flux = 555;  // the stand-in reports its CPU time limit
  // The solver ends by itself here, so the test does not take 30 seconds. The text is the same as
  // for a killed run, with the default limit of Settings in it.
  const std::string id = Upload(XyListBytes(300, 200, stars));
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + id + "/done.txt"),
            "NoSolution\ntime limit of 30 s reached\n");
}

TEST_F(SolveServiceTest, QueueCountsTheRequestsAhead) {
  StartService(600);
  const std::string first = Upload(XyListBytes(300, 200, HangingStars()));
  ASSERT_FALSE(first.empty());
  // The first request must be in the solver before the others are counted. The loop gives it up to
  // 3000 times 10 ms, about 30 seconds, and the assertion after it tells a timeout from success. A
  // value of 0 also stands for a finished request, but the hang under a 600 second limit rules
  // that out.
  for (int i = 0; i < 3000 && client_->Get("/plate_solve_queue/" + first)->body != "0\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(client_->Get("/plate_solve_queue/" + first)->body, "0\n");
  const std::string second = Upload(XyListBytes(300, 200, Stars(4)));
  const std::string third = Upload(XyListBytes(300, 200, Stars(4)));
  // The request being solved counts as one ahead: the second upload sees 1, the third sees 2.
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + second)->body, "1\n");
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + third)->body, "2\n");
  EXPECT_EQ(client_->Get("/plate_solve_results/" + second + "/done.txt")->status, 404);
}

TEST_F(SolveServiceTest, RefusesUploadsThatAreNotTheClientsXyList) {
  StartService();
  auto wrongColumn = test::XyListShape{};
  wrongColumn.ttype3 = "MAG";
  auto wideRows = test::XyListShape{};
  wideRows.naxis1 = 20;
  auto missingRows = test::XyListShape{};
  missingRows.extraRows = 200;
  auto noSize = test::XyListShape{};
  noSize.imageSize = false;
  std::string notANumber = XyListBytes(300, 200, Stars(3));
  // The data starts after two header blocks of 2880 bytes, so these four bytes are the first value
  // of the first row, and 7f c0 00 00 is a big-endian float NaN. The explicit length is needed
  // because the literal contains zero bytes.
  notANumber.replace(2 * 2880, 4, "\x7f\xc0\x00\x00", 4);
  // The hand-made image header is well formed, so it is refused for its content: three cards of 80
  // characters plus 2640 blanks make one block of 2880. The last case adds 2097152 bytes to a
  // valid list and so passes the limit by the length of that list.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"text", "hello, this is not FITS"},
      {"empty", ""},
      {"image instead of table", std::string("SIMPLE  =                    T").append(50, ' ') +
                                     std::string("NAXIS   =                    2").append(50, ' ') +
                                     std::string("END").append(77, ' ').append(2640, ' ')},
      {"wrong column", XyListBytes(300, 200, Stars(3), wrongColumn)},
      {"wrong row width", XyListBytes(300, 200, Stars(3), wideRows)},
      {"rows beyond the file", XyListBytes(300, 200, Stars(3), missingRows)},
      {"no image size", XyListBytes(300, 200, Stars(3), noSize)},
      {"NaN position", notANumber},
      {"over 2 MiB", XyListBytes(300, 200, Stars(3)) + std::string(2097152, '\0')},
  };
  for (const auto& c : cases) {
    const auto result = client_->Post(
        "/upload.php", UploadBody(c.file, SingleFields(kUser, PasswordDigest(kPassword))));
    ASSERT_TRUE(result) << c.what;
    // An unusable file is answered with status 200 and a text, unlike wrong credentials, which
    // give 403.
    EXPECT_EQ(result->status, 200) << c.what;
    EXPECT_TRUE(result->body.starts_with("Not a valid request")) << c.what << ": " << result->body;
  }
  // Checks come before anything is written, so not even an empty request folder may remain.
  EXPECT_EQ(CountEntries(RequestsFolder()), 0u);
}

TEST_F(SolveServiceTest, RefusesRequestsOutsideItsBounds) {
  StartService();
  // These are sent as raw text because an HTTP client would correct or reject many of them before
  // sending. The first announces 9437184 bytes, above the 8388608 allowed for a batch file, and
  // sends no body, so the refusal must rest on the length alone. The space that ends each expected
  // status makes the prefix match the whole code.
  const struct {
    const char* what;
    std::string request;
    const char* status;
  } cases[] = {
      {"body over the cap",
       "POST /upload_batch_solve.php HTTP/1.1\r\nContent-Length: 9437184\r\n\r\n", "HTTP/1.1 413 "},
      {"header over the cap", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n",
       "HTTP/1.1 431 "},
      {"no length", "POST /upload.php HTTP/1.1\r\n\r\n", "HTTP/1.1 411 "},
      {"bad length", "POST /upload.php HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 "},
      {"chunked", "POST /upload.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       "HTTP/1.1 501 "},
      {"not HTTP", "HELLO\r\n\r\n", "HTTP/1.1 400 "},
      {"not multipart", "POST /upload.php HTTP/1.1\r\nContent-Length: 3\r\n\r\na=b",
       "HTTP/1.1 400 "},
      {"raw dot-dot", "GET /plate_solve_results/../../etc/passwd HTTP/1.1\r\n\r\n",
       "HTTP/1.1 404 "},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(test::RawExchange(service_->port(), c.request).starts_with(c.status)) << c.what;
  }
}

TEST_F(SolveServiceTest, AsksForTheBodyWhenTheClientWaitsToSendIt) {
  StartService();
  const std::string body =
      UploadBody(XyListBytes(300, 200, Stars(3)), SingleFields(kUser, PasswordDigest(kPassword)));
  const std::string head =
      "POST /upload.php HTTP/1.1\r\nExpect: 100-continue\r\nContent-Type: "
      "multipart/form-data; boundary=" +
      std::string(test::kBoundary) + "\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n";
  const std::string answer = test::RawExchange(service_->port(), head, body);
  // Both answers arrive on one connection: the interim 100 has to come first and end with its own
  // blank line, then the real answer follows.
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n")) << answer;
  EXPECT_NE(answer.find("\r\n\r\nOK ["), std::string::npos) << answer;
}

TEST_F(SolveServiceTest, RefusesWrongCredentials) {
  StartService();
  const std::string xy = XyListBytes(300, 200, Stars(3));
  // An unknown user, a wrong password, an empty digest and a missing password field must all look
  // the same to the client.
  const Fields cases[] = {
      SingleFields("intruder", PasswordDigest(kPassword)),
      SingleFields(kUser, PasswordDigest("guess")),
      SingleFields(kUser, ""),
      {{"username", kUser}},
  };
  for (const auto& fields : cases) {
    const auto result = client_->Post("/upload.php", UploadBody(xy, fields));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403) << fields.front().second;
  }
  const auto lowerCase = client_->Post("/upload.php", UploadBody(xy, SingleFields(kUser, "0")));
  EXPECT_EQ(lowerCase->status, 403);
  // Hex digits are accepted in either case, although PasswordDigest writes upper case. Five
  // refused logins come before this one, so the default login throttle must still let a sixth
  // attempt through.
  std::string digest = PasswordDigest(kPassword);
  for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_FALSE(Upload(xy, SingleFields(kUser, digest)).empty());
}

TEST_F(SolveServiceTest, ServesOnlyTheProtocolsPaths) {
  StartService();
  const std::string id = SolvedReference();
  // The id belongs to a solved request, and the last two rows get a 200 with it, so the 404 rows
  // fail because of their path and not because the request is unknown. A single request's id must
  // not work under the batch paths, and a query string is ignored.
  const struct {
    std::string path;
    int status;
  } cases[] = {
      {"/", 404},
      {"/upload.php", 405},
      {"/etc/passwd", 404},
      {"/plate_solve_results/" + id + "/xy.fits", 404},
      {"/plate_solve_results/" + id + "/../xy.fits", 404},
      {"/plate_solve_results/" + id + "/%2e%2e/xy.fits", 404},
      {"/plate_solve_results/" + id + "/solve/my3.wcs", 404},
      {"/plate_solve_results/" + id + "//my3.wcs", 404},
      {"/plate_solve_results/../requests/" + id + "/results/my3.wcs", 404},
      {"/plate_solve_results/1-0000/my3.wcs", 404},
      {"/plate_solve_results_batch/" + id + "/done_combined_solution.txt", 404},
      {"/plate_solve_queue_batch/" + id, 404},
      {"/plate_solve_queue/" + id + "/x", 404},
      {"/plate_solve_queue/" + id + "?x=1", 200},
      {"/plate_solve_results/" + id + "/my3.wcs", 200},
  };
  for (const auto& c : cases) {
    const auto result = client_->Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
  }
}

TEST_F(SolveServiceTest, RateLimitsRefuseThroughTheQueueValue) {
  // One limit at a time is set to 1. A 0 sets no limit: with {0, 1, 0} the second upload gets -5
  // from the middle limit, not -4 from the first.
  const struct {
    RateLimits limits;
    const char* value;
  } cases[] = {{{1, 0, 0}, "-4\n"}, {{0, 1, 0}, "-5\n"}, {{0, 0, 1}, "-6\n"}};
  for (const auto& c : cases) {
    // The data folder is kept from case to case, so requests taken up from it must not use up the
    // new limit of 1, or the first upload would be refused.
    StartService(30, c.limits);
    const std::string first = Upload(XyListBytes(300, 200, Stars(3)));
    const std::string second = Upload(XyListBytes(300, 200, Stars(3)));
    EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + first + "/done.txt"), "solved\n");
    EXPECT_EQ(client_->Get("/plate_solve_queue/" + second)->body, c.value);
    EXPECT_EQ(client_->Get("/plate_solve_results/" + second + "/done.txt")->status, 404);
    service_.reset();
  }
}

// One solved image: its place in the uploaded batch, counted from 0, and the text of its solution
// header.
struct CombinedRecord {
  int index;
  std::string header;
};

// Unpacks the combined file: the record count and the largest header size, then an index, a size
// and that many bytes per record. Data that cannot be unpacked gives an empty list, which callers
// catch by checking the number of records.
std::vector<CombinedRecord> ReadCombined(const std::string& packed) {
  const auto bytes = GzipDecompress(
      {reinterpret_cast<const unsigned char*>(packed.data()), packed.size()}, 1 << 24);
  std::vector<CombinedRecord> records;
  if (!bytes) return records;
  ByteReader r(*bytes);
  const int count = r.Int32().value_or(0);
  const int maxSize = r.Int32().value_or(0);
  for (int i = 0; i < count; ++i) {
    CombinedRecord record{r.Int32().value_or(-1), {}};
    const int size = r.Int32().value_or(0);
    EXPECT_LE(size, maxSize);
    // A negative size would turn into a huge std::size_t and make resize throw, so it is raised to
    // 0 first.
    record.header.resize(static_cast<std::size_t>(std::max(size, 0)));
    r.Bytes({reinterpret_cast<unsigned char*>(record.header.data()), record.header.size()});
    records.push_back(std::move(record));
  }
  // Leftover bytes mean that the count or a size does not agree with what was written.
  EXPECT_EQ(r.remaining(), 0u);
  return records;
}

// Splits a batch_done_file into its integers. Between the first and last value, which are the same
// in all tests, stand the images in the batch, those finished and those solved. An empty body
// gives an empty vector and so fails the comparison.
std::vector<std::int32_t> StatusRecord(const std::string& bytes) {
  ByteReader r({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  std::vector<std::int32_t> fields;
  while (const auto field = r.Int32()) fields.push_back(*field);
  return fields;
}

TEST_F(SolveServiceTest, BatchSolvesEveryListAndCombinesTheSolutions) {
  StartService();
  const std::string reference = SolvedReference();
  const std::size_t dash = reference.find('-');
  // The middle list has two stars and stays unsolved, which leaves a gap in the combined result.
  const std::vector<std::string> lists = {XyListBytes(300, 200, Stars(5, 10, 20)),
                                          XyListBytes(300, 200, Stars(2, 30, 40)),
                                          XyListBytes(300, 200, Stars(6, 50, 60))};
  const auto answer = client_->Post(
      "/upload_batch_solve.php",
      UploadBody(test::BatchFile(reference.substr(0, dash), reference.substr(dash + 1), lists),
                 {{"username", kUser},
                  {"password", PasswordDigest(kPassword)},
                  {"img_info", "1700000000.000000x30.000000x3x300x200"}}));
  ASSERT_TRUE(answer);
  const auto [id1, id2] = ServiceClient::RequestId(answer->body);
  ASSERT_FALSE(id1.empty()) << answer->body;
  const std::string batch = id1 + "-" + id2;
  const std::string results = "/plate_solve_results_batch/" + batch + "/";

  const std::string last = client_->WaitFor(results + "batch_done_file_002");
  // Three images, three finished, two solved. File numbers start at 0, so 002 is the last one of
  // this batch.
  EXPECT_EQ(StatusRecord(last), (std::vector<std::int32_t>{0x1ffff, 3, 3, 2, 0x20013}));
  // The first file keeps the counts from when it was written, one finished and one solved; later
  // images must not change it.
  EXPECT_EQ(StatusRecord(client_->Get(results + "batch_done_file_000")->body),
            (std::vector<std::int32_t>{0x1ffff, 3, 1, 1, 0x20013}));
  EXPECT_EQ(client_->Get(results + "batch_done_file_003")->status, 404);
  EXPECT_EQ(client_->Get("/plate_solve_queue_batch/" + batch)->body, "0\n");
  // Read without waiting, so the combined files have to be in place before the last
  // batch_done_file appears.
  EXPECT_EQ(client_->Get(results + "done_combined_solution.txt")->body, "solved\n");

  const auto records = ReadCombined(client_->Get(results + "combined_solutions.gz")->body);
  ASSERT_EQ(records.size(), 2u);
  // An unsolved image is left out and the others keep their place in the batch, so the second
  // record has index 2, not 1.
  EXPECT_EQ(records[0].index, 0);
  EXPECT_EQ(records[1].index, 2);
  EXPECT_NE(records[1].header.find("CRVAL1  =                   50"), std::string::npos);
  EXPECT_TRUE(IsPlateSolutionHeader(records[0].header));

  // Folder img0001 belongs to the image with index 0. Its position hint is 187.5 and -0.5, not the
  // 10 and 20 of its own stars, because a batch takes its hints from the reference request.
  const std::string args = StandinArguments(batch, "img0001");
  EXPECT_NE(args.find("--ra\n187.5\n--dec\n-0.5\n"), std::string::npos) << args;
  EXPECT_NE(args.find("--scale-low\n1.8\n--scale-high\n2.2\n"), std::string::npos) << args;
}

// A batch's images skip solve-field's line removal and uniformizing; one that finds no match
// so is solved again in full. The reference is solved in full.
TEST_F(SolveServiceTest, BatchImagesAreSolvedLeanThenInFull) {
  StartService();
  const std::string reference = SolvedReference();
  std::vector<XyStar> needsUniformizing = Stars(5, 30, 40);
  needsUniformizing.front().flux = 333;
  const std::string batch = UploadBatch(
      reference, {XyListBytes(300, 200, Stars(5, 10, 20)), XyListBytes(300, 200, needsUniformizing),
                  XyListBytes(300, 200, Stars(1))});
  const std::string results = "/plate_solve_results_batch/" + batch + "/";
  EXPECT_EQ(StatusRecord(client_->WaitFor(results + "batch_done_file_002")),
            (std::vector<std::int32_t>{0x1ffff, 3, 3, 2, 0x20013}));
  // The argument file shows the last run in a folder. The first image is solved lean and stays so;
  // the second is solved on the full run; the third, with one star, fails both, so its last run is
  // a full one too. That makes two solved out of three.
  const struct {
    const char* folder;
    bool lean;
  } runs[] = {{"img0001", true}, {"img0002", false}, {"img0003", false}};
  constexpr std::string_view kLean = "--no-remove-lines\n--uniformize\n0\n";
  EXPECT_EQ(StandinArguments(reference).find("--uniformize"), std::string::npos);
  for (const auto& run : runs) {
    const std::string args = StandinArguments(batch, run.folder);
    EXPECT_EQ(args.find(kLean) != std::string::npos, run.lean) << run.folder << "\n" << args;
  }
}

TEST_F(SolveServiceTest, BatchWithoutSolutionsSaysNoSolution) {
  StartService();
  const std::string batch = UploadBatch(SolvedReference(), {XyListBytes(300, 200, Stars(1))});
  const std::string results = "/plate_solve_results_batch/" + batch + "/";
  EXPECT_EQ(StatusRecord(client_->WaitFor(results + "batch_done_file_000")),
            (std::vector<std::int32_t>{0x1ffff, 1, 1, 0, 0x20013}));
  // A batch without any solution still gets its final file, so a client that waits for it does not
  // wait forever; there is just no archive to fetch.
  EXPECT_EQ(client_->Get(results + "done_combined_solution.txt")->body, "NoSolution\n");
  EXPECT_EQ(client_->Get(results + "combined_solutions.gz")->status, 404);
}

TEST_F(SolveServiceTest, RefusesBatchesThatDoNotBuildOnASolvedReference) {
  StartService();
  const std::string reference = SolvedReference();
  const std::string unsolved = Upload(XyListBytes(300, 200, Stars(2)));
  // Waits for the end of the run, so that the refusal below is due to the missing solution and not
  // to a request still in the queue.
  ASSERT_EQ(client_->WaitFor("/plate_solve_results/" + unsolved + "/done.txt"),
            "NoSolution\nno match\n");
  const auto split = [](const std::string& id) {
    const std::size_t dash = id.find('-');
    return std::pair(id.substr(0, dash), id.substr(dash + 1));
  };
  const auto [ref1, ref2] = split(reference);
  const auto [bad1, bad2] = split(unsolved);
  const std::string good = XyListBytes(300, 200, Stars(4));
  std::string truncated = test::BatchFile(ref1, ref2, {good});
  truncated.resize(truncated.size() / 2);
  // The "bad xy list" case holds a good list as well: one unusable list refuses the whole batch.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"unknown reference", test::BatchFile("999", "zzzz", {good})},
      {"unsolved reference", test::BatchFile(bad1, bad2, {good})},
      {"not gzip", "plain bytes"},
      {"truncated gzip", truncated},
      {"bad xy list", test::BatchFile(ref1, ref2, {good, "SIMPLE = F"})},
      {"no images", test::BatchFile(ref1, ref2, {})},
  };
  for (const auto& c : cases) {
    const auto result = client_->Post(
        "/upload_batch_solve.php",
        UploadBody(c.file, {{"username", kUser}, {"password", PasswordDigest(kPassword)}}));
    ASSERT_TRUE(result) << c.what;
    EXPECT_TRUE(result->body.starts_with("Not a valid request")) << c.what << ": " << result->body;
  }
}

TEST_F(SolveServiceTest, RefusedUploadsLeaveNoFolder) {
  StartService(30, {2, 0, 0});
  std::vector<std::string> ids;
  // The first two uploads fill the limit of 2 and the other 28 are refused. These still have ids
  // that answer with -4, but they are kept in memory alone, so two folders remain.
  for (int i = 0; i < 30; ++i) ids.push_back(Upload(XyListBytes(300, 200, Stars(3))));
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + ids[1] + "/done.txt"), "solved\n");
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + ids[29])->body, "-4\n");
  EXPECT_EQ(CountEntries(RequestsFolder()), 2u);
}

TEST_F(SolveServiceTest, SweepRemovesOnlyItsOwnRequestsPastTheirRetention) {
  ServiceSettings settings = Settings();
  // With no time required between sweeps, every admission sweeps, and the test needs no waiting.
  settings.sweepEvery = std::chrono::seconds(0);
  StartWith(settings);
  const std::string old = SolvedReference();
  const std::string fresh = SolvedReference();
  namespace fs = std::filesystem;
  // One day past the default retention of seven days.
  const auto eightDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 8);
  std::ofstream(RequestsFolder() / "notes.txt") << "kept by the user\n";
  // Shaped like an id, with a number and a dash, but not one the service gives out. A sweep that
  // went by the dash alone would delete a folder it does not own.
  fs::create_directory(RequestsFolder() / "7-NOT-OURS");
  fs::create_directory(RequestsFolder() / "archive");
  for (const char* foreign : {"notes.txt", "7-NOT-OURS", "archive"}) {
    fs::last_write_time(RequestsFolder() / foreign, eightDaysAgo);
  }
  // Age is taken from the folder's modification time. Set it after the request is finished, since
  // a file added to the folder later would make it look new again.
  fs::last_write_time(RequestsFolder() / old, eightDaysAgo);

  const std::string next = Upload(XyListBytes(300, 200, Stars(3)));  // sweeps first
  ASSERT_FALSE(next.empty());
  EXPECT_FALSE(fs::exists(RequestsFolder() / old));
  // The request must be forgotten in memory as well as on disk, or the queue would still answer
  // for files that are gone.
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + old)->status, 404);
  EXPECT_EQ(client_->Get("/plate_solve_results/" + old + "/done.txt")->status, 404);
  EXPECT_EQ(client_->Get("/plate_solve_results/" + fresh + "/done.txt")->body, "solved\n");
  for (const char* kept : {"notes.txt", "7-NOT-OURS", "archive"}) {
    EXPECT_TRUE(fs::exists(RequestsFolder() / kept)) << kept;
  }
}

TEST_F(SolveServiceTest, SweepForgetsRefusedRequestsPastTheRetention) {
  ServiceSettings settings = Settings(30, {1, 0, 0});
  settings.sweepEvery = std::chrono::seconds(0);
  // A retention of zero makes a request expire by the next admission.
  settings.requestRetention = std::chrono::seconds(0);
  StartWith(settings);
  const std::string solved = SolvedReference();
  // The limit of 1 is used up by the first request. A refused one has no folder whose time could
  // be read, so its age has to come from the admission time kept in memory.
  const std::string refused = Upload(XyListBytes(300, 200, Stars(3)));
  ASSERT_EQ(client_->Get("/plate_solve_queue/" + refused)->body, "-4\n");
  // Sent for the sweep it sets off; its own outcome does not matter. The refused request survived
  // until here because a sweep runs before the new request is added.
  Upload(XyListBytes(300, 200, Stars(3)));
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + refused)->status, 404);
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + solved)->status, 404);
}

TEST_F(SolveServiceTest, RestartedServiceAnswersItsEarlierRequests) {
  StartService();
  const std::string solved = SolvedReference();
  const std::string unsolved = Upload(XyListBytes(300, 200, Stars(2)));
  ASSERT_EQ(client_->WaitFor("/plate_solve_results/" + unsolved + "/done.txt"),
            "NoSolution\nno match\n");
  const std::string batch = UploadBatch(solved, {XyListBytes(300, 200, Stars(4))});
  const std::string batchResults = "/plate_solve_results_batch/" + batch + "/";
  // All three requests are finished before the restart, so what is answered afterwards was read
  // back from disk and not solved again.
  ASSERT_FALSE(client_->WaitFor(batchResults + "batch_done_file_000").empty());

  StartService();
  EXPECT_EQ(client_->Get("/plate_solve_queue/" + solved)->body, "0\n");
  EXPECT_EQ(client_->Get("/plate_solve_results/" + solved + "/done.txt")->body, "solved\n");
  EXPECT_EQ(client_->Get("/plate_solve_results/" + solved + "/my3.wcs")->status, 200);
  EXPECT_EQ(client_->Get("/plate_solve_results/" + unsolved + "/done.txt")->body,
            "NoSolution\nno match\n");
  EXPECT_EQ(client_->Get("/plate_solve_queue_batch/" + batch)->body, "0\n");
  EXPECT_EQ(client_->Get(batchResults + "done_combined_solution.txt")->body, "solved\n");
  // A request taken up again must still serve as a reference, which needs its solution and not
  // just its state.
  EXPECT_FALSE(UploadBatch(solved, {XyListBytes(300, 200, Stars(5))}).empty());
}

TEST_F(SolveServiceTest, RestartedServiceSolvesWhatWasLeftUnfinished) {
  StartService(600);
  const std::string reference = SolvedReference();
  const std::string batch = UploadBatch(
      reference, {XyListBytes(300, 200, Stars(5, 10, 20)), XyListBytes(300, 200, HangingStars()),
                  XyListBytes(300, 200, Stars(6, 50, 60))});
  const std::string batchResults = "/plate_solve_results_batch/" + batch + "/";
  // Puts the restart at a known point: the first image is finished and the second hangs in the
  // solver, where the 600 second limit holds it.
  ASSERT_EQ(StatusRecord(client_->WaitFor(batchResults + "batch_done_file_000")),
            (std::vector<std::int32_t>{0x1ffff, 3, 1, 1, 0x20013}));
  const std::string single = Upload(XyListBytes(300, 200, Stars(3)));
  // The one solver is held by the hanging image, so this request is still unfinished when the
  // service goes down.
  ASSERT_EQ(client_->Get("/plate_solve_results/" + single + "/done.txt")->status, 404);

  StartService(1);  // the hanging image now ends at the time limit
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + single + "/done.txt"), "solved\n");
  // The counts go on from before the restart: the first image is not lost or counted twice, the
  // hanging one ends unsolved and the third is solved, which gives three finished and two solved.
  EXPECT_EQ(StatusRecord(client_->WaitFor(batchResults + "batch_done_file_002")),
            (std::vector<std::int32_t>{0x1ffff, 3, 3, 2, 0x20013}));
  const auto records = ReadCombined(client_->Get(batchResults + "combined_solutions.gz")->body);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].index, 0);  // solved before the restart
  EXPECT_EQ(records[1].index, 2);
  // The hints of the reference must survive the restart too, or the remaining images would be
  // solved without them.
  const std::string args = StandinArguments(batch, "img0003");  // solved after it
  EXPECT_NE(args.find("--ra\n187.5\n--dec\n-0.5\n"), std::string::npos) << args;
}

TEST_F(SolveServiceTest, SingleRequestWaitsForAtMostOneImageOfAnEarlierBatch) {
  StartService(1);
  const std::string reference = SolvedReference();
  // Six hanging images at a limit of 1 second hold the solver for at least 6 seconds. That leaves
  // time for the last check to find the batch unfinished.
  const std::vector<std::string> lists(6, XyListBytes(300, 200, HangingStars()));
  const std::string batch = UploadBatch(reference, lists);
  ASSERT_FALSE(batch.empty());
  const std::string single = Upload(XyListBytes(300, 200, Stars(3)));
  EXPECT_EQ(client_->WaitFor("/plate_solve_results/" + single + "/done.txt"), "solved\n");
  // If the whole batch went first, its final file would exist by now. The 404 shows that the
  // single request, though uploaded later, was taken between two images.
  EXPECT_EQ(
      client_->Get("/plate_solve_results_batch/" + batch + "/done_combined_solution.txt")->status,
      404);
}

}  // namespace
}  // namespace solve_service
