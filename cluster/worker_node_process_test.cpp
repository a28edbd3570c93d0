/*
 * Runs real node processes on a temporary data folder and talks to them over loopback TCP, judging
 * each case by the reply, the node's log and what is left on disk. Start() launches the node,
 * waits for its port and builds the client options from the same folder; Ask() then makes one
 * exchange with that node. Cases that need a half-sent or malformed message go below Ask() and
 * write to an authenticated socket by hand. The data folder is shared by the node, the client and
 * the checks, so settings files and prepared folders must be in place before Start().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cluster/node_process_fixture.h"
#include "cluster/node_server.h"
#include "cluster/node_socket.h"
#include "cluster/worker_folder.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace fs = std::filesystem;
using cluster_test::AuthenticatedSocket;
using cluster_test::ClientWithKey;
using cluster_test::Eventually;
using cluster_test::NodeProcess;

namespace {

// The peak resident memory of a process in bytes, from /proc.
std::int64_t PeakMemory(int pid) {
  // The kernel writes the line as "VmHWM:" followed by blanks, a number and "kB". stoll skips the
  // blanks and stops at the unit, and 1024 turns the number into bytes.
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return -1;
}

// True once the node has read every byte the client's connection sent: nothing is left
// unacknowledged on the client's side nor unread on the node's.
bool NodeReadEverything(int nodePort, int clientPort) {
  // Both ends of a loopback connection live on this machine, so the table has two rows for it: the
  // client's with its unacknowledged bytes, and the node's with its unread ones.
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);
  // Both flags start false, so a connection that is missing from the table counts as not yet read.
  bool sent = false, read = false;
  const auto port = [](const std::string& a) {
    // Addresses are written in hex as "0100007F:1F90"; the part after the colon, 1F90, is port
    // 8080.
    return std::stoi(a.substr(a.find(':') + 1), nullptr, 16);
  };
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    // The fifth column is "tx:rx", both in hex.
    const std::size_t colon = queues.find(':');
    const unsigned long tx = std::stoul(queues.substr(0, colon), nullptr, 16);
    const unsigned long rx = std::stoul(queues.substr(colon + 1), nullptr, 16);
    if (port(local) == clientPort && port(remote) == nodePort) sent = tx == 0;
    if (port(local) == nodePort && port(remote) == clientPort) read = rx == 0;
  }
  return sent && read;
}

// An upload request of a file of size bytes as the bytes that go on the wire.
std::vector<unsigned char> UploadBytes(const std::string& dataset, std::int32_t size) {
  NodeMessageHeader h;
  h.action = ACTION_UPLOAD;
  // The announced length covers the upload header and the file's bytes, but not the message header
  // in front of them.
  h.length = static_cast<std::int64_t>(kUploadHeaderBytes) + size;
  const auto head = EncodeHeader(h);
  std::vector<unsigned char> bytes(head.begin(), head.end());
  const auto upload = EncodeUploadHeader({dataset, "a.fits", size, 1});
  bytes.insert(bytes.end(), upload.begin(), upload.end());
  // The file's content is filler, the byte 7 repeated; resize appends it after the two headers.
  bytes.resize(bytes.size() + static_cast<std::size_t>(size), 7);
  return bytes;
}

// One data folder that outlives the node processes started on it. A test can call Start() again
// with another index to put a second node on what the first one left behind.
struct OneNode : ::testing::Test {
  varnu::test::TempDir data;
  std::unique_ptr<NodeProcess> node;
  NodeAddress address;
  NodeClientOptions client;

  void Start(int index = 0) {
    node = std::make_unique<NodeProcess>(data.path(), index);
    ASSERT_TRUE(node->process().started()) << node->process().error();
    address = {"node" + std::to_string(index), "127.0.0.1", node->WaitForPort()};
    ASSERT_NE(address.port, 0) << node->Log();
    // Every Start() replaces the client options, so a test that changes one, such as the idle
    // limit, must do it afterwards.
    client = ClientWithKey(data.path());
  }
  Exchange Ask(std::int32_t action, const std::vector<unsigned char>& bytes = {}) {
    return ExchangeWithNode(address, client, action, bytes);
  }
  std::vector<std::string> WriteSet(const fs::path& folder, int frames) {
    FitsFramesLayout layout;
    layout.frames = frames;
    layout.size = 16;
    // A frame is 16 by 16 pixels, hence 256 values each: 3 frames take 768 values, all 700.
    return WriteFitsFrames(folder.string(), std::vector<std::uint16_t>(frames * 256, 700), layout);
  }
  static std::vector<DatasetFile> Identities(const std::vector<std::string>& paths) {
    std::vector<DatasetFile> files;
    for (const std::string& p : paths) {
      double t = 0.0;
      EXPECT_TRUE(GetFitsFileTime(p, t)) << p;
      // A file that cannot be identified still adds an empty entry, so the list keeps the length
      // and order of paths.
      files.push_back(IdentifyDatasetFile(p, t).value_or(DatasetFile{}));
    }
    return files;
  }
};

TEST_F(OneNode, APingAnswersTheDeviceTheMemoryAndTheVersion) {
  Start();
  const Exchange e = Ask(ACTION_PING);
  ASSERT_TRUE(e.ok) << e.failure;
  EXPECT_EQ(e.reply.header.action, ACTION_PING_REPLY);
  const auto info = DecodeNodeInfo(e.reply.data);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->device, -2);
  EXPECT_EQ(info->deviceName, "CPU Mode");
  EXPECT_NE(info->deviceMemory.find(" MB"), std::string::npos);
  EXPECT_EQ(info->version, "Varnu v1.0.0");
  EXPECT_TRUE(node->LogHas("Received ACTION_PING request"));
  struct stat st {};
  ASSERT_EQ(::stat((data.path() / "cluster_key.dat").c_str(), &st), 0);
  // The key file must give group and others no rights at all: mode 0600 passes, while 0640 would
  // leave 040.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(OneNode, AWrongKeyIsTurnedAwayAndLoggedWithoutTheSecret) {
  Start();
  // A copy of the working options with only the key replaced, so the refusal can have no other
  // cause.
  NodeClientOptions stranger = client;
  stranger.key.assign(32, 0x5a);
  const Exchange e = ExchangeWithNode(address, stranger, ACTION_PING, {});
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(node->LogHas("wrong answer to the key challenge"));
  // Read after the refusal has shown up in the log, so the searches for absent text cover the
  // refused connection.
  const std::string log = node->Log();
  const std::string secret(client.key.begin(), client.key.end());
  EXPECT_EQ(log.find(secret), std::string::npos);
  EXPECT_EQ(log.find("Received ACTION_PING"), std::string::npos);
}

TEST_F(OneNode, AnotherVersionOrAnOversizedBlockClosesTheConnection) {
  Start();
  // The first header differs from the expected version by one and has no data. The second has the
  // right version but announces 2^40 bytes, and must be refused on that number alone since no data
  // follows.
  struct Case {
    NodeMessageHeader header;
    const char* logged;
  } cases[] = {
      {{177075, ACTION_PING, 0},
       "Incompatible protocol version '177075' received from client '127.0.0.1'; should be "
       "'177074'"},
      {{177074, ACTION_FILE_DELETE, 1LL << 40}, "more than it may hold"},
  };
  for (const Case& c : cases) {
    NodeSocket s = AuthenticatedSocket(address.port, client.key);
    ASSERT_TRUE(s.valid());
    ASSERT_EQ(SendRawHeader(s, c.header, std::chrono::seconds(20)), Transfer::kDone);
    std::array<unsigned char, 1> byte{};
    // Asking for one byte tells a close from an answer: any reply would end in kDone instead of
    // kClosed.
    EXPECT_EQ(ReceiveAll(s, byte, std::chrono::seconds(20)), Transfer::kClosed) << c.logged;
    EXPECT_TRUE(node->LogHas(c.logged));
  }
}

TEST_F(OneNode, ConnectionsThatSendNothingLockNoControllerOut) {
  // With an exchange limit of 600 s, the close awaited below for at most 120 s can only come from
  // the shorter limit on the key challenge.
  std::ofstream(data.path() / "cluster_settings.txt") << "exchange_timeout_seconds=600\n";
  Start();
  // Keeps the sockets open until the test ends; otherwise they would not be occupying the node
  // when the ping arrives.
  std::vector<NodeSocket> idle;
  for (int i = 0; i < 2 * kMaxNodeConnections; ++i) {
    std::string failure;
    idle.push_back(ConnectTo("127.0.0.1", address.port, std::chrono::seconds(20), failure));
    ASSERT_TRUE(idle.back().valid()) << failure;
  }
  const Exchange e = Ask(ACTION_PING);
  EXPECT_TRUE(e.ok) << e.failure;
  // A connection that does not answer ends at the challenge limit, not the exchange limit.
  std::string failure;
  const NodeSocket late = ConnectTo("127.0.0.1", address.port, std::chrono::seconds(20), failure);
  NodeChallenge challenge{};
  // Receiving the challenge proves that the node is serving this connection. Nothing is sent back
  // from here on.
  ASSERT_EQ(ReceiveAll(late, challenge, std::chrono::seconds(20)), Transfer::kDone);
  std::array<unsigned char, 1> byte{};
  EXPECT_EQ(ReceiveAll(late, byte, std::chrono::seconds(120)), Transfer::kClosed);
  EXPECT_TRUE(node->LogHas("no answer to the key challenge"));
}

TEST_F(OneNode, AnAnnouncedLengthTakesNoMemoryBeforeItsBytesArrive) {
  Start();
  // 1.5 GB is announced and 64 KiB is sent. A node that reserved the announced length and touched
  // it would pass the bound of 500000000 bytes checked at the end.
  const std::int64_t announced = 1500LL * 1000 * 1000;
  {
    NodeSocket s = AuthenticatedSocket(address.port, client.key);
    ASSERT_TRUE(s.valid());
    ASSERT_EQ(SendRawHeader(s, {kNodeProtocolVersion, ACTION_UPLOAD, announced},
                            std::chrono::seconds(20)),
              Transfer::kDone);
    const std::vector<unsigned char> some(64 * 1024, 1);
    ASSERT_EQ(SendAll(s, some, std::chrono::seconds(20)), Transfer::kDone);
  }
  // Leaving the block closed the socket. The high-water mark does not fall when memory is
  // released, so reading it after the disconnect still shows what the connection cost.
  ASSERT_TRUE(node->LogHas("Client '127.0.0.1': disconnected"));
  EXPECT_LT(PeakMemory(node->process().pid()), announced / 3);
}

TEST_F(OneNode, TheBytesBeingReceivedAreBoundedAcrossConnections) {
  std::ofstream(data.path() / "cluster_settings.txt") << "max_bytes_in_flight=1048576\n";
  Start();
  // Either upload fits the limit alone, but not both: 614400 bytes already held from a and 819200
  // from b make 1433600, past 1048576.
  const std::vector<unsigned char> first = UploadBytes("ds_a", 800 * 1024);
  const std::size_t part = 600 * 1024;
  NodeSocket a = AuthenticatedSocket(address.port, client.key);
  ASSERT_TRUE(a.valid());
  ASSERT_EQ(SendAll(a, std::span(first).first(part), std::chrono::seconds(20)), Transfer::kDone);
  // The node must have taken in the first part before b starts. Bytes still waiting in the
  // kernel's buffers might not count yet, and b could then be let through.
  ASSERT_TRUE(Eventually([&] { return NodeReadEverything(address.port, LocalPort(a)); }));

  NodeSocket b = AuthenticatedSocket(address.port, client.key);
  ASSERT_TRUE(b.valid());
  SendAll(b, UploadBytes("ds_b", 800 * 1024), std::chrono::seconds(20));  // cut off on the way
  EXPECT_TRUE(node->LogHas("would take the bytes being received past 1048576"));

  // Refusing b must not disturb a, which now sends its remaining 204800 bytes and the rest of its
  // upload, and gets the normal reply.
  ASSERT_EQ(SendAll(a, std::span(first).subspan(part), std::chrono::seconds(20)), Transfer::kDone);
  const ReceiveResult reply =
      ReceiveMessage(a, std::chrono::seconds(20), [](std::int32_t) { return 0; });
  ASSERT_EQ(reply.outcome, Received::kMessage);
  EXPECT_EQ(reply.message.header.action, ACTION_UPLOAD_REPLY);
  EXPECT_EQ(fs::file_size(data.path() / "worker_node" / "ds_a" / "a.fits"), 800u * 1024);
  EXPECT_FALSE(fs::exists(data.path() / "worker_node" / "ds_b"));
}

TEST_F(OneNode, DeletesNamingAnythingOutsideTheWorkerFolderAreRefused) {
  fs::create_directories(data.path() / "worker_node" / "ds_a");
  varnu::test::WriteFileBytes(data.path() / "precious.txt", {'p'});
  varnu::test::WriteFileBytes(data.path() / "worker_node" / "ds_a" / "x.fits", {'x'});
  Start();
  // Seen from worker_node, the first path climbs one level to the data folder, the second goes
  // down one and up two to the same place, and the third names the data folder itself. They are
  // written with backslashes, which the node has to treat as separators here too.
  for (const FileDeleteRequest& r :
       {FileDeleteRequest{false, "..\\precious.txt"},
        FileDeleteRequest{false, "ds_a\\..\\..\\precious.txt"}, FileDeleteRequest{true, ".."}}) {
    const Exchange e = Ask(ACTION_FILE_DELETE, EncodeFileDeleteRequest(r));
    ASSERT_TRUE(e.ok) << e.failure;
    // A refusal is a completed exchange whose reply is the single byte 0; a delete that was
    // carried out answers 1.
    EXPECT_EQ(e.reply.data, std::vector<unsigned char>{0}) << r.path;
  }
  EXPECT_TRUE(fs::exists(data.path() / "precious.txt"));
  // The same form of path inside the folder does work, so the refusals above are not due to the
  // backslashes.
  const Exchange ok = Ask(ACTION_FILE_DELETE, EncodeFileDeleteRequest({false, "ds_a\\x.fits"}));
  EXPECT_EQ(ok.reply.data, std::vector<unsigned char>{1});
  EXPECT_FALSE(fs::exists(data.path() / "worker_node" / "ds_a" / "x.fits"));
}

TEST_F(OneNode, AnUploadedDatasetIsRecognisedByTheLengthsAndDigestsOfItsFiles) {
  varnu::test::TempDir images;
  const auto paths = WriteSet(images.path(), 3);
  fs::create_directories(data.path() / "worker_node" / "ds_old");
  Start();
  std::vector<UploadFile> files;
  for (const auto& p : paths) files.push_back({p, fs::path(p).filename().string(), 0.0});
  std::vector<int> progress;
  const Exchange up = UploadDataset(address, client, "ds_20240301_200000", files,
                                    [&](int percent) { progress.push_back(percent); });
  ASSERT_TRUE(up.ok) << up.failure;
  // Progress is reported between files, in whole percent cut down: 1 of 3 gives 33 and 2 of 3
  // gives 66. There is no call for 100.
  EXPECT_EQ(progress, (std::vector<int>{33, 66}));
  EXPECT_FALSE(fs::exists(data.path() / "worker_node" / "ds_old"));  // cleaned by file 0

  const std::vector<DatasetFile> asked = Identities(paths);
  const Exchange found = Ask(ACTION_STATUS, EncodeStatusRequest({kStatusCheckDataset, asked}));
  // Compared as an optional, so a reply that cannot be decoded fails the check instead of passing
  // for a "no".
  EXPECT_EQ(DecodeStatusReply(found.reply.data), std::optional<bool>(true));
  std::vector<DatasetFile> otherDigest = asked, otherSize = asked;
  // One flipped bit in the middle file's digest, or one more FITS block of 2880 bytes in its size,
  // must be enough to make the set a different one.
  otherDigest[1].digest[7] ^= 1;
  otherSize[1].size += 2880;
  for (const auto& other : {otherDigest, otherSize}) {
    const Exchange missing = Ask(ACTION_STATUS, EncodeStatusRequest({kStatusCheckDataset, other}));
    EXPECT_EQ(DecodeStatusReply(missing.reply.data), std::optional<bool>(false));
  }

  const Exchange state = Ask(ACTION_STATUS, EncodeStatusRequest({kStatusProgress, {}}));
  ASSERT_TRUE(state.ok);
  EXPECT_EQ(DecodeNodeState(state.reply.data)->state, kNodeIdle);
  // The job names the set with the altered digest, so the node has to stop at the missing dataset
  // before the zeroed job bytes matter.
  const Exchange job =
      Ask(ACTION_COMPUTE, EncodeClusterJob({std::vector<unsigned char>(392, 0), otherDigest}));
  EXPECT_EQ(DecodeNodeState(job.reply.data)->state, kNodeDatasetMissing);
  const Exchange download = Ask(ACTION_DOWNLOAD);
  EXPECT_EQ(download.reply.data, (std::vector<unsigned char>{0, 0, 0, 0}));

  const Exchange view = Ask(ACTION_VIEW);
  const auto listing = DecodeFolderListing(view.reply.data);
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->isRoot);
  EXPECT_TRUE(std::any_of(listing->entries.begin(), listing->entries.end(),
                          [](const FolderEntry& e) { return e.name == "ds_20240301_200000"; }));
}

TEST_F(OneNode, UploadsWriteOnlyIntoDatasetFolders) {
  varnu::test::TempDir images;
  const auto paths = WriteSet(images.path(), 1);
  Start();
  // The first two cases have a name that climbs out of its folder, once in the file and once in
  // the dataset. The last two have plain names, but the dataset is not one of the "ds_" folders.
  struct Case {
    const char* dataset;
    const char* file;
    const char* logged;
  } cases[] = {
      {"ds_1", "../../escaped.fits", "Refused an upload with an unsafe dataset or file name"},
      {"..", "a.fits", "Refused an upload with an unsafe dataset or file name"},
      {"node_00000", "log.txt", "Refused an upload outside a dataset folder"},
      {"other", "a.fits", "Refused an upload outside a dataset folder"},
  };
  for (const Case& c : cases) {
    const std::vector<UploadFile> files{{paths[0], c.file, 0.0}};
    // The exchange itself succeeds even for a refused upload, so the refusal can only be seen in
    // the log and on disk.
    EXPECT_TRUE(UploadDataset(address, client, c.dataset, files, {}).ok) << c.dataset;
    EXPECT_TRUE(node->LogHas(c.logged)) << c.dataset;
  }
  EXPECT_NE(node->Log().find("Listening on port"), std::string::npos);  // the log is its own
  // From worker_node/ds_1 the path "../../escaped.fits" leads to the data folder, so the search
  // starts there. The source image lies in its own temporary folder and is not met.
  for (const auto& e : fs::recursive_directory_iterator(data.path()))
    EXPECT_FALSE(e.is_regular_file() && e.path().extension() == ".fits") << e.path();
  EXPECT_FALSE(fs::exists(data.path() / "worker_node" / "other"));
}

TEST_F(OneNode, AStoppedNodeEndsTheExchangeAtTheIdleLimit) {
  Start();
  client.idle = std::chrono::seconds(2);
  // A stopped process still has its listening socket, and the kernel completes the connection for
  // it. The client therefore gets past connecting and runs into its limit while waiting for the
  // challenge.
  node->Signal(SIGSTOP);
  const Exchange e = Ask(ACTION_PING);
  node->Signal(SIGCONT);
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(e.failure, "Node 'node0' did not answer within 2 s during the key challenge");
  EXPECT_TRUE(Ask(ACTION_PING).ok);
}

TEST_F(OneNode, StatusPollsAreLoggedOnlyWhenTheStateChanges) {
  Start();
  const std::vector<unsigned char> poll = EncodeStatusRequest({kStatusProgress, {}});
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(Ask(ACTION_STATUS, poll).ok);
  // The ping comes after the polls, so once its line is in the log, anything the polls had to
  // write is there as well.
  ASSERT_TRUE(Ask(ACTION_PING).ok);
  ASSERT_TRUE(node->LogHas("Received ACTION_PING request"));
  const std::string log = node->Log();
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Received ACTION_STATUS request"), 1u) << log;  // the first "Ready"
  // Six exchanges were made, but only the first poll and the ping may leave a connection line.
  EXPECT_EQ(count("Accepted connection from"), 2u) << log;
}

TEST_F(OneNode, ANodeKilledDuringAnUploadLeavesNoDatasetThatCouldBeTaken) {
  varnu::test::TempDir images;
  FitsFramesLayout layout;
  layout.frames = 4;
  layout.size = 1024;
  const auto paths =
      WriteFitsFrames(images.str(), std::vector<std::uint16_t>(4 * 1024 * 1024, 700), layout);
  Start();
  std::vector<UploadFile> files;
  for (const auto& p : paths) files.push_back({p, fs::path(p).filename().string(), 0.0});
  const Exchange up = UploadDataset(address, client, "ds_1", files, [&](int) {
    node->process().Kill();  // after the first file was acknowledged
  });
  EXPECT_FALSE(up.ok);
  EXPECT_FALSE(up.failure.empty());
  // The killed process must be gone before a second node opens the same folder.
  node->process().Wait(60000);
  // Another node on the same folder does not take the part that arrived for the whole set.
  Start(1);
  const std::vector<DatasetFile> all = Identities(paths);
  const Exchange found = Ask(ACTION_STATUS, EncodeStatusRequest({kStatusCheckDataset, all}));
  EXPECT_EQ(DecodeStatusReply(found.reply.data), std::optional<bool>(false));
}

TEST_F(OneNode, ARestartedNodeEndsAndAFreshOneTakesItsPlace) {
  Start();
  const int pid = node->process().pid();
  EXPECT_TRUE(Ask(ACTION_RESTART).ok);
  EXPECT_TRUE(varnu::test::ProcessEnded(pid));
  // Reads the log anew on each call, because the fresh process is still adding to it while
  // Eventually polls.
  const auto count = [&](const std::string& text) {
    const std::string log = node->Log();
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // The log carries on across the restart: one line from the first process and one from its
  // successor make two.
  ASSERT_TRUE(Eventually([&] { return count("Listening on port") == 2; })) << node->Log();
  // This is not the process that Start() launched, so its id is looked up and the test kills it
  // itself at the end.
  const int fresh = node->LastProcessId();
  ASSERT_GT(fresh, 0);
  ASSERT_NE(fresh, pid);
  // The successor may listen on another port than the one Start() stored.
  address.port = node->WaitForPort();
  EXPECT_TRUE(Ask(ACTION_PING).ok);
  ::kill(fresh, SIGKILL);
  EXPECT_TRUE(varnu::test::ProcessEnded(fresh));
}

}  // namespace
