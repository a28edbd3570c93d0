#include "cluster/node_server.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cluster/worker_folder.h"
#include "foundation/binary_io.h"
#include "foundation/printf_text.h"

namespace {

std::vector<unsigned char> EmptyResult() {
  return {0, 0, 0, 0};
}

}  // namespace

NodeServer::NodeServer(NodeServerConfig config, NodeHost& host, NodeLog& log)
    : config_(std::move(config)), host_(host), log_(log) {}

NodeServer::~NodeServer() {
  Stop();
}

bool NodeServer::Start() {
  std::string error;
  listener_ = ListenOn(config_.settings.bindAddress, config_.port, error);
  if (!listener_.valid()) {
    log_.Append(error);
    return false;
  }
  port_ = LocalPort(listener_);
  log_.Append(PrintfText("Listening on port %i...", port_));
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void NodeServer::Stop() {
  stop_ = true;
  if (acceptThread_.joinable()) acceptThread_.join();
  ReapConnections(true);
  listener_.Close();
}

void NodeServer::ReapConnections(bool all) {
  std::list<std::unique_ptr<Connection>> ended;
  {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (all) (*it)->socket.Shutdown();
      if (all || (*it)->done) {
        ended.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : ended)
    if (c->thread.joinable()) c->thread.join();
}

void NodeServer::AcceptLoop() {
  while (!stop_) {
    std::string peer;
    NodeSocket s = AcceptOne(listener_, Idle(500), peer);
    ReapConnections(false);
    if (!s.valid()) continue;
    if (!config_.settings.AllowsController(peer)) {
      log_.Append("Refused connection from " + peer + ": not an allowed controller");
      continue;
    }
    std::lock_guard lock(connectionsMutex_);
    if (!MakeRoomFor(peer)) {
      log_.Append("Refused connection from " + peer + ": too many connections");
      continue;
    }
    auto c = std::make_unique<Connection>();
    c->held.push_back("Accepted connection from " + peer);
    c->socket = std::move(s);
    c->peer = peer;
    Connection& ref = *c;
    connections_.push_back(std::move(c));
    ref.thread = std::thread([this, &ref] {
      Serve(ref);
      if (!ref.unchangedPoll) Release(ref);
      ref.socket.Close();
      ref.done = true;
    });
  }
}

bool NodeServer::MakeRoomFor(const std::string& peer) {
  const auto oldestWaiting = [this](const std::string* from, int cap) {
    Connection* oldest = nullptr;
    int waiting = 0;
    for (auto& c : connections_) {
      if (c->proven || c->dropped || (from && c->peer != *from)) continue;
      if (!oldest) oldest = c.get();
      ++waiting;
    }
    return waiting >= cap ? oldest : nullptr;
  };
  Connection* drop = oldestWaiting(&peer, kMaxWaitingPerAddress);
  if (!drop) drop = oldestWaiting(nullptr, kMaxWaitingConnections);
  if (drop) {
    drop->dropped = true;
    drop->socket.Shutdown();
    log_.Append("Closed the oldest unanswered connection from " + drop->peer +
                " to make room for a new one");
  }
  const auto live = std::count_if(connections_.begin(), connections_.end(),
                                  [](const auto& c) { return !c->dropped; });
  return live < kMaxNodeConnections;
}

void NodeServer::Hold(Connection& c, std::string line) {
  if (c.holding)
    c.held.push_back(std::move(line));
  else
    log_.Append(line);
}

void NodeServer::Tell(Connection& c, const std::string& line) {
  Release(c);
  log_.Append(line);
}

void NodeServer::Release(Connection& c) {
  for (const std::string& line : c.held) log_.Append(line);
  c.held.clear();
  c.holding = false;
}

bool NodeServer::Prove(Connection& c) {
  if (!Authenticate(c)) return false;
  std::lock_guard lock(connectionsMutex_);
  c.proven = !c.dropped;
  return c.proven;
}

bool NodeServer::Authenticate(Connection& c) {
  const Idle idle = std::chrono::seconds(config_.settings.challengeTimeoutSeconds);
  const NodeChallenge challenge = MakeChallenge();
  std::array<unsigned char, kChallengeAnswerBytes + kChallengeBytes> reply{};
  const auto stop = [this] { return stop_.load(); };
  if (SendAll(c.socket, challenge, idle, stop) != Transfer::kDone ||
      ReceiveAll(c.socket, reply, idle, stop) != Transfer::kDone) {
    Tell(c, "Client '" + c.peer + "': no answer to the key challenge");
    return false;
  }
  ChallengeAnswer answer{};
  NodeChallenge theirs{};
  std::copy_n(reply.begin(), answer.size(), answer.begin());
  std::copy_n(reply.begin() + kChallengeAnswerBytes, theirs.size(), theirs.begin());
  if (!CheckAnswer(config_.key, challenge, answer)) {
    Tell(c, "Client '" + c.peer + "': wrong answer to the key challenge; connection closed");
    return false;
  }
  if (SendAll(c.socket, NodeProof(config_.key, challenge, theirs), idle, stop) != Transfer::kDone) {
    Tell(c, "Client '" + c.peer + "': no answer to the key challenge");
    return false;
  }
  return true;
}

void NodeServer::Serve(Connection& c) {
  if (!Prove(c)) return;
  const Idle idle = std::chrono::seconds(config_.settings.exchangeTimeoutSeconds);
  const std::int64_t maxUpload = config_.settings.maxUploadFileBytes;
  const auto limit = [maxUpload](std::int32_t action) { return MaxDataLength(action, maxUpload); };
  const auto stop = [this] { return stop_.load(); };
  for (;;) {
    ReceiveResult r = ReceiveMessage(c.socket, idle, limit, stop, &receiving_);
    const NodeMessageHeader& h = r.message.header;
    switch (r.outcome) {
      case Received::kMessage:
        if (!Handle(c, r.message)) return;
        continue;
      case Received::kClosed:
        Hold(c, "Client '" + c.peer + "': disconnected");
        return;
      case Received::kTimedOut:
        Tell(c, "Client '" + c.peer + "': idle time-out; connection closed");
        return;
      case Received::kBadVersion:
        Tell(c, PrintfText("Incompatible protocol version '%i' received from client '%s'; "
                           "should be '%i'",
                           h.version, c.peer.c_str(), kNodeProtocolVersion));
        return;
      case Received::kTooLong:
        Tell(c, PrintfText("Client '%s': request %i announces %lld bytes, more than it may "
                           "hold; connection closed",
                           c.peer.c_str(), h.action, static_cast<long long>(h.length)));
        return;
      case Received::kOverBudget:
        Tell(
            c,
            PrintfText(
                "Client '%s': request %i would take the bytes being received past %lld; connection "
                "closed",
                c.peer.c_str(), h.action,
                static_cast<long long>(config_.settings.maxBytesInFlight)));
        return;
      case Received::kStopped:
        return;
      default:
        Tell(c, "Client '" + c.peer + "': connection reset");
        return;
    }
  }
}

bool NodeServer::Reply(Connection& c, std::int32_t action, std::span<const unsigned char> data) {
  const Idle idle = std::chrono::seconds(config_.settings.exchangeTimeoutSeconds);
  if (SendNodeMessage(c.socket, action, data, idle, [this] { return stop_.load(); }) ==
      Transfer::kDone)
    return true;
  Tell(c, "Error sending data to '" + c.peer + "'");
  return false;
}

NodeInfo NodeServer::PingInfo() {
  NodeInfo info = host_.DeviceInfo();
  info.version = "Varnu v" VARNU_VERSION_TEXT;
  info.diskUsage = NodeSizeText(WorkerFolderSize(config_.workerFolder));
  return info;
}

bool NodeServer::Handle(Connection& c, const NodeMessage& m) {
  std::lock_guard lock(handlerMutex_);
  const std::int32_t action = m.header.action;
  const std::string_view name = NodeActionName(action);
  const bool known = action == ACTION_PING || action == ACTION_RESTART || action == ACTION_VIEW ||
                     action == ACTION_FILE_DELETE || action == ACTION_VIEW_LOG ||
                     action == ACTION_STATUS || action == ACTION_UPLOAD ||
                     action == ACTION_COMPUTE || action == ACTION_DOWNLOAD ||
                     action == ACTION_FILE_CLEAN;
  if (!known) {
    Tell(c,
         m.data.empty() ? "Received unknown request (header)" : "Received unknown request (data)");
    return true;
  }
  Hold(c, "Received " + std::string(name) + " request");
  if (action != ACTION_STATUS) Release(c);
  switch (action) {
    case ACTION_PING:
      return Reply(c, ACTION_PING_REPLY, EncodeNodeInfo(PingInfo()));
    case ACTION_RESTART:
      host_.Restart();
      return false;
    case ACTION_VIEW: {
      std::string folder;
      if (!m.data.empty()) {
        ByteReader r(m.data);
        ReadTextField(r, m.data.size(), folder);
        if (!IsSafeRequestName(folder, false)) log_.Append("Refused folder name in the request");
      }
      return Reply(c, ACTION_VIEW_REPLY,
                   EncodeFolderListing(ListWorkerFolder(config_.workerFolder, folder)));
    }
    case ACTION_FILE_DELETE: {
      const auto request = DecodeFileDeleteRequest(m.data);
      const bool safe = request && IsSafeRequestName(request->path, !request->isFolder);
      if (request && !safe) log_.Append("Refused path in the delete request");
      const unsigned char ok = safe && DeleteWorkerEntry(config_.workerFolder, *request) ? 1 : 0;
      return Reply(c, ACTION_FILE_DELETE_REPLY, std::span(&ok, 1));
    }
    case ACTION_VIEW_LOG: {
      const auto bytes = ReadWholeFile(log_.FilePath(), 64ULL * 1024 * 1024);
      return Reply(c, ACTION_VIEW_LOG_REPLY, bytes ? *bytes : std::vector<unsigned char>());
    }
    case ACTION_STATUS:
      HandleStatus(c, m);
      return true;
    case ACTION_UPLOAD:
      HandleUpload(c, m);
      return true;
    case ACTION_COMPUTE:
      HandleCompute(c, m);
      return true;
    case ACTION_DOWNLOAD: {
      std::vector<unsigned char> result = host_.TakeResult();
      if (result.size() < 4) result = EmptyResult();
      return Reply(c, ACTION_DOWNLOAD_REPLY, result);
    }
    default:  // ACTION_FILE_CLEAN
      CleanWorkerDatasets(config_.workerFolder);
      return Reply(c, ACTION_FILE_CLEAN_REPLY, {});
  }
}

void NodeServer::HandleStatus(Connection& c, const NodeMessage& m) {
  if (m.data.empty()) return Release(c);  // a status request needs data
  const auto request = DecodeStatusRequest(m.data);
  if (!request) {
    Tell(c, "Refused a status request whose files reach beyond its data");
    return;
  }
  if (request->kind != kStatusProgress) Release(c);
  switch (request->kind) {
    case kStatusCheckDataset: {
      const bool found = request->files.empty()
                             ? !ListWorkerFolder(config_.workerFolder, {}).entries.empty() &&
                                   FindDatasetFolder(config_.workerFolder, {}).has_value()
                             : FindDatasetFolder(config_.workerFolder, request->files).has_value();
      Reply(c, ACTION_STATUS_REPLY, EncodeStatusReply(found));
      return;
    }
    case kStatusProgress: {
      const NodeStateReport state = host_.State();
      c.unchangedPoll = std::exchange(lastPolledState_, state.state) == state.state;
      if (!c.unchangedPoll) Release(c);
      Reply(c, ACTION_NODE_STATE, EncodeNodeState(state));
      return;
    }
    case kStatusEndRun:
      host_.EndRun();
      return;
    case kStatusCancel:
      host_.Cancel();
      return;
    default:
      return;
  }
}

void NodeServer::HandleUpload(Connection& c, const NodeMessage& m) {
  const auto head = DecodeUploadHeader(m.data);
  const bool whole = head && head->fileSize >= 0 &&
                     static_cast<std::size_t>(head->fileSize) == m.data.size() - kUploadHeaderBytes;
  if (!head || !whole) {
    log_.Append("Refused an upload whose file size disagrees with its data");
  } else if (!IsSafeRequestName(head->dataset, false) ||
             !IsSafeRequestName(head->fileName, false)) {
    log_.Append("Refused an upload with an unsafe dataset or file name");
  } else if (!IsDatasetName(head->dataset)) {
    log_.Append("Refused an upload outside a dataset folder");
  } else {
    if (head->fileIndex == 0) CleanWorkerDatasets(config_.workerFolder);
    const auto bytes = std::span(m.data).subspan(kUploadHeaderBytes);
    if (!WriteWorkerFile(config_.workerFolder, head->dataset, head->fileName, bytes))
      log_.Append("Unable to write " + head->dataset + "/" + head->fileName);
  }
  Reply(c, ACTION_UPLOAD_REPLY, {});
}

void NodeServer::HandleCompute(Connection& c, const NodeMessage& m) {
  NodeStateReport report{kNodeDatasetMissing, 0};
  if (const auto job = DecodeClusterJob(m.data)) {
    if (auto found = FindDatasetFolder(config_.workerFolder, job->files)) {
      if (host_.StartJob(job->head, std::move(found->paths), found->folder))
        report.state = kNodeComputing;
      else
        log_.Append("The job was refused (busy, or a field out of range)");
    } else {
      log_.Append("The job's dataset is not on this node");
    }
  } else {
    log_.Append("Refused a job whose image count disagrees with its data");
  }
  Reply(c, ACTION_NODE_STATE, EncodeNodeState(report));
}
