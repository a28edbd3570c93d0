#include "cluster/cluster_run.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <thread>
#include <utility>

#include "foundation/printf_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using LocalResult = std::optional<DetectionList>;
constexpr auto kPollInterval = std::chrono::seconds(2);
constexpr auto kPauseStep = std::chrono::milliseconds(50);
constexpr std::size_t kSharesOffset = 172;
constexpr std::size_t kNodeCountOffset = 380;

struct Run {
  const ClusterRunInput& in;
  std::vector<ClusterRow> rows;
  ClusterRunResult result;
  NodeClientOptions client = in.client;
  std::optional<std::vector<DatasetFile>> dataset = std::nullopt;
  std::optional<std::size_t> failedNode{};
  bool ended = false;
  std::atomic<bool> abandoned{false};
  std::future<LocalResult> local{};
  std::optional<LocalResult> localResult{};

  void Show(std::size_t i) {
    if (in.rowChanged) in.rowChanged(i, rows[i]);
  }
  void Log(const std::string& line) const {
    if (in.client.log) in.client.log->Append(line);
  }
  bool Cancelled() const { return in.cancelled && in.cancelled(); }
  Exchange Ask(std::size_t i, const NodeClientOptions& options, std::int32_t action,
               const std::vector<unsigned char>& data) {
    result.bytesSent += static_cast<std::int64_t>(kNodeHeaderBytes + data.size());
    return ExchangeWithNode(in.members[i].address, options, action, data);
  }
  Exchange Ask(std::size_t i, std::int32_t action, const std::vector<unsigned char>& data) {
    return Ask(i, client, action, data);
  }
  bool Fail(std::string error) {
    if (result.error.empty()) result.error = std::move(error);
    return false;
  }
  // The node is not asked anything more, not even to end the run; a cancel is not its failure.
  bool FailNode(std::size_t i, std::string error) {
    if (!failedNode && !Cancelled()) failedNode = i;
    return Fail(std::move(error));
  }
  std::string Name(std::size_t i) const { return "'" + in.members[i].name + "'"; }
  // Logged only when the node's state changes or the poll fails.
  std::optional<NodeStateReport> Poll(std::size_t i) {
    NodeClientOptions quiet = client;
    quiet.log = nullptr;
    const Exchange e = Ask(i, quiet, ACTION_STATUS, EncodeStatusRequest({kStatusProgress, {}}));
    const auto state = e.ok ? DecodeNodeState(e.reply.data) : std::nullopt;
    if (!state) {
      const std::string why = e.ok ? "bad reply to a status request" : e.failure;
      Log(e.ok ? "Node " + Name(i) + ": " + why : why);
      FailNode(i, "Node " + Name(i) + " failed: " + why);
      return std::nullopt;
    }
    if (state->state != rows[i].nodeState)
      Log("Node " + Name(i) + ": " +
          NodeStateText({rows[i].datasetState, state->state, 0, state->progress}));
    return state;
  }
  // The local share's result once it has one.
  bool LocalEnded() {
    if (!localResult && local.valid() &&
        local.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      localResult = local.get();
    return localResult.has_value();
  }
  bool LocalFailed() { return LocalEnded() && !*localResult; }
  // Until the next poll, or sooner when the run is cancelled or the local share failed.
  void Pause() {
    const auto until = Clock::now() + kPollInterval;
    while (Clock::now() < until && !Cancelled() && !LocalFailed())
      std::this_thread::sleep_for(kPauseStep);
  }
  // Waits until every remote entry answers a state for which done holds, within limit.
  bool WaitForStates(int limitSeconds, const char* phase,
                     const std::function<bool(std::size_t, const NodeStateReport&)>& done) {
    const auto end = Clock::now() + std::chrono::seconds(limitSeconds);
    for (;;) {
      bool all = true;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (in.members[i].local) continue;
        const auto state = Poll(i);
        if (!state) return false;
        rows[i].nodeState = state->state;
        if (state->state == kNodeComputing) rows[i].progress = state->progress;
        Show(i);
        if (state->state == kNodeDatasetMissing)
          return Fail("Node " + Name(i) + " reports an error: its dataset was not found");
        all = all && done(i, *state);
      }
      if (all) return true;
      if (Cancelled()) return Fail("Cancelled");
      if (LocalFailed()) return Fail("The local share failed");
      if (Clock::now() > end)
        return Fail(PrintfText("The cluster run stopped: the nodes were not %s within %i seconds",
                               phase, limitSeconds));
      Pause();
    }
  }
  // Each image's time, length and digest, read once; nothing (the run's error) when one
  // cannot be read.
  const std::vector<DatasetFile>* Dataset() {
    if (dataset) return &*dataset;
    std::vector<DatasetFile> files;
    for (const UploadFile& f : in.files) {
      const auto file = IdentifyDatasetFile(f.path, f.time);
      if (!file) {
        Fail("Unable to read " + f.path);
        return nullptr;
      }
      files.push_back(*file);
    }
    return &dataset.emplace(std::move(files));
  }
  bool HoldsDataset(std::size_t i) {
    const std::vector<DatasetFile>* files = Dataset();
    if (!files) return false;
    const Exchange e = Ask(i, ACTION_STATUS, EncodeStatusRequest({kStatusCheckDataset, *files}));
    if (!e.ok) return FailNode(i, "Node " + Name(i) + " failed: " + e.failure);
    return DecodeStatusReply(e.reply.data).value_or(false);
  }
  bool Upload(std::size_t i) {
    rows[i].datasetState = kDatasetUploading;
    Show(i);
    std::int64_t bytes = 0;
    for (const UploadFile& f : in.files)
      bytes += static_cast<std::int64_t>(kNodeHeaderBytes + kUploadHeaderBytes +
                                         std::filesystem::file_size(f.path));
    result.bytesSent += bytes;
    const Exchange e =
        UploadDataset(in.members[i].address, client, in.datasetName, in.files, [&](int percent) {
          rows[i].upload = percent;
          Show(i);
        });
    // Only a node that then reports the whole set holds it.
    if (e.ok && HoldsDataset(i)) {
      rows[i].datasetState = kDatasetReady;
      Show(i);
      return true;
    }
    rows[i].datasetState = kDatasetUploadFailed;
    Show(i);
    return FailNode(i, "Upload to node " + Name(i) + " failed" +
                           (e.failure.empty() ? std::string() : ": " + e.failure));
  }
  // The whole distribution, uploads included, ends at the limit.
  bool Distribute() {
    const auto end = Clock::now() + std::chrono::seconds(in.settings.uploadTimeoutSeconds);
    client.stop = [&] { return (in.client.stop && in.client.stop()) || Clock::now() > end; };
    const bool ok = DistributeUntil(end);
    client.stop = in.client.stop;
    if (ok || Clock::now() <= end) return ok;
    result.error = PrintfText("Failed to distribute dataset to remote nodes (timeout=%i seconds)",
                              in.settings.uploadTimeoutSeconds);
    return false;
  }
  bool DistributeUntil(Clock::time_point end) {
    std::vector<std::string> served;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (in.members[i].local) continue;
      if (Clock::now() > end) return false;
      const std::string& host = in.members[i].address.hostname;
      if (HoldsDataset(i)) {
        rows[i].datasetState = kDatasetReady;
        Show(i);
        continue;
      }
      if (!result.error.empty()) return false;
      if (std::find(served.begin(), served.end(), host) != served.end()) {
        rows[i].datasetState = kDatasetUploadFailed;
        Show(i);
        return Fail("Node " + Name(i) + " does not see the dataset uploaded to its host");
      }
      if (!Upload(i)) return false;
      served.push_back(host);
    }
    return true;
  }
  std::vector<unsigned char> Job(std::size_t index, const std::vector<std::uint16_t>& shares) {
    std::vector<unsigned char> head = in.jobHead;
    head.resize(kClusterJobHeadBytes, 0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kMaxClusterEntries); ++k) {
      const std::uint16_t share = k < shares.size() ? shares[k] : 0;
      std::memcpy(head.data() + kSharesOffset + 2 * k, &share, 2);
    }
    const auto count = static_cast<std::int32_t>(shares.size());
    const auto node = static_cast<std::int32_t>(index);
    std::memcpy(head.data() + kNodeCountOffset, &count, 4);
    std::memcpy(head.data() + kJobNodeIndexOffset, &node, 4);
    const std::vector<DatasetFile>* files = Dataset();
    return EncodeClusterJob({head, files ? *files : std::vector<DatasetFile>()});
  }
  bool Collect(std::size_t i) {
    rows[i].nodeState = kNodeDownloading;
    Show(i);
    const Exchange e = Ask(i, ACTION_DOWNLOAD, {});
    const auto list = e.ok ? DecodeDetectionList(e.reply.data) : std::nullopt;
    if (!list)
      return FailNode(i, "Node " + Name(i) + " failed: " + (e.ok ? "bad result" : e.failure));
    result.detections.insert(result.detections.end(), list->begin(), list->end());
    rows[i].nodeState = kNodeIdle;
    Show(i);
    return true;
  }
  // Once, to every node but the one that failed, all at once; also after a cancel, which
  // stops every other exchange.
  void EndOnNodes(StatusKind kind) {
    if (std::exchange(ended, true)) return;
    NodeClientOptions end = in.client;
    end.stop = {};
    const std::vector<unsigned char> request = EncodeStatusRequest({kind, {}});
    std::vector<std::future<Exchange>> told;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (in.members[i].local || failedNode == i) continue;
      result.bytesSent += static_cast<std::int64_t>(kNodeHeaderBytes + request.size());
      told.push_back(std::async(std::launch::async, ExchangeWithNode,
                                std::cref(in.members[i].address), std::cref(end), ACTION_STATUS,
                                std::span<const unsigned char>(request)));
    }
    for (std::future<Exchange>& f : told) f.wait();
  }
  bool StartOnNodes(const std::vector<std::uint16_t>& shares) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (in.members[i].local) continue;
      const Exchange e = Ask(i, ACTION_COMPUTE, Job(i, shares));
      const auto state = e.ok ? DecodeNodeState(e.reply.data) : std::nullopt;
      if (!state)
        return FailNode(i, "Node " + Name(i) + " failed: " + (e.ok ? "bad reply" : e.failure));
      rows[i].nodeState = state->state;
      Show(i);
      if (state->state != kNodeComputing)
        return Fail("Node " + Name(i) + " reports an error: it did not take the job");
    }
    return true;
  }
  void StartLocal(const std::vector<std::uint16_t>& shares) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!in.members[i].local || !in.localShare) continue;
      rows[i].nodeState = kNodeComputing;
      Show(i);
      local =
          std::async(std::launch::async, in.localShare, static_cast<int>(i),
                     static_cast<int>(rows.size()), shares, [this] { return abandoned.load(); });
    }
  }
  bool TakeLocal() {
    if (!local.valid() && !localResult) return true;
    if (!localResult) localResult = local.get();
    if (!*localResult) return Fail("The local share failed");
    const DetectionList& mine = **localResult;
    result.detections.insert(result.detections.begin(), mine.begin(), mine.end());
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (in.members[i].local) rows[i].nodeState = kNodeFinished, Show(i);
    return true;
  }
  // A failure stops the local share and the other nodes at once, then waits for the share.
  bool Compute() {
    std::vector<double> coefficients;
    for (const ClusterMember& m : in.members) coefficients.push_back(m.coefficient);
    const std::vector<std::uint16_t> shares = ShareTable(coefficients);
    if (!StartOnNodes(shares)) return false;
    StartLocal(shares);
    const bool remote = WaitForStates(
        in.settings.computeTimeoutSeconds, "finished",
        [](std::size_t, const NodeStateReport& s) { return s.state == kNodeFinished; });
    if (!remote) {
      abandoned = true;
      EndOnNodes(kStatusCancel);
    }
    return TakeLocal() && remote;
  }
};

}  // namespace

std::string NodeStateText(const ClusterRow& row) {
  switch (row.nodeState) {
    case kNodeStateUnknown:
      return "---";
    case kNodeComputing:
      return PrintfText("In progress (%i%%)", row.progress);
    case kNodeFinished:
      return "Finished";
    case kNodeDatasetMissing:
      return "Error";
    case kNodeIdle:
      return "Ready";
    case kNodePacking:
      return "Creating response...";
    case kNodeDownloading:
      return "Downloading";
    default:
      return "Unknown";
  }
}

std::string DatasetStateText(const ClusterRow& row) {
  switch (row.datasetState) {
    case kDatasetReady:
      return "Ready";
    case kDatasetUploading:
      return PrintfText("Uploading (%i%%)", row.upload);
    case kDatasetUploadFailed:
      return "Upload failed";
    default:
      return "---";
  }
}

std::string DatasetNameNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return PrintfText("ds_%i%02i%02i_%02i%02i%02i", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                    utc.tm_hour, utc.tm_min, utc.tm_sec);
}

ClusterRunResult RunCluster(const ClusterRunInput& input) {
  Run run{input, std::vector<ClusterRow>(input.members.size()), {}};
  for (std::size_t i = 0; i < run.rows.size(); ++i) {
    if (!input.members[i].local) continue;
    run.rows[i] = {kDatasetReady, kNodeIdle, 0, 0};
    run.Show(i);
  }
  const bool ok = run.WaitForStates(
                      input.settings.startTimeoutSeconds, "ready",
                      [](std::size_t, const NodeStateReport& s) { return s.state == kNodeIdle; }) &&
                  run.Distribute() && run.Compute();
  bool collected = ok;
  for (std::size_t i = 0; collected && i < run.rows.size(); ++i)
    if (!input.members[i].local) collected = run.Collect(i);
  run.EndOnNodes(collected ? kStatusEndRun : kStatusCancel);
  run.result.ok = collected && run.result.error.empty();
  return run.result;
}
