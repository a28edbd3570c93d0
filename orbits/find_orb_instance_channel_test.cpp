#include "orbits/find_orb_instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "imagemodel/ephemeris_sources.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "platform/process.h"
#include "reports/observatory.h"
#include "tests/find_orb_standin.h"
#include "tests/instance_events.h"
#include "tests/test_support.h"

namespace {

using varnu::test::TempDir;
using Kind = FindOrbInstanceEventKind;

struct ChannelFixture {
  ChannelFixture() {
    std::string error;
    channel = FindOrbInstanceChannel::Open(
        ipc.path() / "ipc", [this](const FindOrbInstanceEvent& e) { events.Add(e); }, error);
    EXPECT_TRUE(channel) << error;
    exe = varnu::test::InstallFindOrbStandin(findOrb.path(), "find_o64", 131075);
  }
  platform::Process StartInstance() {
    platform::ProcessOptions options;
    options.workingFolder = findOrb.path();
    options.extraEnvironment = channel->LaunchEnvironment();
    const std::vector<std::string> args{"zobs.txt"};
    return platform::Process::Start(exe, args, options);
  }
  TempDir ipc, findOrb;
  varnu::test::InstanceEvents events;
  std::unique_ptr<FindOrbInstanceChannel> channel;
  std::filesystem::path exe;
};

// A client of our own that sends one line and reports whether the channel hung up.
bool ChannelHangsUpOn(const std::filesystem::path& socket, const std::string& line) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return true;
  }
  timeval bound{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  const std::string text = line + "\n";
  ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  char byte;
  const ssize_t n = ::recv(fd, &byte, 1, 0);
  const bool hungUp = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  ::close(fd);
  return hungUp;
}

TEST(FindOrbInstanceChannelTest, RunningInstanceAnswersTheImageSetRequest) {
  ChannelFixture f;
  ASSERT_TRUE(f.channel);
  std::ofstream(f.findOrb.path() / "standin_children.txt")
      << "Residuals\nOrbital elements: 2024 AB\n";
  const std::time_t before = std::time(nullptr);
  platform::Process instance = f.StartInstance();
  ASSERT_TRUE(instance.started()) << instance.error();
  const auto registered = f.events.WaitFor(Kind::kRegistered);
  ASSERT_TRUE(registered);

  ASSERT_TRUE(f.channel->Send(registered->id, "OPENED?"));
  const auto opened = f.events.WaitFor(Kind::kOpened);
  ASSERT_TRUE(opened);
  EXPECT_GE(opened->value, before);
  EXPECT_LE(opened->value, std::time(nullptr));
  const auto listed = f.channel->Instances();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(IsFindOrbInstanceTitle(listed[0].title));
  EXPECT_EQ(InstanceObjectText(listed[0].childTexts), "2024 AB");

  const double t0 = 1700000000.0;
  const std::vector<double> imageTimes{t0, t0 + 60.0, t0 + 120.0};
  const std::vector<double> jds = ImageSetEphemerisTimes(imageTimes);
  Observatory site;
  ASSERT_TRUE(WriteFindOrbEphemerisRequest(f.findOrb.str(), &site, nullptr, &jds));
  ASSERT_TRUE(f.channel->Send(registered->id, "EPHEM 1"));
  const auto ready = f.events.WaitFor(Kind::kEphemerisReady);
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->value, 1);

  EphemerisList points;
  ASSERT_TRUE(ReadEphemerisFile((f.findOrb.path() / "000_ephem.txt").string(),
                                kEphSourceFindOrbText, points, {}));
  ASSERT_EQ(points.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(points[k].time(), t0 + 60.0 * k, 0.1) << k;
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(points[3 + k].time(), imageTimes[k], 0.1) << k;

  ASSERT_TRUE(f.channel->Send(registered->id, "QUIT"));
  EXPECT_TRUE(f.events.WaitFor(Kind::kGone));
  EXPECT_TRUE(instance.Wait(20'000));
  EXPECT_EQ(instance.exitCode(), 0);
  EXPECT_TRUE(f.channel->Instances().empty());
  EXPECT_FALSE(f.channel->Send(registered->id, "OPENED?"));
}

TEST(FindOrbInstanceChannelTest, UnauthenticatedConnectionsAreDroppedUnheard) {
  ChannelFixture f;
  ASSERT_TRUE(f.channel);
  const std::string token =
      f.channel->LaunchEnvironment()[1].substr(std::string(kInstanceTokenVariable).size() + 1);
  const struct {
    const char* what;
    std::string line;
    bool otherUser;
  } cases[] = {
      {"no HELLO first", "READY 1", false},
      {"wrong token", "HELLO " + std::string(token.size(), '0'), false},
      {"short token", "HELLO " + token.substr(1), false},
      {"empty token", "HELLO ", false},
      {"right token from another user", "HELLO " + token, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.channel->SetTrustedUser(c.otherUser ? ::getuid() + 1 : ::getuid());
    EXPECT_TRUE(ChannelHangsUpOn(f.channel->socketPath(), c.line));
  }
  f.channel->SetTrustedUser(::getuid());

  // The stand-in itself with a token of its own is dropped and ends.
  std::ofstream(f.findOrb.path() / "standin_token.txt") << std::string(32, 'a') << "\n";
  platform::Process instance = f.StartInstance();
  ASSERT_TRUE(instance.started());
  EXPECT_TRUE(instance.Wait(20'000));
  EXPECT_EQ(f.events.size(), 0u);
  EXPECT_TRUE(f.channel->Instances().empty());
}

TEST(FindOrbInstanceChannelTest, FolderOpenToOthersIsRefused) {
  TempDir ipc;
  const auto folder = ipc.path() / "shared";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  std::string error;
  EXPECT_FALSE(FindOrbInstanceChannel::Open(folder, {}, error));
  EXPECT_NE(error.find("open to other users"), std::string::npos) << error;
  const auto link = ipc.path() / "link";
  std::filesystem::create_directory_symlink(folder, link);
  EXPECT_FALSE(FindOrbInstanceChannel::Open(link, {}, error));

  const auto made = ipc.path() / "made";
  EXPECT_TRUE(FindOrbInstanceChannel::Open(made, {}, error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
