// A cluster run of a 15-frame 1024x1024 night with a moving star on three local worker nodes of
// 4 CPU threads each, against the same search on one node of 12 threads (a local run's search),
// both as real processes over loopback TCP: the wall time of each run, from the nodes' first
// "Ready" to the last detections collected, and the bytes the controller sent.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/cluster_night.h"
#include "cluster/cluster_run.h"
#include "imagemodel/fits_file.h"
#include "platform/process.h"
#include "shell/node_job.h"

namespace fs = std::filesystem;

namespace {

using cluster_bench::kFrames;
using cluster_bench::WriteNight;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Node {
  platform::Process process;
  int port = 0;
};

Node StartNode(const fs::path& data, int index, int threads) {
  platform::ProcessOptions o;
  o.extraEnvironment = {"VARNU_DATA_DIR=" + data.string(), "QT_QPA_PLATFORM=offscreen"};
  o.endWithParent = true;
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "varnu";
  Node n;
  n.process = platform::Process::Start(
      exe, std::vector<std::string>{"2", std::to_string(index), "0", std::to_string(-threads)}, o);
  char folder[32];
  std::snprintf(folder, sizeof folder, "node_%05i", index);
  const std::regex line("Listening on port (\\d+)");
  for (int tries = 0; tries < 3000 && n.port == 0; ++tries) {
    const std::string log = ReadText(data / "worker_node" / folder / "log.txt");
    std::smatch m;
    if (std::regex_search(log, m, line)) n.port = std::stoi(m[1]);
    if (n.port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return n;
}

void Run(benchmark::State& state, int nodes, int threads) {
  const fs::path root =
      fs::temp_directory_path() / ("varnu_cluster_bench_" + std::to_string(getpid()));
  const std::vector<UploadFile> files = WriteNight(root / "night");
  std::vector<Node> started;
  ClusterRunInput in;
  for (int i = 0; i < nodes; ++i) {
    started.push_back(StartNode(root / "data", i, threads));
    in.members.push_back({"node" + std::to_string(i),
                          false,
                          1.0,
                          {"node" + std::to_string(i), "127.0.0.1", started.back().port}});
  }
  std::string error;
  in.client.key =
      LoadNodeKey((root / "data" / "cluster_key.dat").string(), error).value_or(NodeKey{});
  in.client.idle = std::chrono::seconds(120);
  in.files = files;
  NodeJobRecord r;
  r.params.Granularity = 67;
  r.params.RateStart = 100.0;
  r.params.RateStop = 999999.0;
  r.params.Step = 0.5;
  r.params.CropEdges = 1;
  r.params.CropPixels = 30;
  r.params.MinTravel = 5.0;
  r.params.Multithreading = 1;
  r.params.Threads = threads;
  r.thresholdLevel = 1030;
  r.secondValue = 70;
  r.thirdValue = 50;
  r.fileCount = kFrames;
  in.jobHead = EncodeNodeJobRecord(r);
  in.settings.computeTimeoutSeconds = 3600;
  std::size_t detections = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    in.datasetName = DatasetNameNow();
    const ClusterRunResult result = RunCluster(in);
    if (!result.ok) state.SkipWithError(result.error.c_str());
    detections = result.detections.size();
    bytes = result.bytesSent;
  }
  state.counters["detections"] = static_cast<double>(detections);
  state.counters["bytes_sent"] = static_cast<double>(bytes);
  started.clear();
  std::error_code ec;
  fs::remove_all(root, ec);
}

void BM_ClusterThreeNodesOfFourThreads(benchmark::State& state) {
  Run(state, 3, 4);
}
void BM_OneNodeOfTwelveThreads(benchmark::State& state) {
  Run(state, 1, 12);
}

BENCHMARK(BM_ClusterThreeNodesOfFourThreads)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_OneNodeOfTwelveThreads)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
