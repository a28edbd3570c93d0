#include "cluster/cluster_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "cluster/node_job_record.h"
#include "cluster/node_log.h"
#include "cluster/node_process_fixture.h"
#include "cluster/node_socket.h"
#include "foundation/printf_text.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace fs = std::filesystem;
using cluster_test::ClientWithKey;
using cluster_test::NodeProcess;

namespace {

// Eleven frames with a star moving one pixel a frame, and the job a controller sends for them.
struct MoverNight {
  // The paths in files lie in this folder, so a MoverNight has to live as long as the runs made
  // from it.
  varnu::test::TempDir folder;
  std::vector<UploadFile> files;
  explicit MoverNight(bool plateSolved = true) {
    SyntheticSetSpec spec;
    spec.frames = 11;
    spec.sourcePeak = 400.0;
    FitsFramesLayout layout;
    layout.frames = spec.frames;
    layout.size = spec.size;
    layout.interval = spec.interval;
    for (const std::string& p :
         WriteFitsFrames(folder.str(), SyntheticPixels(spec), layout, plateSolved)) {
      // The time is read back from the written file, so an UploadFile carries what the file itself
      // gives and not a value worked out from the layout.
      double t = 0.0;
      EXPECT_TRUE(GetFitsFileTime(p, t));
      files.push_back({p, fs::path(p).filename().string(), t});
    }
  }
  // Shares and node index stay at their defaults, as RunCluster fills them in. fileCount follows
  // the list, 11 here.
  std::vector<unsigned char> JobHead() const {
    NodeJobRecord r;
    r.params = SmallSearch();
    r.thresholdLevel = 1030;
    r.secondValue = 70;
    r.thirdValue = 50;
    r.fileCount = static_cast<std::int32_t>(files.size());
    return EncodeNodeJobRecord(r);
  }
};

// A copy of the night as a node may already hold it: its times kept, its bytes not always.
enum class HeldCopy { kSame, kOneFrameChanged, kSuperset, kCrop };

// Builds on the same generator settings as MoverNight, so kSame repeats its pixels and the other
// kinds differ from it in one respect each: a flat frame, a twelfth frame, or a smaller image.
void WriteHeldCopy(const fs::path& folder, HeldCopy copy) {
  fs::create_directories(folder);
  SyntheticSetSpec spec;
  spec.frames = copy == HeldCopy::kSuperset ? 12 : 11;
  spec.sourcePeak = 400.0;
  std::vector<std::uint16_t> pixels = SyntheticPixels(spec);
  FitsFramesLayout layout;
  layout.frames = spec.frames;
  layout.size = spec.size;
  layout.interval = spec.interval;
  const std::size_t plane = std::size_t(spec.size) * spec.size;
  // Frame index 5, the sixth, becomes a flat 1000. Its pixels start at 5 * plane, and the other
  // ten frames keep theirs.
  if (copy == HeldCopy::kOneFrameChanged)
    std::fill_n(pixels.begin() + 5 * std::ptrdiff_t(plane), plane, std::uint16_t{1000});
  if (copy == HeldCopy::kCrop) {
    // Keeps columns 0 to 95 and rows 16 to 111 of each frame, so spec.size must be at least 112
    // for the indices to stay inside the plane.
    const int side = 96, y0 = 16;
    std::vector<std::uint16_t> cropped;
    for (int k = 0; k < spec.frames; ++k)
      for (int y = y0; y < y0 + side; ++y)
        for (int x = 0; x < side; ++x)
          cropped.push_back(pixels[k * plane + std::size_t(y) * spec.size + x]);
    pixels = std::move(cropped);
    // The layout has to describe the cropped planes, now 96 * 96 = 9216 pixels a frame.
    layout.size = side;
  }
  WriteFitsFrames(folder.string(), pixels, layout);
}

struct Cluster {
  // Declared before nodes, so the folders are destroyed after the NodeProcess objects that use
  // them.
  varnu::test::TempDir data, otherMachine;
  std::vector<std::unique_ptr<NodeProcess>> nodes;
  std::vector<ClusterMember> members;

  // elsewhere: in a data folder of its own that holds the same key, as on another machine.
  void Add(double coefficient, bool elsewhere = false) {
    const int index = static_cast<int>(nodes.size());
    if (elsewhere) {
      // The key must already be in the data folder, put there by a node added earlier or by
      // LoadOrCreateNodeKey in the test, or copy_file throws. It also throws if the target exists,
      // so a Cluster can take one node from elsewhere.
      fs::copy_file(data.path() / "cluster_key.dat", otherMachine.path() / "cluster_key.dat");
      fs::permissions(otherMachine.path() / "cluster_key.dat", fs::perms::owner_read);
    }
    nodes.push_back(
        std::make_unique<NodeProcess>(elsewhere ? otherMachine.path() : data.path(), index));
    // Port 0 stands for a node that did not come up; no member is added for it.
    const int port = nodes.back()->WaitForPort();
    ASSERT_NE(port, 0);
    members.push_back({"node" + std::to_string(index),
                       false,
                       coefficient,
                       {"node" + std::to_string(index), "127.0.0.1", port}});
  }
  // The client takes its key from the data folder, the one the nodes share or hold a copy of.
  // idleSeconds limits a single exchange, while the settings below limit whole phases of the run.
  ClusterRunInput Input(const MoverNight& night, int idleSeconds = 30) {
    ClusterRunInput in;
    in.members = members;
    in.files = night.files;
    in.jobHead = night.JobHead();
    in.datasetName = DatasetNameNow();
    in.client = ClientWithKey(data.path(), idleSeconds);
    in.settings.startTimeoutSeconds = 60;
    in.settings.computeTimeoutSeconds = 240;
    return in;
  }
};

// A process on a node's address that does not hold the key: it sends a challenge as a node
// does, gives no proof or a made-up one, and then serves made-up answers, four detections among
// them.
class FakeNode {
 public:
  enum class Proof { kNone, kMadeUp };
  // Port 0 lets the system choose a free port, which port() then reports. The thread starts last,
  // when the listener and the flags it reads are ready.
  explicit FakeNode(Proof proof) : proof_(proof) {
    std::string error;
    listener_ = ListenOn("127.0.0.1", 0, error);
    port_ = LocalPort(listener_);
    thread_ = std::thread([this] { Loop(); });
  }
  // Loop looks at stop_ between accepts, so the join waits for the current accept limit or for the
  // connection being served.
  ~FakeNode() {
    stop_ = true;
    thread_.join();
  }
  int port() const { return port_; }
  int requests() const { return requests_; }

 private:
  void Loop() {
    while (!stop_) {
      std::string peer;
      const NodeSocket s = AcceptOne(listener_, Idle(100), peer);
      if (s.valid()) Serve(s);
    }
  }
  // Sends its challenge first and reads the controller's answer without checking it. With kNone it
  // goes straight on to requests; with kMadeUp it also reads the controller's challenge and
  // returns a fresh MakeChallenge() value where the proof belongs.
  void Serve(const NodeSocket& s) {
    const auto idle = std::chrono::seconds(5);
    ChallengeAnswer answer{};
    NodeChallenge theirs{};
    if (SendAll(s, MakeChallenge(), idle) != Transfer::kDone ||
        ReceiveAll(s, answer, idle) != Transfer::kDone)
      return;
    if (proof_ == Proof::kMadeUp && (ReceiveAll(s, theirs, idle) != Transfer::kDone ||
                                     SendAll(s, MakeChallenge(), idle) != Transfer::kDone))
      return;
    const auto any = [](std::int32_t) { return std::int64_t{1} << 30; };
    for (;;) {
      const ReceiveResult r = ReceiveMessage(s, idle, any);
      if (r.outcome != Received::kMessage) return;
      // Counted before the reply, so a count of 0 shows that no complete message came through,
      // whatever Reply would have done with it.
      ++requests_;
      Reply(s, r.message);
    }
  }
  void Reply(const NodeSocket& s, const NodeMessage& m) {
    const auto idle = std::chrono::seconds(5);
    const std::int32_t action = m.header.action;
    // Only a status request is decoded; for other actions status is empty and the action alone
    // picks the branch. A message that fits no branch gets no reply.
    const auto status = action == ACTION_STATUS ? DecodeStatusRequest(m.data) : std::nullopt;
    if (status && status->kind == kStatusCheckDataset) {
      SendNodeMessage(s, ACTION_STATUS_REPLY, EncodeStatusReply(true), idle);
    } else if (status && status->kind == kStatusProgress) {
      SendNodeMessage(s, ACTION_NODE_STATE,
                      EncodeNodeState({computed_ ? kNodeFinished : kNodeIdle, 100}), idle);
    } else if (action == ACTION_COMPUTE) {
      computed_ = true;
      SendNodeMessage(s, ACTION_NODE_STATE, EncodeNodeState({kNodeComputing, 0}), idle);
    } else if (action == ACTION_DOWNLOAD) {
      // A run that accepted this peer would end up with these four records, which the test rules
      // out by expecting an empty list.
      const DetectionList madeUp(4, DetectionRecord{1.0, 1.0, 1.0, 1.0, 450.0, 9, 5, 5});
      SendNodeMessage(s, ACTION_DOWNLOAD_REPLY, EncodeDetectionList(madeUp), idle);
    }
  }

  Proof proof_;
  NodeSocket listener_;
  int port_ = 0;
  // stop_ and requests_ are shared between the test's thread and the serving thread, hence atomic.
  // computed_ is used by the serving thread alone and needs no such care.
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  bool computed_ = false;
  std::thread thread_;
};

// Puts detections in one fixed order, since a run returns them share by share and the same set
// comes in another order when it is split differently.
DetectionList Sorted(DetectionList list) {
  std::sort(list.begin(), list.end(), [](const DetectionRecord& a, const DetectionRecord& b) {
    return std::tie(a.X, a.Y, a.RateX, a.RateY, a.Peak) <
           std::tie(b.X, b.Y, b.RateX, b.RateY, b.Peak);
  });
  return list;
}

TEST(ClusterRun, TwoNodesOfOneMachineFindWhatOneNodeAloneFinds) {
  MoverNight night;
  Cluster single, pair;
  single.Add(1.0);
  pair.Add(1.0);
  pair.Add(3.0);
  const ClusterRunResult alone = RunCluster(single.Input(night));
  ASSERT_TRUE(alone.ok) << alone.error;
  // Without this check the comparison below would also pass on two empty lists.
  ASSERT_FALSE(alone.detections.empty()) << single.nodes[0]->Output();

  std::mutex m;
  std::vector<std::pair<std::size_t, std::string>> texts;
  ClusterRunInput in = pair.Input(night);
  // The callback may come from more than one thread, so texts is filled under the lock. It is read
  // without the lock only after RunCluster has returned.
  in.rowChanged = [&](std::size_t i, const ClusterRow& row) {
    std::lock_guard lock(m);
    texts.emplace_back(i, DatasetStateText(row) + "|" + NodeStateText(row));
  };
  const ClusterRunResult shared = RunCluster(in);
  ASSERT_TRUE(shared.ok) << shared.error;
  EXPECT_EQ(Sorted(shared.detections), Sorted(alone.detections));
  EXPECT_GT(shared.bytesSent, 0);
  // The second node shares the first one's folder: the set went there once.
  EXPECT_NE(pair.nodes[0]->Log().find("Received ACTION_UPLOAD"), std::string::npos);
  EXPECT_EQ(pair.nodes[1]->Log().find("Received ACTION_UPLOAD"), std::string::npos);
  const auto saw = [&](std::size_t i, const std::string& text) {
    return std::find(texts.begin(), texts.end(), std::make_pair(i, text)) != texts.end();
  };
  // One frame of the eleven is 100 / 11 = 9 in whole percent, so this text shows that progress is
  // reported during the upload and not just at its end.
  EXPECT_TRUE(saw(0, "Uploading (9%)|Ready"));
  EXPECT_TRUE(saw(1, "Ready|Finished"));
  EXPECT_TRUE(saw(0, "Ready|Finished"));
}

// A node proves it holds the very files of the run, not files with the same times; anything
// else is uploaded, and the run's detections are those of a node that had nothing.
TEST(ClusterRun, ANodeThatHoldsAnotherCopyOfTheNightGetsTheRunsOwnFiles) {
  MoverNight night;
  Cluster clean;
  clean.Add(1.0);
  const ClusterRunResult reference = RunCluster(clean.Input(night));
  ASSERT_TRUE(reference.ok) << reference.error;
  ASSERT_FALSE(reference.detections.empty());
  const struct {
    const char* name;
    HeldCopy copy;
    bool uploaded;
  } cases[] = {{"the same set", HeldCopy::kSame, false},
               {"one frame's pixels changed", HeldCopy::kOneFrameChanged, true},
               {"a superset", HeldCopy::kSuperset, false},
               {"a crop", HeldCopy::kCrop, true}};
  // A fresh Cluster for each case keeps files uploaded in one case from serving as the held copy
  // of the next.
  for (const auto& c : cases) {
    Cluster cluster;
    // Written before Add starts the process, so the node has the copy from its first moment.
    WriteHeldCopy(cluster.data.path() / "worker_node" / "ds_held", c.copy);
    cluster.Add(1.0);
    const ClusterRunResult r = RunCluster(cluster.Input(night));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    // Compared inside EXPECT_TRUE so that a failure prints the two counts instead of both whole
    // lists.
    EXPECT_TRUE(Sorted(r.detections) == Sorted(reference.detections))
        << c.name << ": " << r.detections.size() << " detections, " << reference.detections.size()
        << " expected";
    EXPECT_EQ(cluster.nodes[0]->Log().find("Received ACTION_UPLOAD") != std::string::npos,
              c.uploaded)
        << c.name;
  }
}

TEST(ClusterRun, AnImageThatCannotBeReadEndsTheRunByNameBeforeAnyUpload) {
  MoverNight night;
  Cluster c;
  c.Add(1.0);
  // Only the file goes; its entry stays in night.files, so the run still lists eleven images and
  // meets the gap at index 4.
  fs::remove(night.files[4].path);
  const ClusterRunResult r = RunCluster(c.Input(night));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Unable to read " + night.files[4].path);
  EXPECT_EQ(c.nodes[0]->Log().find("Received ACTION_UPLOAD"), std::string::npos);
}

TEST(ClusterRun, ANodeWhoseShareCannotRunReportsAnErrorInsteadOfComputingForEver) {
  MoverNight night(false);  // the tracker needs a plate solution on the first image
  Cluster c;
  c.Add(1.0);
  const ClusterRunResult r = RunCluster(c.Input(night));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Node 'node0' reports an error"), std::string::npos) << r.error;
}

// A run's polls come every two seconds, and the controller's log holds a poll only when it
// changes the node's state.
TEST(ClusterRun, PollsComeTwoSecondsApartAndAreLoggedOnlyWhenTheStateChanges) {
  using Clock = std::chrono::steady_clock;
  MoverNight night;
  Cluster c;
  c.Add(1.0);
  NodeLog log("", -1);
  std::vector<std::string> lines;
  // Cuts each line after its first "]: ", three characters long, so the checks below compare the
  // message without its varying prefix.
  log.SetShown(
      [&](const std::string& line) { lines.push_back(line.substr(line.find("]: ") + 3)); });
  ClusterRunInput in = c.Input(night);
  in.client.log = &log;
  std::vector<Clock::time_point> polls;  // from the reply to the job on
  in.rowChanged = [&](std::size_t, const ClusterRow& row) {
    if (row.nodeState == kNodeComputing || row.nodeState == kNodeFinished)
      polls.push_back(Clock::now());
  };
  const ClusterRunResult r = RunCluster(in);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_GE(polls.size(), 3u);  // the job's reply, a first poll while computing, "Finished"
  // polls[0] is the reply to the job and polls[1] the first poll, whose distance is not checked.
  // From the second poll on, 1900 ms leaves 100 ms of slack below the two seconds.
  for (std::size_t k = 2; k < polls.size(); ++k)
    EXPECT_GE(polls[k] - polls[k - 1], std::chrono::milliseconds(1900)) << "poll " << k;

  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Node 'node0': Ready");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Node 'node0': Ready"), 1);
  const auto finished = std::find(lines.begin(), lines.end(), "Node 'node0': Finished");
  // These three checks must pass before finished - 1 and finished + 1 are read below.
  ASSERT_NE(finished, lines.end());
  ASSERT_NE(finished, lines.begin());
  ASSERT_NE(finished + 1, lines.end());
  // Between the job's exchange and the download nothing but the change is logged.
  EXPECT_EQ(*(finished - 1), "Action completed for node 'node0'");
  EXPECT_EQ(*(finished + 1), "Attempting to connect to node 'node0'");
}

// One way for node1 to fail: the phase in which it is hit, the signal, and the error texts that
// may follow.
struct Fault {
  const char* name;
  bool duringUpload;
  int signal;
  std::vector<std::string> reasons;  // one of them is in the run's error
};

// The local machine's share lasts until the run stops it.
std::optional<DetectionList> ShareUntilStopped(int, int, const std::vector<std::uint16_t>&,
                                               const std::function<bool()>& stop) {
  // Hearing stop gives nothing, which counts as a failed share. After 180 s without it an empty
  // list is returned, a successful share, so a missed stop shows up as a late end.
  if (!cluster_test::Eventually([&] { return stop(); }, std::chrono::seconds(180)))
    return DetectionList{};
  return std::nullopt;
}

TEST(ClusterRun, ANodeThatDiesOrStopsEndsTheRunAtOnceWithItsReason) {
  using Clock = std::chrono::steady_clock;
  constexpr int kIdle = 20;
  const std::string dead = "Node 'node1' closed the connection";
  const std::string refused = "connect(...) failed for node 'node1'";
  const std::string silent = PrintfText("Node 'node1' did not answer within %i s", kIdle);
  // A killed process has its sockets closed by the system, while a stopped one keeps them open and
  // says nothing. Between two polls there may be no open connection, so a kill during compute can
  // also show as a refused connect.
  const Fault faults[] = {{"killed during upload", true, SIGKILL, {dead}},
                          {"stopped during upload", true, SIGSTOP, {silent}},
                          {"killed during compute", false, SIGKILL, {dead, refused}},
                          {"stopped during compute", false, SIGSTOP, {silent}}};
  MoverNight night;
  for (const Fault& f : faults) {
    Cluster c;
    c.Add(1.0);
    c.Add(1.0, true);  // it needs an upload of its own
    ClusterRunInput in = c.Input(night, kIdle);
    in.members.push_back({"Local machine", true, 1.0, {}});
    in.localShare = ShareUntilStopped;
    // The dataset goes once to each host, so another host name gives node1 an upload of its own to
    // be hit in.
    in.members[1].address.hostname = "localhost";  // another host name
    NodeProcess& victim = *c.nodes[1];
    std::optional<Clock::time_point> hit;
    std::string lastDataset;
    in.rowChanged = [&](std::size_t i, const ClusterRow& row) {
      if (i == 1) lastDataset = DatasetStateText(row);
      // upload > 0 means that part of the set has already gone out, so the signal lands in the
      // middle of the transfer.
      const bool now = f.duringUpload ? row.datasetState == kDatasetUploading && row.upload > 0
                                      : row.nodeState == kNodeComputing;
      if (i == 1 && now && !hit) {
        hit = Clock::now();
        victim.Signal(f.signal);
      }
    };
    const ClusterRunResult r = RunCluster(in);
    const auto end = Clock::now();
    // Continued before the asserts, so that an early return does not leave the process stopped.
    if (f.signal == SIGSTOP) victim.Signal(SIGCONT);
    ASSERT_TRUE(hit) << f.name;
    EXPECT_FALSE(r.ok) << f.name;
    EXPECT_TRUE(
        std::any_of(f.reasons.begin(), f.reasons.end(),
                    [&](const std::string& why) { return r.error.find(why) != std::string::npos; }))
        << f.name << ": " << r.error;
    // The failure is heard within one exchange limit, and the end does not wait on the node.
    EXPECT_LT(end - *hit, std::chrono::seconds(kIdle + 10)) << f.name;
    // The bound above is 20 + 10 = 30 s, far under the 180 s of ShareUntilStopped, so it also
    // proves that the local share was told to stop.
    if (f.duringUpload) {
      EXPECT_EQ(lastDataset, "Upload failed");  // never "Ready"
    }
  }
}

// A node that stops answering in the middle of its upload holds the distribution no longer than
// its limit, however long the exchange's own idle limit is.
TEST(ClusterRun, AnUploadThatStallsEndsAtTheDistributionLimit) {
  MoverNight night;
  Cluster c;
  std::string error;
  // No earlier node has made the key that Add copies to the other folder, so it is created here
  // first.
  ASSERT_TRUE(LoadOrCreateNodeKey((c.data.path() / "cluster_key.dat").string(), error)) << error;
  c.Add(1.0, true);
  // With 600 s for an exchange and 1 s for the distribution, only the second limit can end the run
  // soon.
  ClusterRunInput in = c.Input(night, 600);
  in.settings.uploadTimeoutSeconds = 1;
  in.members[0].address.hostname = "localhost";
  NodeProcess& victim = *c.nodes[0];
  bool stopped = false;
  in.rowChanged = [&](std::size_t, const ClusterRow& row) {
    // exchange is reached only when the first two conditions hold, and it returns the old value,
    // so the signal is sent once.
    if (row.datasetState == kDatasetUploading && row.upload > 0 && !std::exchange(stopped, true))
      victim.Signal(SIGSTOP);
    if (row.datasetState == kDatasetUploadFailed) victim.Signal(SIGCONT);  // it hears the end
  };
  const ClusterRunResult r = RunCluster(in);
  // Repeated in case no failed row came; on a running process it changes nothing.
  victim.Signal(SIGCONT);
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Failed to distribute dataset to remote nodes (timeout=1 seconds)");
}

TEST(ClusterRun, APeerOnANodesAddressThatCannotProveTheKeyIsRefusedByName) {
  MoverNight night;
  for (const FakeNode::Proof proof : {FakeNode::Proof::kNone, FakeNode::Proof::kMadeUp}) {
    Cluster c;
    std::string error;
    // No node process runs here, so the key the controller's client needs is made by the test.
    ASSERT_TRUE(LoadOrCreateNodeKey((c.data.path() / "cluster_key.dat").string(), error)) << error;
    FakeNode fake(proof);
    c.members.push_back({"node0", false, 1.0, {"node0", "127.0.0.1", fake.port()}});
    ClusterRunInput in = c.Input(night, 5);
    in.settings.startTimeoutSeconds = 5;
    const ClusterRunResult r = RunCluster(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.detections.empty());
    EXPECT_NE(r.error.find("Node 'node0'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("key challenge"), std::string::npos) << r.error;
    // The refusal has to come before the first request: neither the job nor a status question may
    // reach an unproven peer.
    EXPECT_EQ(fake.requests(), 0);
  }
}

}  // namespace
