/*
 * Tests the solve service in three stages: the password digest and password-file rules, then the
 * command-line parser, then the built service binary run as a child process. The process tests
 * share a fixture that gives the binary a temporary folder as its working folder and port 0, and
 * passes solve_field_standin as its solver. The bound port comes back through a file the service
 * writes, after which a client talks to it over HTTP. A service that is still running at the end
 * of a test is sent SIGTERM and waited for.
 */
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/binary_io.h"
#include "platform/cpu_count.h"
#include "platform/process.h"
#include "solve_service/credentials.h"
#include "solve_service/service_options.h"
#include "tests/solve_service_client.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace solve_service {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// mode changes. chmod has to come second: a file already at 0400 could not be opened for writing
// by an ordinary user. It also sets the exact mode, whatever the umask.
std::string WritePasswordFile(const fs::path& path, std::string_view text, mode_t mode) {
  std::ofstream(path) << text;
  ::chmod(path.c_str(), mode);
  return path.string();
}

// An absent file reads as an empty string rather than failing. WaitForPort relies on this, since
// atoi of an empty string is 0.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CredentialsTest, DigestIsTheStandardCrc32InUpperCaseHex) {
  // "123456789" is the customary check input for CRC-32, so this one value pins down the
  // polynomial, the bit order and the final inversion.
  EXPECT_EQ(PasswordDigest("123456789"), "CBF43926");
  EXPECT_EQ(PasswordDigest("secret"), "5CA2E8E5");
  // The digests compare without regard to case, but the user name does not: "Observer" fails
  // below, as does a digest that is one digit short.
  EXPECT_TRUE(CredentialsMatch("observer", "5ca2e8e5", "observer", "5CA2E8E5"));
  EXPECT_FALSE(CredentialsMatch("observer", "5CA2E8E", "observer", "5CA2E8E5"));
  EXPECT_FALSE(CredentialsMatch("Observer", "5CA2E8E5", "observer", "5CA2E8E5"));
}

TEST(CredentialsTest, PasswordFileMustBeThisUsersOwnAndPrivate) {
  varnu::test::TempDir dir;
  // An empty digest marks a case that must be refused. The cases cover text after the first line,
  // a CRLF ending, read permission for the group or for others, an empty first line and an empty
  // file.
  const struct {
    const char* text;
    mode_t mode;
    const char* digest;
  } cases[] = {
      {"secret\nsecond line ignored\n", 0600, "5CA2E8E5"},
      {"secret\r\n", 0400, "5CA2E8E5"},
      {"secret\n", 0640, ""},
      {"secret\n", 0604, ""},
      {"\nsecret\n", 0600, ""},
      {"", 0600, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string error;
    // Every case gets a file name of its own ("0", "1", ...), so no case has to reopen a file that
    // an earlier one left read-only.
    const auto path = WritePasswordFile(dir.path() / std::to_string(n++), c.text, c.mode);
    EXPECT_EQ(ReadPasswordFileDigest(path, error), c.digest) << c.text << " " << c.mode;
    // Digest and error exclude each other: an accepted file leaves the error empty, a refused one
    // fills it.
    EXPECT_EQ(error.empty(), *c.digest != '\0') << error;
    // The message must not quote the file's content, since it may end up in a log.
    EXPECT_EQ(error.find("secret"), std::string::npos);
  }
  std::string error;
  EXPECT_EQ(ReadPasswordFileDigest(dir.str(), error), "");
  EXPECT_EQ(ReadPasswordFileDigest((dir.path() / "absent").string(), error), "");
}

TEST(ServiceOptionsTest, ParsesAndRefusesCommandLines) {
  using Args = std::vector<std::string>;
  const Args required = {"--user", "observer", "--password-file", "/p"};
  // Adds to a command line that is already valid, so a refusal below is due to the added options
  // and not to a missing user or password file.
  const auto with = [&](Args extra) {
    Args args = required;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  std::string error;
  const auto defaults = ParseServiceOptions(required, error);
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->address, "127.0.0.1");
  EXPECT_EQ(defaults->port, kDefaultPort);
  EXPECT_EQ(defaults->requestRetentionDays, 7);
  const auto set =
      ParseServiceOptions(with({"--port", "0", "--address", "127.0.0.2", "--time-limit", "30",
                                "--limit-hour", "5", "--request-retention-days", "2"}),
                          error);
  ASSERT_TRUE(set) << error;
  // Port 0 has to be accepted: it lets the system pick a free port, which the process tests depend
  // on.
  EXPECT_EQ(set->port, 0);
  EXPECT_EQ(set->timeLimitSeconds, 30);
  EXPECT_EQ(set->limits.perHour, 5);
  EXPECT_EQ(set->requestRetentionDays, 2);
  // The first two lines each lack one required option. Among the rest, 65536 is one above the
  // largest port, "80x" has text after its number, "localhost" is a name instead of a numeric
  // loopback address, and the last "--port" has no value.
  const Args refused[] = {
      {"--user", "observer"},
      {"--password-file", "/p"},
      with({"--address", "0.0.0.0"}),
      with({"--address", "192.168.1.2"}),
      with({"--address", "localhost"}),
      with({"--port", "65536"}),
      with({"--port", "80x"}),
      with({"--time-limit", "0"}),
      with({"--request-retention-days", "0"}),
      with({"--port"}),
      with({"--verbose", "1"}),
  };
  for (const auto& args : refused) {
    EXPECT_FALSE(ParseServiceOptions(args, error)) << args.back();
  }
}

class ServiceProgramTest : public ::testing::Test {
 protected:
  // Options in more go after the fixed ones. The child's stderr lands in the file "log", which the
  // tests search and also print when an assertion fails.
  platform::Process Start(const std::string& passwordFile,
                          const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {
        "--user",          "observer",
        "--password-file", passwordFile,
        "--port",          "0",
        "--port-file",     (dir_.path() / "port").string(),
        "--data",          "data",
        "--solve-field",   varnu::test::BinDir() + "/bin/solve_field_standin"};
    args.insert(args.end(), more.begin(), more.end());
    platform::ProcessOptions options;
    options.workingFolder = dir_.path();  // the data folder is relative to it
    options.stderrTarget = {platform::OutputKind::kFile, dir_.path() / "log"};
    return platform::Process::Start(varnu::test::BinDir() + "/bin/varnu_solve_service", args,
                                    options);
  }

  // Polls for up to 3000 steps of 10 ms, about 30 seconds. Returns 0 when the service ends before
  // writing the file or the time runs out, so callers must check for a port above 0 before they
  // connect.
  int WaitForPort(platform::Process& service) {
    for (int i = 0; i < 3000 && !fs::exists(dir_.path() / "port"); ++i) {
      if (service.Wait(10)) return 0;
    }
    return std::atoi(ReadText(dir_.path() / "port").c_str());
  }

  // GoogleTest builds a new fixture for each test, so a port file left by an earlier service
  // cannot be taken for this one's.
  varnu::test::TempDir dir_;
};

TEST_F(ServiceProgramTest, HelpPrintsTheUsageOnStandardOutput) {
  // Help wins over everything else on the line: over missing required options in the first three
  // cases and over an unknown option in the last.
  const std::vector<std::vector<std::string>> asks = {
      {"--help"}, {"-h"}, {"--user", "observer", "--help"}, {"--verbose", "1", "-h"}};
  for (const auto& args : asks) {
    SCOPED_TRACE(args.back());
    platform::ProcessOptions options;
    options.stdoutTarget.kind = platform::OutputKind::kCapture;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    auto service =
        platform::Process::Start(varnu::test::BinDir() + "/bin/varnu_solve_service", args, options);
    ASSERT_TRUE(service.Wait(60000));
    EXPECT_EQ(service.exitCode(), 0);
    EXPECT_EQ(service.capturedStdout(), ServiceUsage());
    EXPECT_EQ(service.capturedStderr(), "");
  }
}

TEST_F(ServiceProgramTest, RefusesAPasswordFileOthersCanRead) {
  auto service = Start(WritePasswordFile(dir_.path() / "pw", "secret\n", 0644));
  ASSERT_TRUE(service.Wait(60000));
  // A refused start ends with code 2, and the absent port file shows that the service never got as
  // far as listening.
  EXPECT_EQ(service.exitCode(), 2);
  EXPECT_NE(ReadText(dir_.path() / "log").find("mode 0600"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.path() / "port"));
}

TEST_F(ServiceProgramTest, ServesOnTheGivenPortUntilTerminated) {
  auto service = Start(WritePasswordFile(dir_.path() / "pw", "secret\n", 0600));
  const int port = WaitForPort(service);
  ASSERT_GT(port, 0) << ReadText(dir_.path() / "log");
  test::ServiceClient client(port);
  // The password field carries the digest, not the password itself.
  const auto answer = client.Post(
      "/upload.php", test::UploadBody(test::XyListBytes(300, 200, test::Stars(3)),
                                      test::SingleFields("observer", PasswordDigest("secret"))));
  ASSERT_TRUE(answer);
  const auto [id1, id2] = test::ServiceClient::RequestId(answer->body);
  EXPECT_EQ(client.WaitFor("/plate_solve_results/" + id1 + "-" + id2 + "/done.txt"), "solved\n");
  // The data folder is open to its owner alone (0700), although it was given as a relative path.
  EXPECT_EQ(fs::status(dir_.path() / "data").permissions() & fs::perms::all, fs::perms::owner_all);

  ::kill(service.pid(), SIGTERM);
  ASSERT_TRUE(service.Wait(60000));
  EXPECT_EQ(service.exitCode(), 0);
  const std::string log = ReadText(dir_.path() / "log");
  EXPECT_NE(log.find("listening on http://127.0.0.1:" + std::to_string(port)), std::string::npos);
  // Neither the password nor its digest may reach the log, since the digest alone is enough to log
  // in.
  EXPECT_EQ(log.find("secret"), std::string::npos);
  EXPECT_EQ(log.find(PasswordDigest("secret")), std::string::npos);
}

// Each list's solver waits until another one runs beside it: one solver at a time would let
// the time limit end both unsolved.
TEST_F(ServiceProgramTest, SolvesTheImagesOfABatchSideBySide) {
  // The default number of solvers follows the usable processors, so one processor would not give
  // the two solvers this test needs.
  if (platform::UsableCpuCount() < 2) GTEST_SKIP() << "needs two processors";
  auto service =
      Start(WritePasswordFile(dir_.path() / "pw", "secret\n", 0600), {"--time-limit", "20"});
  const int port = WaitForPort(service);
  ASSERT_GT(port, 0) << ReadText(dir_.path() / "log");
  test::ServiceClient client(port);
  const std::string digest = PasswordDigest("secret");
  // A batch must name a solved single request as its reference, so one is solved first and its two
  // id parts go into the batch file.
  const auto single =
      client.Post("/upload.php", test::UploadBody(test::XyListBytes(300, 200, test::Stars(3)),
                                                  test::SingleFields("observer", digest)));
  ASSERT_TRUE(single);
  const auto [id1, id2] = test::ServiceClient::RequestId(single->body);
  ASSERT_EQ(client.WaitFor("/plate_solve_results/" + id1 + "-" + id2 + "/done.txt"), "solved\n");

  std::vector<XyStar> waiting = test::Stars(3);
  waiting.front().flux = 444.0f;
  const std::string list = test::XyListBytes(300, 200, waiting);
  const auto batch =
      client.Post("/upload_batch_solve.php",
                  test::UploadBody(test::BatchFile(id1, id2, {list, list}),
                                   {{"username", "observer"}, {"password", digest}}));
  ASSERT_TRUE(batch);
  const auto [b1, b2] = test::ServiceClient::RequestId(batch->body);
  // Records are numbered from 000, so 001 is the one written after the second image finished.
  const std::string record =
      client.WaitFor("/plate_solve_results_batch/" + b1 + "-" + b2 + "/batch_done_file_001");
  // Five 32-bit integers make 20 bytes: version, images, processed, solved and an end mark. The
  // version is read and skipped below.
  ASSERT_EQ(record.size(), 20u) << ReadText(dir_.path() / "log");
  ByteReader fields({reinterpret_cast<const unsigned char*>(record.data()), record.size()});
  fields.Int32();
  EXPECT_EQ(fields.Int32(), 2) << "images";
  EXPECT_EQ(fields.Int32(), 2) << "processed";
  EXPECT_EQ(fields.Int32(), 2) << "solved; " << ReadText(dir_.path() / "log");

  ::kill(service.pid(), SIGTERM);
  EXPECT_TRUE(service.Wait(60000));
}

}  // namespace
}  // namespace solve_service
