#include "orbits/find_orb_instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <future>

#include "imagemodel/ephemeris_sources.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "platform/process.h"
#include "reports/observatory.h"
#include "tests/find_orb_standin.h"
#include "tests/instance_events.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ShortTempDir;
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
  ShortTempDir ipc;
  TempDir findOrb;
  varnu::test::InstanceEvents events;
  std::unique_ptr<FindOrbInstanceChannel> channel;
  std::filesystem::path exe;
};

// A client of our own on the channel's socket, which waits at most 20 s for what it reads.
class Client {
 public:
  explicit Client(const std::filesystem::path& socket) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval bound{20, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  }
  ~Client() { Close(); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void Send(const std::string& text) const { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // What arrives up to its first line end; empty when nothing ends in time.
  std::string ReadLine() const {
    std::string line;
    char c = 0;
    while (::recv(fd_, &c, 1, 0) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }
  // True once the channel has closed the connection; what it sent before is read and dropped.
  bool HungUp() const {
    if (!connected_) return true;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) continue;
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// A client of our own that sends one line and reports whether the channel hung up.
bool ChannelHangsUpOn(const std::filesystem::path& socket, const std::string& line) {
  const Client client(socket);
  client.Send(line + "\n");
  return client.HungUp();
}

std::string TokenOf(const FindOrbInstanceChannel& channel) {
  return channel.LaunchEnvironment()[1].substr(std::string(kInstanceTokenVariable).size() + 1);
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
  const std::string token = TokenOf(*f.channel);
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

// A HELLO or a line that does not end within the limit drops its connection; an instance that
// has said HELLO and waits between lines stays.
TEST(FindOrbInstanceChannelTest, ConnectionsThatLeaveALineUnendedAreDropped) {
  ChannelFixture f;
  ASSERT_TRUE(f.channel);
  f.channel->SetLineLimit(std::chrono::milliseconds(200));
  const std::string token = TokenOf(*f.channel);
  const struct {
    const char* what;
    std::string sent;
    bool registers;
  } cases[] = {
      {"silent", "", false},
      {"part of its HELLO", "HELLO " + token.substr(0, 8), false},
      {"part of a line after its HELLO", "HELLO " + token + "\nTITLE FIND_ORB", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.events.clear();
    const Client client(f.channel->socketPath());
    client.Send(c.sent);
    EXPECT_TRUE(client.HungUp());
    if (c.registers)
      EXPECT_TRUE(f.events.WaitFor(Kind::kGone));
    else
      EXPECT_EQ(f.events.size(), 0u);
    EXPECT_TRUE(f.channel->Instances().empty());
  }

  f.events.clear();
  const Client instance(f.channel->socketPath());
  instance.Send("HELLO " + token + "\n");
  const auto registered = f.events.WaitFor(Kind::kRegistered);
  ASSERT_TRUE(registered);
  // A silent connection after it is dropped once the limit has passed for both.
  EXPECT_TRUE(Client(f.channel->socketPath()).HungUp());
  EXPECT_EQ(f.channel->Instances().size(), 1u);
  ASSERT_TRUE(f.channel->Send(registered->id, "OPENED?"));
  EXPECT_EQ(instance.ReadLine(), "OPENED?");
}

// Sends to an instance that takes nothing never block the sender: once the bounded buffer
// overflows the instance is dropped and its connection closed.
TEST(FindOrbInstanceChannelTest, AnInstanceThatNeverReadsIsDroppedWithoutBlockingTheSender) {
  ChannelFixture f;
  ASSERT_TRUE(f.channel);
  Client instance(f.channel->socketPath());
  instance.Send("HELLO " + TokenOf(*f.channel) + "\n");
  const auto registered = f.events.WaitFor(Kind::kRegistered);
  ASSERT_TRUE(registered);

  constexpr int kMostLines = 100'000;
  auto sending = std::async(std::launch::async, [&f, id = registered->id] {
    const std::string line(1000, 'x');
    int sent = 0;
    while (sent < kMostLines && f.channel->Send(id, line)) ++sent;
    return sent;
  });
  if (sending.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    instance.Close();  // lets a blocked send fail so that the test can end
    FAIL() << "Send blocked on an instance that does not read";
  }
  EXPECT_LT(sending.get(), kMostLines);
  EXPECT_TRUE(f.events.WaitFor(Kind::kGone));
  EXPECT_TRUE(f.channel->Instances().empty());
  EXPECT_FALSE(f.channel->Send(registered->id, "FRONT"));
  EXPECT_TRUE(instance.HungUp());
}

TEST(FindOrbInstanceChannelTest, FolderOpenToOthersIsRefused) {
  ShortTempDir ipc;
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
