#pragma once
// For the cluster tests: worker nodes as real processes ("varnu 2 index 0 device") on loopback
// ports of their own choice, in one data folder, and a client that holds their key.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "cluster/node_client.h"
#include "cluster/node_key.h"
#include "platform/process.h"
#include "tests/test_paths.h"

namespace cluster_test {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls cond until it holds or limit passes.
template <class Cond>
bool Eventually(Cond cond, std::chrono::seconds limit = std::chrono::seconds(90)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class NodeProcess {
 public:
  NodeProcess(const std::filesystem::path& data, int index, int device = -2)
      : data_(data), index_(index) {
    platform::ProcessOptions o;
    o.extraEnvironment = {"VARNU_DATA_DIR=" + data.string(), "QT_QPA_PLATFORM=offscreen"};
    o.endWithParent = true;
    o.stderrTarget = {platform::OutputKind::kFile, data / ("stderr_" + std::to_string(index)),
                      true};
    o.stdoutTarget = o.stderrTarget;
    process_ = platform::Process::Start(
        varnu::test::BinDir() + "/bin/varnu",
        std::vector<std::string>{"2", std::to_string(index), "0", std::to_string(device)}, o);
  }
  std::filesystem::path LogPath() const {
    char folder[32];
    std::snprintf(folder, sizeof folder, "node_%05i", index_);
    return data_ / "worker_node" / folder / "log.txt";
  }
  std::string Log() const { return ReadText(LogPath()); }
  std::string Output() const { return ReadText(data_ / ("stderr_" + std::to_string(index_))); }
  // The port of the node's latest "Listening on port" line, once there is one.
  int WaitForPort(int notThis = 0) {
    int port = 0;
    Eventually([&] {
      const std::string log = Log();
      static const std::regex line("Listening on port (\\d+)\\.\\.\\.");
      for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        port = std::stoi((*it)[1]);
      return port != 0 && port != notThis;
    });
    return port;
  }
  // The process id of the latest "Worker node process" line; 0 before one.
  int LastProcessId() const {
    const std::string log = Log();
    const auto at = log.rfind("Worker node process ");
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + 20);
  }
  bool LogHas(const std::string& text) {
    return Eventually([&] { return Log().find(text) != std::string::npos; });
  }
  platform::Process& process() { return process_; }
  void Signal(int sig) { ::kill(process_.pid(), sig); }

 private:
  std::filesystem::path data_;
  int index_;
  platform::Process process_;
};

inline NodeClientOptions ClientWithKey(const std::filesystem::path& data, int idleSeconds = 20) {
  NodeClientOptions o;
  std::string error;
  o.key = LoadNodeKey((data / "cluster_key.dat").string(), error).value_or(NodeKey{});
  o.idle = std::chrono::seconds(idleSeconds);
  return o;
}

// A connection that passed the key challenge both ways, as a controller opens it; invalid when
// it did not.
inline NodeSocket AuthenticatedSocket(int port, const NodeKey& key) {
  const auto idle = std::chrono::seconds(20);
  std::string failure;
  NodeSocket s = ConnectTo("127.0.0.1", port, idle, failure);
  NodeChallenge theirs{};
  if (!s.valid() || ReceiveAll(s, theirs, idle) != Transfer::kDone) return {};
  const NodeChallenge mine = MakeChallenge();
  const ChallengeAnswer answer = AnswerChallenge(key, theirs);
  ChallengeAnswer proof{};
  if (SendAll(s, answer, idle) != Transfer::kDone || SendAll(s, mine, idle) != Transfer::kDone ||
      ReceiveAll(s, proof, idle) != Transfer::kDone || !CheckNodeProof(key, theirs, mine, proof))
    return {};
  return s;
}

}  // namespace cluster_test
