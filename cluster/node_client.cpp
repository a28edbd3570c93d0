/*
 * Carries out a controller's requests to worker nodes over TCP. A request opens a connection,
 * passes the mutual key challenge, sends its message and, where the action has one, waits for the
 * reply before closing. Single exchanges use one connection per request, whereas a dataset upload
 * sends all its files over one connection. Failures come back as text naming the node, and are
 * logged at the point where they arise. The idle limit and stop signal from the options apply to
 * each transfer.
 */
#include "cluster/node_client.h"

#include <algorithm>
#include <array>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"

namespace {

void Log(const NodeClientOptions& o, const std::string& line) {
  if (o.log) o.log->Append(line);
}

// Open returns either a connected, authenticated socket or a failure text with the socket closed
// or invalid.
struct Session {
  NodeSocket socket;
  std::string failure;
};

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// The cast drops any fraction of a second, so the text may show slightly less than the limit.
std::string Seconds(const NodeClientOptions& o) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(o.idle).count()) + " s";
}

// The reason a transfer that did not end kDone ended, by node name.
std::string TransferFailure(const NodeAddress& node, const NodeClientOptions& o, Transfer t) {
  switch (t) {
    case Transfer::kTimedOut:
      return "Node " + Quote(node.name) + " did not answer within " + Seconds(o);
    case Transfer::kStopped:
      return "Request to node " + Quote(node.name) + " stopped";
    default:  // closed or reset
      return "Node " + Quote(node.name) + " closed the connection";
  }
}

// Answers the node's challenge and has the node answer ours: nothing is sent to a peer that
// has not proved the key. The failure, or empty.
std::string Authenticate(const NodeAddress& node, const NodeClientOptions& o,
                         const NodeSocket& socket) {
  // The order is fixed: receive the node's challenge, send our answer together with our own
  // challenge, then receive the node's proof. Both ends must agree on it, or each would wait for
  // the other until the idle limit.
  NodeChallenge theirs{};
  const NodeChallenge mine = MakeChallenge();
  std::array<unsigned char, kChallengeAnswerBytes + kChallengeBytes> reply{};
  ChallengeAnswer proof{};
  const auto failed = [&](Transfer t) {
    return TransferFailure(node, o, t) + " during the key challenge";
  };
  if (const Transfer t = ReceiveAll(socket, theirs, o.idle, o.stop); t != Transfer::kDone)
    return failed(t);
  const ChallengeAnswer answer = AnswerChallenge(o.key, theirs);
  // The reply is one block: the answer fills the first kChallengeAnswerBytes and our challenge the
  // rest.
  std::copy(answer.begin(), answer.end(), reply.begin());
  std::copy(mine.begin(), mine.end(), reply.begin() + kChallengeAnswerBytes);
  if (const Transfer t = SendAll(socket, reply, o.idle, o.stop); t != Transfer::kDone)
    return failed(t);
  if (const Transfer t = ReceiveAll(socket, proof, o.idle, o.stop); t != Transfer::kDone)
    return failed(t);
  // The proof is checked against both challenges of this connection, so our fresh one has to be
  // part of what the node answers.
  if (!CheckNodeProof(o.key, theirs, mine, proof))
    return "Node " + Quote(node.name) + " failed the key challenge: it does not hold the key";
  return {};
}

Session Open(const NodeAddress& node, const NodeClientOptions& o) {
  Session s;
  Log(o, "Attempting to connect to node " + Quote(node.name));
  std::string step;
  s.socket = ConnectTo(node.hostname, node.port, o.idle, step);
  if (!s.socket.valid()) {
    // ConnectTo names the step that failed; any name other than "resolve" or "socket" is reported
    // as a failed connect.
    s.failure = step == "resolve"  ? "Could not resolve hostname " + Quote(node.hostname)
                : step == "socket" ? "socket(...) failed for node " + Quote(node.name)
                                   : "connect(...) failed for node " + Quote(node.name) +
                                         " (hostname " + Quote(node.hostname) + ")";
    Log(o, s.failure);
    return s;
  }
  if (const std::string why = Authenticate(node, o, s.socket); !why.empty()) {
    s.failure = why;
    Log(o, s.failure);
    // Callers look only at socket.valid() to see whether Open succeeded, so a connection that
    // failed the challenge must not stay open.
    s.socket.Close();
    return s;
  }
  Log(o, "Connected to node " + Quote(node.name));
  return s;
}

void CloseSession(const NodeAddress& node, const NodeClientOptions& o, Session& s) {
  Log(o, "Closing connection to node " + Quote(node.name));
  s.socket.Close();
  Log(o, "Action completed for node " + Quote(node.name));
}

std::string ReceiveFailure(const NodeAddress& node, const NodeClientOptions& o,
                           const ReceiveResult& r) {
  switch (r.outcome) {
    case Received::kClosed:
      return TransferFailure(node, o, Transfer::kClosed);
    case Received::kTimedOut:
      return TransferFailure(node, o, Transfer::kTimedOut);
    case Received::kStopped:
      return TransferFailure(node, o, Transfer::kStopped);
    // This outcome has its own text because the received header tells which version the node
    // speaks.
    case Received::kBadVersion:
      return PrintfText(
          "Incompatible protocol version '%i' received from node '%s'; should be "
          "'%i'",
          r.message.header.version, node.name.c_str(), kNodeProtocolVersion);
    case Received::kTooLong:
      return "Node " + Quote(node.name) + " announced a reply longer than it may be";
    default:
      return TransferFailure(node, o, Transfer::kReset);
  }
}

// Must match what nodes do: waiting for a reply that is not sent would hold the caller until the
// idle limit, and not waiting would lose one. Among status messages only the dataset check and the
// progress query are answered. A status payload under 4 bytes holds no kind and is treated as
// answered.
bool ExpectsReply(std::int32_t action, std::span<const unsigned char> data) {
  if (action == ACTION_RESTART) return false;
  if (action == ACTION_STATUS && data.size() >= 4) {
    ByteReader r(data);
    const std::int32_t kind = *r.Int32();
    return kind == kStatusCheckDataset || kind == kStatusProgress;
  }
  return true;
}

// The reply, skipping nothing: a node answers each request once, in order.
Exchange Await(const NodeAddress& node, const NodeClientOptions& o, Session& s) {
  Exchange e;
  // MaxReplyLength is handed over as a function because the limit depends on the action, which is
  // known only once the header has arrived.
  ReceiveResult r = ReceiveMessage(s.socket, o.idle, MaxReplyLength, o.stop);
  if (r.outcome != Received::kMessage) {
    e.failure = ReceiveFailure(node, o, r);
    Log(o, e.failure);
    return e;
  }
  e.ok = true;
  e.reply = std::move(r.message);
  return e;
}

}  // namespace

std::int64_t MaxReplyLength(std::int32_t action) {
  return MaxDataLength(action, 0);
}

// A failed Open has already logged its reason and leaves nothing to close, so it returns at once.
// After that, success and failure alike run through CloseSession.
Exchange ExchangeWithNode(const NodeAddress& node, const NodeClientOptions& o, std::int32_t action,
                          std::span<const unsigned char> data) {
  Exchange e;
  Session s = Open(node, o);
  if (!s.socket.valid()) {
    e.failure = s.failure;
    return e;
  }
  if (const Transfer t = SendNodeMessage(s.socket, action, data, o.idle, o.stop);
      t != Transfer::kDone) {
    e.failure = TransferFailure(node, o, t);
    Log(o, e.failure);
  } else if (!ExpectsReply(action, data)) {
    // For a message without a reply, success means only that it was sent, not that the node acted
    // on it.
    e.ok = true;
  } else {
    e = Await(node, o, s);
  }
  CloseSession(node, o, s);
  return e;
}

// Files go one at a time, each acknowledged before the next is read, so only one image is held in
// memory at once. The first failure ends the upload; files acknowledged before it are not
// withdrawn.
Exchange UploadDataset(const NodeAddress& node, const NodeClientOptions& o,
                       const std::string& dataset, std::span<const UploadFile> files,
                       const std::function<void(int)>& progress) {
  Exchange e;
  Session s = Open(node, o);
  if (!s.socket.valid()) {
    e.failure = s.failure;
    return e;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The limit is the largest 32-bit signed value, so the size fits the header's int32 field
    // without loss.
    const auto bytes = ReadWholeFile(files[i].path, 2147483647ULL);
    if (!bytes) {
      e.ok = false;
      e.failure = "Unable to read " + files[i].path + " for the upload to node " + Quote(node.name);
      Log(o, e.failure);
      break;
    }
    UploadHeader h{dataset, files[i].fileName, static_cast<std::int32_t>(bytes->size()),
                   static_cast<std::int32_t>(i)};
    // The message data is the encoded header directly followed by the file's bytes.
    std::vector<unsigned char> data = EncodeUploadHeader(h);
    data.insert(data.end(), bytes->begin(), bytes->end());
    if (const Transfer t = SendNodeMessage(s.socket, ACTION_UPLOAD, data, o.idle, o.stop);
        t != Transfer::kDone) {
      e.ok = false;
      e.failure = TransferFailure(node, o, t);
      Log(o, e.failure);
      break;
    }
    // The result is replaced on each turn, so after a full upload the caller gets the reply to the
    // last file.
    e = Await(node, o, s);
    if (!e.ok) break;
    // A reply can arrive intact and still be something other than an acknowledgement, which ends
    // the upload as a failure.
    if (e.reply.header.action != ACTION_UPLOAD_REPLY) {
      e.ok = false;
      e.failure = "Node " + Quote(node.name) + " did not acknowledge " + files[i].fileName;
      Log(o, e.failure);
      break;
    }
    // Progress is reported after each file but the last, whose end the caller sees from the
    // return. Three files give 33 and 66, as the cast drops the fraction.
    if (i + 1 < files.size() && progress)
      progress(static_cast<int>(static_cast<double>(i + 1) / files.size() * 100.0));
  }
  // With no files the loop does not run, so the reason is set here; the connection has been opened
  // all the same and is closed below.
  if (files.empty()) e.failure = "No images available";
  CloseSession(node, o, s);
  return e;
}
